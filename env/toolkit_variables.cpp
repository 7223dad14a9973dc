// SPDX-License-Identifier: MIT
#include "env/toolkit_variables.h"

#include <map>
#include <string>

#include <QByteArray>
#include <QtGlobal>

namespace {
std::map<std::string, QByteArray>& Variables() {
    static std::map<std::string, QByteArray> variables;
    return variables;
}
}  // namespace

// Through Qt's own functions, which hold the lock under which Qt reads the environment.
void SetToolkitVariable(const char* name, const char* value) {
    Variables()[name] = QByteArray(value);
    qputenv(name, QByteArray(value));
}

WithoutToolkitVariables::WithoutToolkitVariables() {
    for (const auto& [name, value] : Variables()) qunsetenv(name.c_str());
}

WithoutToolkitVariables::~WithoutToolkitVariables() {
    for (const auto& [name, value] : Variables()) qputenv(name.c_str(), value);
}
