// SPDX-License-Identifier: MIT
#include "desktop/activation_server.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QFile>
#include <QSocketNotifier>

#include "env/helper_request.h"
#include "platform/platform.h"

namespace {
// Requests are single words; a longer line is not one of ours.
constexpr qsizetype kLongestLine = 64;
// Out of descriptors, the listening socket stays readable while accept fails: accepting
// rests this long instead of spinning.
constexpr int kAcceptRestMs = 500;
}  // namespace

struct ActivationServer::Client {
    Client(int socket, QObject* parent)
        : fd(socket),
          readable(new QSocketNotifier(socket, QSocketNotifier::Read, parent)),
          deadline(ActivationServer::kClientLifetimeMs) {}
    ~Client() {
        // Possibly from inside the notifier's own signal, so it goes from the event loop;
        // it is off before its descriptor can be reused.
        readable->setEnabled(false);
        readable->deleteLater();
        ::close(fd);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    int fd;
    QSocketNotifier* readable;
    QByteArray pending;  // the start of a line whose end has not come yet
    QDeadlineTimer deadline;
};

ActivationServer::ActivationServer(QObject* parent) : QObject(parent) {
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &ActivationServer::DropExpiredClients);
    m_acceptRest.setSingleShot(true);
    connect(&m_acceptRest, &QTimer::timeout, this, [this] {
        if (m_accepting == nullptr) return;
        m_accepting->setEnabled(true);
        Accept();
    });
}

ActivationServer::~ActivationServer() { Close(); }

bool ActivationServer::Listen(const QString& path) {
    Close();
    if (path.isEmpty()) return false;
    m_listener = platform::ListenOnLocalSocket(QFile::encodeName(path).toStdString());
    if (m_listener < 0) return false;
    m_path = path;
    m_accepting = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    m_accepting->setObjectName(QStringLiteral("accepting"));
    connect(m_accepting, &QSocketNotifier::activated, this, &ActivationServer::Accept);
    return true;
}

void ActivationServer::Close() {
    m_clients.clear();
    m_expiry.stop();
    m_acceptRest.stop();
    delete m_accepting;
    m_accepting = nullptr;
    if (m_listener < 0) return;
    ::close(m_listener);
    m_listener = -1;
    QFile::remove(m_path);
    m_path.clear();
}

void ActivationServer::Accept() {
    for (;;) {
        const int fd = platform::AcceptLocalClient(m_listener);
        if (fd < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                m_accepting->setEnabled(false);
                m_acceptRest.start(kAcceptRestMs);
            }
            break;
        }
        if (m_clients.size() >= kMostClients) m_clients.erase(m_clients.begin());
        const quint64 id = m_nextClient++;
        auto client = std::make_unique<Client>(fd, this);
        connect(client->readable, &QSocketNotifier::activated, this, [this, id] { ReadRequests(id); });
        m_clients[id] = std::move(client);
        // The client may have written and gone before we got here.
        ReadRequests(id);
    }
    ArmExpiry();
}

void ActivationServer::ArmExpiry() {
    if (m_clients.empty()) {
        m_expiry.stop();
        return;
    }
    // The oldest client is the first to expire.
    m_expiry.start(std::max<qint64>(m_clients.begin()->second->deadline.remainingTime(), 0));
}

void ActivationServer::DropExpiredClients() {
    while (!m_clients.empty() && m_clients.begin()->second->deadline.hasExpired()) m_clients.erase(m_clients.begin());
    ArmExpiry();
}

void ActivationServer::ReadRequests(quint64 id) {
    const auto found = m_clients.find(id);
    if (found == m_clients.end()) return;
    Client& client = *found->second;
    char buffer[512];
    bool ended = false;
    for (;;) {
        const ssize_t n = ::read(client.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        client.pending.append(buffer, n);
        for (qsizetype end; (end = client.pending.indexOf('\n')) >= 0;) {
            const QByteArray line = client.pending.left(end);
            client.pending.remove(0, end + 1);
            if (line.size() > kLongestLine) continue;
            const auto request = ParseRequestLine(std::string_view(line.constData(), line.size()));
            if (request == HelperRequest::Show) emit showRequested();
            if (request == HelperRequest::StoreChanged) emit storeChanged();
            if (request == HelperRequest::QuickAdd) emit quickAddRequested();
        }
        // A sender that goes on without line ends is not one of ours.
        if (client.pending.size() > kLongestLine) {
            ended = true;
            break;
        }
    }
    if (ended) m_clients.erase(found);
}
