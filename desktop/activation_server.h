// SPDX-License-Identifier: MIT
// The running helper's end of its local socket (see helper_request.h): a QLocalServer
// that only this user can reach, turning each request line into a signal.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

class ActivationServer : public QObject {
    Q_OBJECT

public:
    explicit ActivationServer(QObject* parent = nullptr);

    // Listens at `path`. Only the holder of the single-instance lock calls this, so a
    // socket already there was left by a helper that crashed, and is replaced.
    bool Listen(const QString& path);
    QString ServerPath() const { return m_server.fullServerName(); }

signals:
    void showRequested();
    void storeChanged();

private:
    void Accept();
    void ReadRequests(QLocalSocket* socket);

    QLocalServer m_server;
};
