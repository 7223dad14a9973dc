// SPDX-License-Identifier: MIT
// The engine's messages. Their source texts are Chinese, marked with
// QT_TRANSLATE_NOOP("SyncText", ...) and translated through the catalogue like the
// windows' texts. tavro prints them in English; the helper, once it has said so, in its
// interface language (the translators it installed).
#pragma once

#include <QString>

#include "i18n/translatable.h"

// From now on, in this process, in the interface language of the installed translators
// (or, with false, in English again).
void SpeakInterfaceLanguage(bool yes = true);

// `source` as marked above, in the process's language.
QString SyncText(const char* source);
