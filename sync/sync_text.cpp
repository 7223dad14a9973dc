// SPDX-License-Identifier: MIT
#include "sync/sync_text.h"

#include <QCoreApplication>
#include <QTranslator>
#include <atomic>

namespace {
std::atomic<bool> g_interface{false};

const QTranslator& English() {
    static const QTranslator* english = [] {
        auto* t = new QTranslator;
        // The catalogue compiled into tavro_i18n's resources.
        if (!t->load(QStringLiteral("tavro_en"), QStringLiteral(":/i18n"))) qWarning("no English catalogue");
        return t;
    }();
    return *english;
}
}  // namespace

void SpeakInterfaceLanguage(bool yes) { g_interface = yes; }

QString SyncText(const char* source) {
    if (g_interface) return QCoreApplication::translate("SyncText", source);
    const QString english = English().translate("SyncText", source);
    return english.isEmpty() ? QString::fromUtf8(source) : english;
}
