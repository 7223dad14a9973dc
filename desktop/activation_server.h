// SPDX-License-Identifier: MIT
// The running helper's end of its local socket (see helper_request.h), reachable by this
// user only, turning each request line into a signal. Plain sockets on the event loop:
// the helper needs no network library for a few words from its own user.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class ActivationServer : public QObject {
    Q_OBJECT

public:
    explicit ActivationServer(QObject* parent = nullptr);
    ~ActivationServer() override;

    // Listens at `path`. Only the holder of the single-instance lock calls this, so a
    // socket already there was left by a helper that crashed, and is replaced.
    bool Listen(const QString& path);
    QString ServerPath() const { return m_path; }

signals:
    void showRequested();
    void storeChanged();

private:
    struct Client;

    void Close();
    void Accept();
    void ReadRequests(int fd);

    QString m_path;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_accepting;
    std::map<int, std::unique_ptr<Client>> m_clients;
};
