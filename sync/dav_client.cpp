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
#include "sync/sync_text.h"

DavClient::DavClient(QString user, QString password, int timeoutMs, int deadlineMs)
    : m_user(std::move(user)), m_password(std::move(password)), m_timeoutMs(timeoutMs), m_deadlineMs(deadlineMs) {}

DavClient::~DavClient() = default;

bool DavClient::Stopped() const { return m_stop != nullptr && m_stop->load(); }

namespace {
QString StoppedError() { return SyncText(QT_TRANSLATE_NOOP("SyncText", "同步已停止")); }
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
            stopped.error = StoppedError();
            return stopped;
        }
        if (const QString refusal = m_user.isEmpty() ? CheckFeedUrl(current.url) : CheckServerUrl(current.url);
            !refusal.isEmpty()) {
            DavReply refused;
            refused.error = refusal;
            return refused;
        }
        DavReply reply = SendOnce(current);
        if (m_answerHook) m_answerHook(current, reply);
        if (!reply.error.isEmpty() || !IsRedirect(reply.status)) return reply;
        const QUrl target = current.url.resolved(QUrl(QString::fromUtf8(reply.body)));
        RedirectVerdict verdict = CheckRedirect(current.url, target, followed);
        // No password goes anywhere: only the downgrade and the loop are refused.
        if (m_user.isEmpty() && verdict == RedirectVerdict::OtherHost) verdict = RedirectVerdict::Follow;
        if (verdict != RedirectVerdict::Follow) {
            reply.error = RedirectRefusal(verdict, target);
            reply.redirectRefused = true;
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
    if (!m_user.isEmpty()) {
        http.setRawHeader("Authorization", "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64());
    }
    http.setRawHeader("User-Agent", "tavro/" TAVRO_VERSION);
    if (!request.contentType.isEmpty()) http.setRawHeader("Content-Type", request.contentType);
    if (request.depth >= 0) http.setRawHeader("Depth", QByteArray::number(request.depth));
    if (!request.ifMatch.isEmpty()) http.setRawHeader("If-Match", request.ifMatch);
    if (request.ifNoneMatchAny) http.setRawHeader("If-None-Match", "*");
    if (!request.ifNoneMatch.isEmpty()) http.setRawHeader("If-None-Match", request.ifNoneMatch);
    if (!request.ifModifiedSince.isEmpty()) http.setRawHeader("If-Modified-Since", request.ifModifiedSince);

    QNetworkReply* reply = m_network->sendCustomRequest(http, request.method, request.body);
    DavReply out;
    bool tooBig = false;
    bool pastDeadline = false;
    QByteArray untrusted;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [this, reply, &untrusted](const QList<QSslError>&) {
        const QByteArray seen = reply->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256).toHex();
        if (!m_pinned.isEmpty() && seen == m_pinned) {
            reply->ignoreSslErrors();
        } else {
            untrusted = seen;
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
            if (status == 207 && request.streamMultistatus && !m_answerHook) {
                stream = std::make_unique<MultistatusStream>();
            }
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
    out.lastModified = reply->rawHeader("Last-Modified");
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
        out.error = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器的回答超过 %1 MiB")).arg(kMaxDavBodyBytes >> 20);
    } else if (out.status == 0 || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
               error == QNetworkReply::ProtocolFailure) {
        // No answer, or one cut short: a truncated body must never pass for a whole one.
        const QString host = request.url.host();
        if (Stopped()) {
            out.error = StoppedError();
        } else if (pastDeadline) {
            out.error =
                SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 在 %2 秒内没有答完")).arg(host).arg(m_deadlineMs / 1000);
        } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
            out.error =
                SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 在 %2 秒内没有回答")).arg(host).arg(m_timeoutMs / 1000);
        } else if (error == QNetworkReply::SslHandshakeFailedError && !untrusted.isEmpty()) {
            out.untrustedSha256 = untrusted;
            out.error = SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 的证书不受信任（SHA-256 %2）"))
                            .arg(host, QString::fromLatin1(untrusted));
        } else {
            out.error = SyncText(QT_TRANSLATE_NOOP("SyncText", "无法连接 %1：%2")).arg(host, reply->errorString());
        }
        out.status = 0;
    } else if (cutShort) {
        out.error = SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 的回答被截断（只收到 %3 字节中的 %2）"))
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

namespace {
// nginx and others answer plain http on an https port with 400 and a page that says so.
bool HttpToHttpsPort(const DavReply& reply) {
    return reply.status == 400 && reply.url.scheme() == QLatin1String("http") &&
           reply.body.contains(QByteArrayLiteral("HTTPS"));
}
}  // namespace

QString DescribeFailure(const DavReply& reply, const QString& doing) {
    if (!reply.error.isEmpty()) return reply.error;
    if (HttpToHttpsPort(reply)) {
        QUrl https = reply.url;
        https.setScheme(QStringLiteral("https"));
        return SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 的端口 %2 使用 https：请改用 %3"))
            .arg(reply.url.host())
            .arg(reply.url.port(80))
            .arg(https.toDisplayString(QUrl::RemoveUserInfo));
    }
    QString why;
    switch (reply.status) {
    case 401: why = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器拒绝了用户名或密码（401）")); break;
    case 403: why = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器不允许这样做（403）")); break;
    case 404: why = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器上没有（404）")); break;
    case 429: why = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器要求等一会儿（429）")); break;
    default: why = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器回答了 %1")).arg(reply.status);
    }
    return SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：%2")).arg(doing, why);
}

QString LookingAt(const QUrl& url) {
    return SyncText(QT_TRANSLATE_NOOP("SyncText", "查看 %1")).arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

QByteArray NormalizeFingerprint(const QString& text) {
    QByteArray hex;
    for (QChar c : text.trimmed().toLower()) {
        if (c == QLatin1Char(':')) continue;
        const bool digit =
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        if (!digit) return {};
        hex += static_cast<char>(c.unicode());
    }
    return hex.size() == 64 ? hex : QByteArray();
}
