// SPDX-License-Identifier: MIT
#include "desktop/session_resume.h"

#include <QDBusConnection>
#include <QObject>

namespace {
class ResumeListener : public QObject {
    Q_OBJECT

public:
    ResumeListener(QObject* context, std::function<void()> onResume) : QObject(context), m_onResume(std::move(onResume)) {}

public slots:
    // True before the machine sleeps, false once it has woken.
    void OnPrepareForSleep(bool sleeping) {
        if (!sleeping && m_onResume) m_onResume();
    }

private:
    std::function<void()> m_onResume;
};
}  // namespace

void WatchSessionResume(QObject* context, std::function<void()> onResume) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    auto* listener = new ResumeListener(context, std::move(onResume));
    // Named by its owner: a signal of that name from any other sender is not logind's.
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), listener,
                SLOT(OnPrepareForSleep(bool)));
}

#include "session_resume.moc"
