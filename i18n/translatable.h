// SPDX-License-Identifier: MIT
// Marks texts of code without Qt for the translation catalogue: lupdate finds the marker,
// the compiler sees only the text, and the windows look it up with
// QCoreApplication::translate(context, text). Qt's own definition is the same.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
