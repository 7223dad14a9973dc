// SPDX-License-Identifier: MIT
#include "desktop/activation_server.h"

#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QSocketNotifier>

#include "env/helper_request.h"
#include "platform/platform.h"

namespace {
// Requests are single words; a longer line is not one of ours.
constexpr qsizetype kLongestLine = 64;
}  // namespace

struct ActivationServer::Client {
    Client(int socket, QObject* parent)
        : fd(socket), readable(new QSocketNotifier(socket, QSocketNotifier::Read, parent)) {}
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
};

ActivationServer::ActivationServer(QObject* parent) : QObject(parent) {}

ActivationServer::~ActivationServer() { Close(); }

bool ActivationServer::Listen(const QString& path) {
    Close();
    if (path.isEmpty()) return false;
    m_listener = platform::ListenOnLocalSocket(QFile::encodeName(path).toStdString());
    if (m_listener < 0) return false;
    m_path = path;
    m_accepting = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
    connect(m_accepting.get(), &QSocketNotifier::activated, this, &ActivationServer::Accept);
    return true;
}

void ActivationServer::Close() {
    m_clients.clear();
    m_accepting.reset();
    if (m_listener < 0) return;
    ::close(m_listener);
    m_listener = -1;
    QFile::remove(m_path);
    m_path.clear();
}

void ActivationServer::Accept() {
    for (int fd; (fd = platform::AcceptLocalClient(m_listener)) >= 0;) {
        auto client = std::make_unique<Client>(fd, this);
        connect(client->readable, &QSocketNotifier::activated, this, [this, fd] { ReadRequests(fd); });
        m_clients[fd] = std::move(client);
        // The client may have written and gone before we got here.
        ReadRequests(fd);
    }
}

void ActivationServer::ReadRequests(int fd) {
    const auto found = m_clients.find(fd);
    if (found == m_clients.end()) return;
    Client& client = *found->second;
    char buffer[512];
    bool ended = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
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
        }
        // A sender that goes on without line ends is not one of ours.
        if (client.pending.size() > kLongestLine) {
            ended = true;
            break;
        }
    }
    if (ended) m_clients.erase(found);
}
