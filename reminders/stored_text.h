// SPDX-License-Identifier: MIT
// Between the interface's wide text and the narrow text the store keeps.
#pragma once

#include <string>

#include <QString>

QString FromStoredText(const std::string& text);
std::string ToStoredText(const QString& text);
