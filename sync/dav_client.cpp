// SPDX-License-Identifier: MIT
#include "sync/dav_client.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include "sync/dav_url.h"
#include "sync/multistatus_stream.h"

DavClient::DavClient(QString user, QString password, int timeoutMs, int deadlineMs)
    : m_user(std::move(user)), m_password(std::move(password)), m_timeoutMs(timeoutMs), m_deadlineMs(deadlineMs) {}

DavClient::~DavClient() = default;

bool DavClient::Stopped() const { return m_stop != nullptr && m_stop->load(); }

namespace {
const QString kStoppedError = QStringLiteral("the sync was stopped");
constexpr int kStopCheckMs = 100;

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
}  // namespace

DavReply DavClient::Send(const DavRequest& request) {
    DavRequest current = request;
    for (int followed = 0;; ++followed) {
        if (Stopped()) {
            DavReply stopped;
            stopped.error = kStoppedError;
            return stopped;
        }
        if (const QString refusal = CheckServerUrl(current.url); !refusal.isEmpty()) {
            DavReply refused;
            refused.error = refusal;
            return refused;
        }
        DavReply reply = SendOnce(current);
        if (m_answerHook) m_answerHook(current, reply);
        if (!reply.error.isEmpty() || !IsRedirect(reply.status)) return reply;
        const QUrl target = current.url.resolved(QUrl(QString::fromUtf8(reply.body)));
        const RedirectVerdict verdict = CheckRedirect(current.url, target, followed);
        if (verdict != RedirectVerdict::Follow) {
            reply.error = RedirectRefusal(verdict, target);
            return reply;
        }
        current.url = target;
    }
}

DavReply DavClient::SendOnce(const DavRequest& request) {
    if (!m_network) m_network = std::make_unique<QNetworkAccessManager>();
    ++m_requests;
    QNetworkRequest http(request.url);
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    http.setTransferTimeout(m_timeoutMs);
    // Our own cap holds the answer as it is read; Qt's ratio check would refuse a task that
    // compresses well (and with it every other task of the answer).
    http.setDecompressedSafetyCheckThreshold(-1);
    http.setRawHeader("Authorization", "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64());
    http.setRawHeader("User-Agent", "tavro/" TAVRO_VERSION);
    if (!request.contentType.isEmpty()) http.setRawHeader("Content-Type", request.contentType);
    if (request.depth >= 0) http.setRawHeader("Depth", QByteArray::number(request.depth));
    if (!request.ifMatch.isEmpty()) http.setRawHeader("If-Match", request.ifMatch);
    if (request.ifNoneMatchAny) http.setRawHeader("If-None-Match", "*");

    QNetworkReply* reply = m_network->sendCustomRequest(http, request.method, request.body);
    DavReply out;
    bool tooBig = false;
    bool pastDeadline = false;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [this, reply](const QList<QSslError>&) {
        const QByteArray seen = reply->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256).toHex();
        if (!m_pinned.isEmpty() && seen == m_pinned) {
            reply->ignoreSslErrors();
        } else {
            m_untrusted = seen;
        }
    });
    // Read as it arrives, so the cap holds for what is kept (not only for what Qt counted),
    // and a multistatus is parsed as it comes rather than held whole.
    std::unique_ptr<MultistatusStream> stream;
    bool streamDecided = false;
    qint64 received = 0;
    auto take = [&](QByteArray chunk) {
        if (tooBig || chunk.isEmpty()) return;
        received += chunk.size();
        if (received > kMaxDavBodyBytes) {
            tooBig = true;
            stream.reset();
            out.body.clear();
            out.body.squeeze();
            reply->abort();
            return;
        }
        if (!streamDecided) {
            streamDecided = true;
            // A test's hook reads and changes the body itself.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status == 207 && !m_answerHook) stream = std::make_unique<MultistatusStream>();
        }
        if (stream) {
            stream->Feed(std::move(chunk));
        } else {
            out.body += chunk;
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &take] { take(reply->readAll()); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [reply, &pastDeadline] {
        pastDeadline = true;
        reply->abort();
    });
    deadline.start(m_deadlineMs);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer stopWatch;
    if (m_stop != nullptr) {
        QObject::connect(&stopWatch, &QTimer::timeout, reply, [this, reply] {
            if (Stopped()) reply->abort();
        });
        stopWatch.start(kStopCheckMs);
    }
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    out.url = request.url;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.etag = reply->rawHeader("ETag");
    out.retryAfter = reply->rawHeader("Retry-After");
    const QNetworkReply::NetworkError error = reply->error();
    if (IsRedirect(out.status)) {
        out.body = reply->rawHeader("Location");  // the target, read by Send
    } else {
        // An exchange cut off (a timeout, a stop) has nothing more to read.
        if (reply->isOpen()) take(reply->readAll());
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool cutShort = !IsRedirect(out.status) && length.isValid() && length.toLongLong() != received;
    if (tooBig) {
        out.error = QStringLiteral("the server's answer is larger than %1 MiB").arg(kMaxDavBodyBytes >> 20);
    } else if (out.status == 0 || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
               error == QNetworkReply::ProtocolFailure) {
        // No answer, or one cut short: a truncated body must never pass for a whole one.
        const QString host = request.url.host();
        if (Stopped()) {
            out.error = kStoppedError;
        } else if (pastDeadline) {
            out.error = QStringLiteral("%1 did not finish its answer within %2 s").arg(host).arg(m_deadlineMs / 1000);
        } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
            out.error = QStringLiteral("%1 did not answer within %2 s").arg(host).arg(m_timeoutMs / 1000);
        } else if (error == QNetworkReply::SslHandshakeFailedError && !m_untrusted.isEmpty()) {
            out.error = QStringLiteral("the certificate of %1 is not trusted (SHA-256 %2)")
                            .arg(host, QString::fromLatin1(m_untrusted));
        } else {
            out.error = QStringLiteral("cannot reach %1: %2").arg(host, reply->errorString());
        }
        out.status = 0;
    } else if (cutShort) {
        out.error = QStringLiteral("the answer of %1 was cut short (%2 of %3 bytes)")
                        .arg(request.url.host())
                        .arg(received)
                        .arg(length.toLongLong());
        out.status = 0;
    }
    if (stream && out.error.isEmpty() && out.status == 207) {
        out.streamed = true;
        out.multistatusOk = stream->Finish(out.multistatus, out.multistatusError);
    }
    stream.reset();
    reply->deleteLater();
    // The reply goes with the loop's next turn; none may outlive the manager.
    QCoreApplication::sendPostedEvents(reply, QEvent::DeferredDelete);
    return out;
}

bool ReadMultistatus(DavReply& reply, DavMultistatus& out, QString& error) {
    if (!reply.streamed) return ParseMultistatus(reply.body, out, error);
    out = std::move(reply.multistatus);
    error = reply.multistatusError;
    return reply.multistatusOk;
}

QString DescribeFailure(const DavReply& reply, const QString& doing) {
    if (!reply.error.isEmpty()) return reply.error;
    QString why;
    switch (reply.status) {
    case 401: why = QStringLiteral("the server refused the user name or password (401)"); break;
    case 403: why = QStringLiteral("the server forbids it (403)"); break;
    case 404: why = QStringLiteral("not found on the server (404)"); break;
    case 429: why = QStringLiteral("the server asks to wait (429)"); break;
    default: why = QStringLiteral("the server answered %1").arg(reply.status);
    }
    return doing + QStringLiteral(": ") + why;
}
