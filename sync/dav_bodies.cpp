// SPDX-License-Identifier: MIT
#include "sync/dav_bodies.h"

#include <QXmlStreamWriter>
#include <functional>

#include "sync/dav_names.h"

namespace {

// The callback runs before this returns, so the callers' lambdas may capture their arguments by
// reference. It must close every element it opens, or the end call after it would close the wrong
// one.
QByteArray Document(const QString& ns, const QString& root, const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // Declared before the root is started, the prefixes land on the root element and hold for
    // everything inside it.
    xml.writeNamespace(kDav, QStringLiteral("d"));
    xml.writeNamespace(kCalDav, QStringLiteral("c"));
    xml.writeNamespace(kCalServer, QStringLiteral("cs"));
    xml.writeStartElement(ns, root);
    body(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Each pair is a namespace and a local name; the empty element asks for the property's value.
void Props(QXmlStreamWriter& xml, const std::vector<std::pair<QString, QString>>& names) {
    xml.writeStartElement(kDav, QStringLiteral("prop"));
    for (const auto& [ns, name] : names) xml.writeEmptyElement(ns, name);
    xml.writeEndElement();
}

QByteArray Propfind(const std::vector<std::pair<QString, QString>>& names) {
    return Document(kDav, QStringLiteral("propfind"), [&](QXmlStreamWriter& xml) { Props(xml, names); });
}

}  // namespace

QByteArray PrincipalPropfind() {
    return Propfind({{kDav, QStringLiteral("current-user-principal")},
                     {kDav, QStringLiteral("resourcetype")},
                     {kDav, QStringLiteral("displayname")},
                     {kCalDav, QStringLiteral("supported-calendar-component-set")}});
}

QByteArray HomeSetPropfind() {
    return Propfind({{kCalDav, QStringLiteral("calendar-home-set")},
                     {kCalDav, QStringLiteral("schedule-inbox-URL")},
                     {kCalDav, QStringLiteral("schedule-outbox-URL")}});
}

QByteArray CalendarsPropfind() {
    return Propfind({{kDav, QStringLiteral("resourcetype")},
                     {kDav, QStringLiteral("displayname")},
                     {kCalDav, QStringLiteral("supported-calendar-component-set")},
                     {kCalServer, QStringLiteral("getctag")},
                     {kDav, QStringLiteral("sync-token")}});
}

QByteArray EtagPropfind() { return Propfind({{kDav, QStringLiteral("getetag")}}); }

QByteArray SyncCollectionReport(const QString& token) {
    return Document(kDav, QStringLiteral("sync-collection"), [&](QXmlStreamWriter& xml) {
        // An empty token still writes the element, which RFC 6578 defines as a request for the
        // whole collection, the first step of a sync.
        xml.writeTextElement(kDav, QStringLiteral("sync-token"), token);
        // Level 1 covers the direct members of the collection and does not descend further.
        xml.writeTextElement(kDav, QStringLiteral("sync-level"), QStringLiteral("1"));
        // Only ETags: some servers refuse calendar data here, and most changes are our own.
        Props(xml, {{kDav, QStringLiteral("getetag")}});
    });
}

namespace {
QByteArray ComponentQueryReport(const QString& component) {
    return Document(kCalDav, QStringLiteral("calendar-query"), [&component](QXmlStreamWriter& xml) {
        Props(xml, {{kDav, QStringLiteral("getetag")}, {kCalDav, QStringLiteral("calendar-data")}});
        xml.writeStartElement(kCalDav, QStringLiteral("filter"));
        xml.writeStartElement(kCalDav, QStringLiteral("comp-filter"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VCALENDAR"));
        xml.writeStartElement(kCalDav, QStringLiteral("comp-filter"));
        xml.writeAttribute(QStringLiteral("name"), component);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    });
}
}  // namespace

QByteArray TodoQueryReport() { return ComponentQueryReport(QStringLiteral("VTODO")); }

QByteArray EventQueryReport() { return ComponentQueryReport(QStringLiteral("VEVENT")); }

// RFC 4791 wants at least one href here, so the list should not be empty.
QByteArray MultigetReport(const QStringList& hrefs) {
    return Document(kCalDav, QStringLiteral("calendar-multiget"), [&](QXmlStreamWriter& xml) {
        Props(xml, {{kDav, QStringLiteral("getetag")}, {kCalDav, QStringLiteral("calendar-data")}});
        for (const QString& href : hrefs) xml.writeTextElement(kDav, QStringLiteral("href"), href);
    });
}

QByteArray MakeTodoCalendar(const QString& name) {
    return Document(kCalDav, QStringLiteral("mkcalendar"), [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(kDav, QStringLiteral("set"));
        xml.writeStartElement(kDav, QStringLiteral("prop"));
        xml.writeTextElement(kDav, QStringLiteral("displayname"), name);
        xml.writeStartElement(kCalDav, QStringLiteral("supported-calendar-component-set"));
        xml.writeEmptyElement(kCalDav, QStringLiteral("comp"));
        // The attribute must follow writeEmptyElement directly, while the comp tag is still open
        // to take it. The three end calls below then close the component set, prop and set;
        // Document closes the root.
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VTODO"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    });
}
