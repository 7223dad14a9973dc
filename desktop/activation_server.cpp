// SPDX-License-Identifier: MIT
#include "desktop/activation_server.h"

#include <QLocalSocket>

#include "desktop/helper_request.h"

namespace {
// Requests are single words; a longer line is not one of ours.
constexpr qint64 kLongestLine = 64;
}  // namespace

ActivationServer::ActivationServer(QObject* parent) : QObject(parent) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ActivationServer::Accept);
}

bool ActivationServer::Listen(const QString& path) {
    if (path.isEmpty()) return false;
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void ActivationServer::Accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequests(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The client may have written and gone before we got here.
        ReadRequests(socket);
    }
}

void ActivationServer::ReadRequests(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kLongestLine + 1);
        if (!line.endsWith('\n')) break;
        const auto request = ParseRequestLine(std::string_view(line.constData(), line.size() - 1));
        if (request == HelperRequest::Show) emit showRequested();
        if (request == HelperRequest::StoreChanged) emit storeChanged();
    }
    if (socket->bytesAvailable() > kLongestLine) socket->abort();
}
