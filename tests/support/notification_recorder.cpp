// SPDX-License-Identifier: MIT
// A notification server for tests: owns org.freedesktop.Notifications on the session bus
// it is started on and appends one line per call to the file named by its first argument.
// A second argument, if any, is the comma-separated list of capabilities it announces
// (else those of a full server). InvokeAction(id, key) lets a test press an action. A
// notification sent over another (replaces_id) keeps its id and is logged with
// "replaces=<id>"; a line break of a body is logged as "\n". The capability "hang" makes a
// server that owns the name and never answers what it can do (one stuck in its start-up).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

class Recorder : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    Recorder(const QString& logPath, const QStringList& capabilities) : m_log(logPath), m_capabilities(capabilities) {}

public slots:
    Q_SCRIPTABLE QStringList GetCapabilities() {
        if (m_capabilities.contains(QStringLiteral("hang"))) setDelayedReply(true);
        return m_capabilities;
    }

    Q_SCRIPTABLE uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                             const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        const bool replacing = replaces != 0 && replaces <= m_lastId;
        const uint id = replacing ? replaces : ++m_lastId;
        QString oneLine = body;
        oneLine.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        Write(QStringLiteral("notify id=%1 app=%2 summary=%3 body=%4 actions=%5 urgency=%6 sound=%7 timeout=%8 "
                             "icon=%9 entry=%10 silent=%11 soundfile=%12%13")
                  .arg(id)
                  .arg(app, summary, oneLine, actions.join(QLatin1Char('|')))
                  .arg(hints.value(QStringLiteral("urgency")).toInt())
                  .arg(hints.value(QStringLiteral("sound-name")).toString())
                  .arg(timeout)
                  .arg(icon, hints.value(QStringLiteral("desktop-entry")).toString())
                  .arg(hints.value(QStringLiteral("suppress-sound")).toBool() ? 1 : 0)
                  .arg(hints.value(QStringLiteral("sound-file")).toString())
                  .arg(replacing ? QStringLiteral(" replaces=%1").arg(replaces) : QString()));
        return id;
    }

    Q_SCRIPTABLE void CloseNotification(uint id) {
        Write(QStringLiteral("close id=%1").arg(id));
        emit NotificationClosed(id, 3);
    }

    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("tavro tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("recorder");
    }

    // Not part of the interface: what a click on the notification would send.
    Q_SCRIPTABLE void InvokeAction(uint id, const QString& key) {
        Write(QStringLiteral("invoke id=%1 key=%2").arg(id).arg(key));
        emit ActionInvoked(id, key);
    }

signals:
    Q_SCRIPTABLE void ActionInvoked(uint id, const QString& key);
    Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);

private:
    void Write(const QString& line) {
        QFile file(m_log);
        if (!file.open(QIODevice::Append | QIODevice::Text)) return;
        QTextStream(&file) << line << '\n';
    }

    QString m_log;
    QStringList m_capabilities;
    uint m_lastId = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QStringList capabilities = argc > 2 ? QString::fromLatin1(argv[2]).split(QLatin1Char(','), Qt::SkipEmptyParts)
                                              : QStringList{QStringLiteral("actions"), QStringLiteral("body"),
                                                            QStringLiteral("body-markup"), QStringLiteral("sound")};
    Recorder recorder(QString::fromLocal8Bit(argv[1]), capabilities);
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                            QDBusConnection::ExportScriptableContents) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        return 1;
    }
    return app.exec();
}

#include "notification_recorder.moc"
