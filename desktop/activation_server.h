// SPDX-License-Identifier: MIT
// The running helper's end of its local socket (see helper_request.h), reachable by this
// user only, turning each request line into a signal. Plain sockets on the event loop:
// the helper needs no network library for a few words from its own user. Connections
// that linger cannot take its descriptors: a few at a time, for a moment each.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

class ActivationServer : public QObject {
    Q_OBJECT

public:
    // Our clients write a word and go within milliseconds. Connections beyond this many,
    // or older than this, are someone holding descriptors: the oldest go first.
    static constexpr size_t kMostClients = 16;
    static constexpr int kClientLifetimeMs = 2000;

    explicit ActivationServer(QObject* parent = nullptr);
    ~ActivationServer() override;

    // Listens at `path`. Only the holder of the single-instance lock calls this, so a
    // socket already there was left by a helper that crashed, and is replaced.
    bool Listen(const QString& path);
    QString ServerPath() const { return m_path; }

signals:
    void showRequested();
    void storeChanged();
    void quickAddRequested();

private:
    struct Client;

    void Close();
    void Accept();
    void ReadRequests(quint64 id);
    void ArmExpiry();
    void DropExpiredClients();

    QString m_path;
    int m_listener = -1;
    QSocketNotifier* m_accepting = nullptr;                // a child, while listening
    QTimer m_acceptRest;                                   // accepting rests after a failure
    std::map<quint64, std::unique_ptr<Client>> m_clients;  // oldest first
    quint64 m_nextClient = 0;
    QTimer m_expiry;  // at the oldest client's deadline
};
