// SPDX-License-Identifier: MIT
#include "sync/password_source.h"

#include <QEventLoop>
#include <QProcess>
#include <qt6keychain/keychain.h>

namespace {

constexpr int kCommandTimeoutMs = 20000;
const QString kKeyringService = QStringLiteral("Tavro");

// The secret service speaks over the session bus; without one QtKeychain would only
// fail later with a vaguer message.
bool HaveSessionBus(QString& error) {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    error = QStringLiteral(
        "no desktop secret service: there is no session bus (DBUS_SESSION_BUS_ADDRESS is unset); "
        "use --password-command instead");
    return false;
}

bool RunJob(QKeychain::Job& job, QString& error) {
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.error() == QKeychain::NoError) return true;
    error = QStringLiteral("the desktop secret service failed: %1").arg(job.errorString());
    return false;
}

}  // namespace

bool SplitCommandLine(const QString& line, QStringList& words) {
    words.clear();
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                       QStringLiteral("\"`$\\").contains(line[i + 1])) {
                word += line[++i];
            } else {
                word += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == QLatin1Char('"')) {
                quoted = true;
            } else {
                word += c;
            }
        }
    }
    if (quoted) return false;
    if (inWord) words << word;
    return true;
}

bool RunPasswordCommand(const QString& command, QString& password, QString& error) {
    QStringList words;
    if (!SplitCommandLine(command, words)) {
        error = QStringLiteral("the password command has an unclosed quote");
        return false;
    }
    if (words.isEmpty()) {
        error = QStringLiteral("the password command is empty");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardInputFile(QProcess::nullDevice());
    const QString program = words.takeFirst();
    process.start(program, words);
    if (!process.waitForStarted(kCommandTimeoutMs)) {
        error = QStringLiteral("the password command %1 cannot be started: %2").arg(program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        error = QStringLiteral("the password command %1 did not finish within %2 s")
                    .arg(program)
                    .arg(kCommandTimeoutMs / 1000);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("the password command %1 failed (exit status %2)").arg(program).arg(process.exitCode());
        return false;
    }
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype end = output.indexOf('\n');
    QByteArray line = end < 0 ? output : output.left(end);
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) {
        error = QStringLiteral("the password command %1 printed no password").arg(program);
        return false;
    }
    password = QString::fromUtf8(line);
    return true;
}

QString KeyringKey(const std::string& user, const std::string& url) {
    return QString::fromStdString(user) + QLatin1Char('@') + QString::fromStdString(url);
}

bool StoreKeyringPassword(const QString& key, const QString& password, QString& error) {
    if (!HaveSessionBus(error)) return false;
    QKeychain::WritePasswordJob job(kKeyringService);
    job.setKey(key);
    job.setTextData(password);
    return RunJob(job, error);
}

bool ReadKeyringPassword(const QString& key, QString& password, QString& error) {
    if (!HaveSessionBus(error)) return false;
    QKeychain::ReadPasswordJob job(kKeyringService);
    job.setKey(key);
    if (!RunJob(job, error)) return false;
    password = job.textData();
    return true;
}

bool DeleteKeyringPassword(const QString& key, QString& error) {
    if (!HaveSessionBus(error)) return false;
    QKeychain::DeletePasswordJob job(kKeyringService);
    job.setKey(key);
    return RunJob(job, error);
}

bool ReadAccountPassword(const std::string& source, const std::string& user, const std::string& url, QString& password,
                         QString& error) {
    if (source.starts_with(kCommandSourcePrefix)) {
        return RunPasswordCommand(QString::fromStdString(source.substr(std::string(kCommandSourcePrefix).size())),
                                  password, error);
    }
    if (source == kKeyringSource) return ReadKeyringPassword(KeyringKey(user, url), password, error);
    error = QStringLiteral("the account's password source \"%1\" is unknown").arg(QString::fromStdString(source));
    return false;
}
