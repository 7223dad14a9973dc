// SPDX-License-Identifier: MIT
// A screenshot of a Wayland desktop for tests, through the compositor's own D-Bus service on
// the session bus it is started on: desktop_screenshot kwin|gnome OUT.png.
//   kwin:  org.kde.KWin.ScreenShot2 (KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1),
//          which writes the raw pixels of the whole workspace into a pipe;
//   gnome: org.gnome.Shell.Screenshot, which answers only callers that own a name on its
//          list, org.gnome.Screenshot among them, and writes the file itself.
#include <fcntl.h>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QFileInfo>
#include <QImage>
#include <QVariantMap>

namespace {
int Fail(const QString& why) {
    std::fprintf(stderr, "desktop_screenshot: %s\n", qPrintable(why));
    return 1;
}

int KWin(const QString& out) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return Fail(QStringLiteral("no pipe"));
    QDBusPendingCall pending = [&] {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
                                                           QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                           QStringLiteral("org.kde.KWin.ScreenShot2"),
                                                           QStringLiteral("CaptureWorkspace"));
        const QVariantMap options{{QStringLiteral("include-cursor"), false},
                                  {QStringLiteral("native-resolution"), true}};
        call << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        return QDBusConnection::sessionBus().asyncCall(call, 30000);
    }();
    ::close(fds[1]);
    // KWin writes the pixels after it answers, and the pipe holds far less than a screen:
    // read while waiting, until the answer has said how many bytes make the picture (QtDBus
    // keeps a copy of the pipe's end, so its end is never seen).
    QByteArray pixels;
    qsizetype expected = -1;
    int width = 0, height = 0, stride = 0;
    QImage::Format format = QImage::Format_Invalid;
    QDeadlineTimer deadline(30000);
    while (expected < 0 || pixels.size() < expected) {
        if (deadline.hasExpired()) return Fail(QStringLiteral("KWin sent %1 bytes, then nothing").arg(pixels.size()));
        if (expected < 0 && pending.isFinished()) {
            QDBusPendingReply<QVariantMap> reply = pending;
            if (reply.isError()) return Fail(reply.error().message());
            const QVariantMap results = reply.value();
            width = results.value(QStringLiteral("width")).toInt();
            height = results.value(QStringLiteral("height")).toInt();
            stride = results.value(QStringLiteral("stride")).toInt();
            format = static_cast<QImage::Format>(results.value(QStringLiteral("format")).toInt());
            if (width <= 0 || height <= 0 || stride < width) return Fail(QStringLiteral("KWin sent no picture"));
            expected = qsizetype(stride) * height;
        }
        pollfd readable{fds[0], POLLIN, 0};
        if (::poll(&readable, 1, 50) <= 0) continue;
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) pixels.append(buffer, n);
        if (n == 0) break;
    }
    ::close(fds[0]);
    if (pixels.size() < expected) return Fail(QStringLiteral("KWin sent only %1 bytes").arg(pixels.size()));
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format);
    return image.save(out) ? 0 : Fail(QStringLiteral("cannot write ") + out);
}

int Gnome(const QString& out) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerService(QStringLiteral("org.gnome.Screenshot"))) {
        return Fail(QStringLiteral("cannot own org.gnome.Screenshot: ") + bus.lastError().message());
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell.Screenshot"),
                                                       QStringLiteral("/org/gnome/Shell/Screenshot"),
                                                       QStringLiteral("org.gnome.Shell.Screenshot"),
                                                       QStringLiteral("Screenshot"));
    call << false << false << QFileInfo(out).absoluteFilePath();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 30000);
    if (reply.type() == QDBusMessage::ErrorMessage) return Fail(reply.errorMessage());
    if (reply.arguments().isEmpty() || !reply.arguments().first().toBool()) {
        return Fail(QStringLiteral("GNOME Shell took no screenshot"));
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) return Fail(QStringLiteral("usage: desktop_screenshot kwin|gnome OUT.png"));
    if (args[1] == QLatin1String("kwin")) return KWin(args[2]);
    if (args[1] == QLatin1String("gnome")) return Gnome(args[2]);
    return Fail(QStringLiteral("no such desktop: ") + args[1]);
}
