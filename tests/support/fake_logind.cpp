// SPDX-License-Identifier: MIT
// logind as far as a program under test listens to it: owns org.freedesktop.login1 on the
// bus that $DBUS_SYSTEM_BUS_ADDRESS names (a private one of the test) and sends the
// Manager's PrepareForSleep signal when told on standard input: "sleep" sends true (the
// machine is going to sleep), "wake" false (it has woken). Says "ready" on standard output
// once it owns the name.
#include <cstdio>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.login1"))) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[64];
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (got <= 0) {
            app.quit();
            return;
        }
        line[got] = '\0';
        const QString word = QString::fromLatin1(line).trimmed();
        if (word != QStringLiteral("sleep") && word != QStringLiteral("wake")) return;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << (word == QStringLiteral("sleep"));
        bus.send(signal);
    });
    return app.exec();
}
