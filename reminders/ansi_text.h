// SPDX-License-Identifier: MIT
// Between the interface's wide text and the narrow text the store keeps.
#pragma once

#include <string>

#include <QString>

QString FromAnsi(const std::string& text);
std::string ToAnsi(const QString& text);
