// SPDX-License-Identifier: MIT
// Where an account's password comes from at every sync: the first line a command prints
// (as mail and sync tools do), or the desktop's secret service. It is never stored here.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <string>

inline constexpr const char* kCommandSourcePrefix = "command:";
inline constexpr const char* kKeyringSource = "keyring";

// Words of a command line as a desktop entry's Exec value is split: spaces separate,
// double quotes group, and inside them a backslash keeps a following ", `, $ or \. Nothing
// when a quote is left open.
bool SplitCommandLine(const QString& line, QStringList& words);

// The first line of what `command` prints, run without a shell: the command line is
// split into words as a desktop entry's Exec is (quotes and backslashes). Once `stop`
// (when given) is set, the command is killed and the call fails.
bool RunPasswordCommand(const QString& command, QString& password, QString& error,
                        const std::atomic<bool>* stop = nullptr);

// The secret service's entry of an account, named by its user and server.
QString KeyringKey(const std::string& user, const std::string& url);
// From any thread of an application; a thread other than its own waits for the answer
// until `stop` (when given) is set.
bool StoreKeyringPassword(const QString& key, const QString& password, QString& error,
                          const std::atomic<bool>* stop = nullptr);
bool ReadKeyringPassword(const QString& key, QString& password, QString& error,
                         const std::atomic<bool>* stop = nullptr);
bool DeleteKeyringPassword(const QString& key, QString& error, const std::atomic<bool>* stop = nullptr);

// The password of an account from its stored source.
bool ReadAccountPassword(const std::string& source, const std::string& user, const std::string& url, QString& password,
                         QString& error, const std::atomic<bool>* stop = nullptr);
