// SPDX-License-Identifier: MIT
// Makes the running program speak the language its locale asks for.
#pragma once

#include <QLocale>

#include "i18n/interface_language.h"

class QCoreApplication;

// For the interface language of `system`: installs the program's catalogue (English; Chinese
// needs none, its texts are the source texts) and Qt's own, so that Qt's buttons and calendars
// speak the same language, and makes that language the default locale. Call once, after the
// application object is made and before any window is. Returns the language chosen.
InterfaceLanguage InstallTranslations(QCoreApplication& app, const QLocale& system = QLocale::system());
