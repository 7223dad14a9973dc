// SPDX-License-Identifier: MIT
// One HTTP/WebDAV exchange at a time, waited for: redirects followed by hand (Qt's own
// would turn a PROPFIND into a GET), Basic auth sent with every request instead of
// after a 401, a timeout, a size cap, and a self-signed certificate only when its
// SHA-256 fingerprint was accepted. Runs on the thread that made it, in a local event loop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

#include "sync/dav_multistatus.h"

class QNetworkAccessManager;

struct DavRequest {
    QByteArray method;
    QUrl url;
    QByteArray body;
    QByteArray contentType;  // application/xml or text/calendar when a body is sent
    int depth = -1;          // -1: no Depth header
    QByteArray ifMatch;      // an ETag
    bool ifNoneMatchAny = false;
    // A conditional GET: the validators of the copy we hold (RFC 9110 13.1).
    QByteArray ifNoneMatch = {};
    QByteArray ifModifiedSince = {};
    // A listing of the whole calendar or of many tasks: its multistatus is parsed as it
    // arrives and never held whole (ReadMultistatus gives it).
    bool streamMultistatus = false;
};

struct DavReply {
    int status = 0;  // 0 when no HTTP answer came (see error)
    QByteArray body;
    QUrl url;  // after redirects
    QByteArray etag;
    QByteArray lastModified;
    QByteArray retryAfter;
    QString error;  // no answer, a refused redirect or certificate: one line
    bool redirectRefused = false;
    QByteArray untrustedSha256;  // hex: the certificate met that no authority or pin vouches for
    // A multistatus (207) is read as it comes, and kept only as read: `body` stays empty.
    bool streamed = false;
    bool multistatusOk = false;
    DavMultistatus multistatus;
    QString multistatusError;

    bool ok() const { return error.isEmpty() && status / 100 == 2; }
};

// The multistatus of `reply` (taken out of it), read as it came or from its body.
bool ReadMultistatus(DavReply& reply, DavMultistatus& out, QString& error);

// A body larger than this is cut off and the exchange failed: no calendar is that big.
inline constexpr qint64 kMaxDavBodyBytes = 256LL * 1024 * 1024;

class DavClient {
public:
    // Without a user, no credentials are sent: a published calendar, which may then come
    // over plain http and from wherever its address redirects (never from https to http).
    // `timeoutMs` without a byte; `deadlineMs` for a whole exchange, however it trickles.
    DavClient(QString user, QString password, int timeoutMs = 20000, int deadlineMs = 300000);
    ~DavClient();
    DavClient(const DavClient&) = delete;
    DavClient& operator=(const DavClient&) = delete;

    DavReply Send(const DavRequest& request);

    // Hex SHA-256 of a certificate to accept although no authority vouches for it, as
    // NormalizeFingerprint gives it.
    void SetPinnedCertificate(const QByteArray& sha256Hex) { m_pinned = sha256Hex.toLower(); }
    int RequestCount() const { return m_requests; }
    // Once `*stop` is set (from any thread), an exchange under way is cut off and every
    // later one fails at once: a helper that quits does not wait for the network.
    void SetStop(const std::atomic<bool>* stop) { m_stop = stop; }
    // Called with every answer before the caller reads it: a test's hook at that request
    // boundary, which may change the answer as a misbehaving server or proxy would.
    void SetAnswerHook(std::function<void(const DavRequest&, DavReply&)> hook) { m_answerHook = std::move(hook); }

private:
    DavReply SendOnce(const DavRequest& request);
    bool Stopped() const;

    QString m_user;
    QString m_password;
    int m_timeoutMs;
    int m_deadlineMs;
    std::function<void(const DavRequest&, DavReply&)> m_answerHook;
    QByteArray m_pinned;
    int m_requests = 0;
    const std::atomic<bool>* m_stop = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// One line for a reply that is not a success: the HTTP status in words, or the error.
QString DescribeFailure(const DavReply& reply, const QString& doing);
// What we were doing, for DescribeFailure: looking at (PROPFIND) the address.
QString LookingAt(const QUrl& url);

// A SHA-256 fingerprint as the user gives it (hex in any case, with or without colons,
// as openssl and browsers print it) in lower-case hex without colons; empty when it is
// not 64 hex digits.
QByteArray NormalizeFingerprint(const QString& text);
