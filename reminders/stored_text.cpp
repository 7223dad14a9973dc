// SPDX-License-Identifier: MIT
#include "reminders/stored_text.h"

#include <QStringEncoder>

QString FromStoredText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStoredText(const QString& text) {
    // The encoder writes U+FFFD for a lone surrogate, as the store's own codec does;
    // QString::toUtf8 would write a '?' that cannot be told from a typed one.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray bytes = utf8.encode(text);
    return bytes.toStdString();
}
