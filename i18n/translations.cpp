// SPDX-License-Identifier: MIT
#include "i18n/translations.h"

#include <functional>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// The locale whose names and formats the windows show: the system's own where it speaks the
// interface language, else that language in the system's territory (C gives mainland Chinese).
QLocale ShownLocale(InterfaceLanguage language, const QLocale& system) {
    const QLocale::Language wanted = language == InterfaceLanguage::Chinese ? QLocale::Chinese : QLocale::English;
    if (system.language() == wanted) return system;
    if (wanted == QLocale::Chinese) return QLocale(QLocale::Chinese, QLocale::China);
    return QLocale(QLocale::English, system.territory());
}

bool Install(QCoreApplication& app, const std::function<bool(QTranslator&)>& load) {
    auto* translator = new QTranslator(&app);
    if (load(*translator) && QCoreApplication::installTranslator(translator)) return true;
    delete translator;
    return false;
}
}  // namespace

InterfaceLanguage InstallTranslations(QCoreApplication& app, const QLocale& system) {
    const InterfaceLanguage language = LanguageForLocale(system.name().toStdString());
    const QLocale shown = ShownLocale(language, system);
    QLocale::setDefault(shown);

    if (language == InterfaceLanguage::English) {
        Install(app, [](QTranslator& t) { return t.load(QStringLiteral("tavro_en"), QStringLiteral(":/i18n")); });
    }
    const QString qtCatalogues = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const bool qtLoaded = Install(app, [&](QTranslator& t) {
        return t.load(shown, QStringLiteral("qtbase"), QStringLiteral("_"), qtCatalogues);
    });
    // Chinese of a region Qt has no catalogue for still gets Chinese buttons.
    if (!qtLoaded && language == InterfaceLanguage::Chinese) {
        Install(app, [&](QTranslator& t) { return t.load(QStringLiteral("qtbase_zh_CN"), qtCatalogues); });
    }
    return language;
}
