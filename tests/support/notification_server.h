// SPDX-License-Identifier: MIT
// The notification recorder (notification_recorder.cpp) run by a Qt test on the private
// session bus the test runs on, and what reached it.
#pragma once

#include <functional>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class NotificationServer {
public:
    NotificationServer() = default;
    ~NotificationServer() { Stop(); }
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    // Starts the recorder announcing `capabilities` and waits until it owns the name.
    bool Start(const QStringList& capabilities);
    // Ends it and waits until the name is free again.
    void Stop();

    // The recorded lines that start with `prefix` ("notify ", "close id=").
    QStringList Lines(const QString& prefix) const;
    // The id of the last notification, or 0; of the last whose line holds `part`.
    uint LastId() const;
    uint IdOf(const QString& part) const;
    // What a click on the action `key` of notification `id` sends; the signal comes while
    // the caller's event loop runs.
    void Invoke(uint id, const QString& key) const;
    // Invoke, again every half second until `done` or ten seconds have passed: the program
    // under test knows a notification by its id only once it has read the server's reply,
    // which a test, unlike a user, can outrun. False when `done` never came.
    bool InvokeUntil(uint id, const QString& key, const std::function<bool()>& done) const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};
