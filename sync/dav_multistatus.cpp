// SPDX-License-Identifier: MIT
#include "sync/dav_multistatus.h"

#include <algorithm>

#include <QXmlStreamReader>

#include "sync/dav_names.h"
#include "sync/sync_text.h"

namespace {

// The example gives 404. A line with no second word, or one that is not a number, gives 0.
int StatusOfLine(const QString& line) {
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

class MultistatusReader {
public:
    explicit MultistatusReader(const QByteArray& xml) : m_xml(xml) {}
    explicit MultistatusReader(QIODevice* device) : m_xml(device) {}

    bool Read(DavMultistatus& out, QString& error) {
        if (!m_xml.readNextStartElement() || !Is(kDav, "multistatus")) {
            m_error = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器的回答不是 WebDAV 多状态回答"));
            return Done(error);
        }
        while (m_xml.readNextStartElement()) {
            if (Is(kDav, "response")) {
                DavResource resource;
                if (!ReadResponse(resource)) break;
                out.responses.push_back(std::move(resource));
            } else if (Is(kDav, "sync-token")) {
                if (!Text(out.syncToken)) break;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return Done(error);
    }

private:
    bool Is(const QString& ns, const char* name) const {
        return m_xml.namespaceUri() == ns && m_xml.name() == QLatin1String(name);
    }

    bool Done(QString& error) {
        if (!m_error.isEmpty()) {
            error = m_error;
        } else if (m_xml.hasError()) {
            error = SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器发来的 XML 有误（第 %1 行：%2）"))
                        .arg(m_xml.lineNumber())
                        .arg(m_xml.errorString());
        }
        return error.isEmpty();
    }

    // The element's whole text, within the size limit.
    bool Text(QString& text) {
        text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (text.size() > kMaxDavPropertyBytes) {
            m_error =
                SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器发来的属性超过 %1 MiB")).arg(kMaxDavPropertyBytes >> 20);
            return false;
        }
        return !m_xml.hasError();
    }

    // For properties that wrap their address in a DAV href. An element without one leaves `href`
    // as it was, and the last of several wins.
    bool Href(QString& href) {
        while (m_xml.readNextStartElement()) {
            if (Is(kDav, "href")) {
                if (!Text(href)) return false;
                href = href.trimmed();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return !m_xml.hasError();
    }

    bool ReadResponse(DavResource& r) {
        bool sawPropstat = false;
        while (m_xml.readNextStartElement()) {
            if (Is(kDav, "href")) {
                if (!Text(r.href)) return false;
                r.href = r.href.trimmed();
            } else if (Is(kDav, "status")) {
                QString line;
                if (!Text(line)) return false;
                r.status = StatusOfLine(line);
            } else if (Is(kDav, "propstat")) {
                sawPropstat = true;
                if (!ReadPropstat(r)) return false;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // A response made of propstats carries no status of its own and counts as present. One
        // with a status line, such as a 404 for a removed member, keeps that number.
        if (r.status == 0 && sawPropstat) r.status = 200;
        return !m_xml.hasError();
    }

    bool ReadPropstat(DavResource& r) {
        DavResource found;
        int status = 200;
        while (m_xml.readNextStartElement()) {
            if (Is(kDav, "prop")) {
                if (!ReadProp(found)) return false;
            } else if (Is(kDav, "status")) {
                QString line;
                if (!Text(line)) return false;
                status = StatusOfLine(line);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (status / 100 != 2) return !m_xml.hasError();  // properties the server does not have
        if (!found.etag.isEmpty()) r.etag = found.etag;
        if (found.hasCalendarData) r.calendarData = found.calendarData, r.hasCalendarData = true;
        r.calendarDataTooLarge |= found.calendarDataTooLarge;
        if (!found.displayName.isEmpty()) r.displayName = found.displayName;
        if (!found.ctag.isEmpty()) r.ctag = found.ctag;
        if (!found.syncToken.isEmpty()) r.syncToken = found.syncToken;
        r.isCollection |= found.isCollection;
        r.isCalendar |= found.isCalendar;
        r.isScheduling |= found.isScheduling;
        if (found.hasComponentSet) r.hasComponentSet = true, r.components = found.components;
        if (!found.principalHref.isEmpty()) r.principalHref = found.principalHref;
        if (!found.homeSetHref.isEmpty()) r.homeSetHref = found.homeSetHref;
        if (!found.inboxHref.isEmpty()) r.inboxHref = found.inboxHref;
        if (!found.outboxHref.isEmpty()) r.outboxHref = found.outboxHref;
        return !m_xml.hasError();
    }

    bool ReadProp(DavResource& r) {
        while (m_xml.readNextStartElement()) {
            if (Is(kDav, "getetag")) {
                if (!Text(r.etag)) return false;
                r.etag = r.etag.trimmed();
            } else if (Is(kCalDav, "calendar-data")) {
                // One object too large to take must not keep the others from coming.
                const QString data = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (m_xml.hasError()) return false;
                if (data.size() > kMaxDavPropertyBytes) {
                    r.calendarDataTooLarge = true;
                } else {
                    r.calendarData = data.toUtf8();
                    r.hasCalendarData = true;
                }
            } else if (Is(kDav, "displayname")) {
                if (!Text(r.displayName)) return false;
            } else if (Is(kCalServer, "getctag")) {
                if (!Text(r.ctag)) return false;
            } else if (Is(kDav, "sync-token")) {
                if (!Text(r.syncToken)) return false;
            } else if (Is(kDav, "resourcetype")) {
                while (m_xml.readNextStartElement()) {
                    if (Is(kDav, "collection")) r.isCollection = true;
                    if (Is(kCalDav, "calendar")) r.isCalendar = true;
                    if (Is(kCalDav, "schedule-inbox") || Is(kCalDav, "schedule-outbox")) r.isScheduling = true;
                    m_xml.skipCurrentElement();
                }
            } else if (Is(kCalDav, "supported-calendar-component-set")) {
                r.hasComponentSet = true;
                while (m_xml.readNextStartElement()) {
                    if (Is(kCalDav, "comp")) r.components << m_xml.attributes().value(QLatin1String("name")).toString();
                    m_xml.skipCurrentElement();
                }
            } else if (Is(kDav, "current-user-principal")) {
                if (!Href(r.principalHref)) return false;
            } else if (Is(kCalDav, "calendar-home-set")) {
                if (!Href(r.homeSetHref)) return false;
            } else if (Is(kCalDav, "schedule-inbox-URL")) {
                if (!Href(r.inboxHref)) return false;
            } else if (Is(kCalDav, "schedule-outbox-URL")) {
                if (!Href(r.outboxHref)) return false;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return !m_xml.hasError();
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

}  // namespace

namespace {
// Stands in for a control character while the XML is read (a private-use character).
const QByteArray kControlMark = "\xEE\x80\x80";

bool IsXmlControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Only the responses that held a control character are left out; their data is not taken.
void FlagMarkedResponses(DavMultistatus& out) {
    const QString mark = QString::fromUtf8(kControlMark);
    for (DavResource& r : out.responses) {
        if (r.calendarData.contains(kControlMark) || r.etag.contains(mark) || r.href.contains(mark)) {
            r.unreadableCharacters = true;
            r.calendarData.clear();
            r.hasCalendarData = false;
        }
    }
}

bool ReadWith(MultistatusReader&& reader, DavMultistatus& out, QString& error, bool marked) {
    out = {};
    error.clear();
    if (!reader.Read(out, error)) {
        out = {};
        return false;
    }
    if (marked) FlagMarkedResponses(out);
    return true;
}
}  // namespace

bool MarkControlCharacters(QByteArray& chunk) {
    if (std::none_of(chunk.begin(), chunk.end(), IsXmlControl)) return false;
    QByteArray readable;
    readable.reserve(chunk.size() + 16);
    for (char c : chunk) {
        if (IsXmlControl(c)) {
            readable += kControlMark;
        } else {
            readable += c;
        }
    }
    chunk = std::move(readable);
    return true;
}

bool ParseMultistatus(const QByteArray& xml, DavMultistatus& out, QString& error) {
    // One task with a raw control character would make the whole answer malformed XML:
    // read with a mark in its place.
    QByteArray readable = xml;
    const bool marked = MarkControlCharacters(readable);
    return ReadWith(MultistatusReader(readable), out, error, marked);
}

bool ParseMultistatus(QIODevice* marked, DavMultistatus& out, QString& error) {
    return ReadWith(MultistatusReader(marked), out, error, true);
}
