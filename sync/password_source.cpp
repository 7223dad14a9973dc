// SPDX-License-Identifier: MIT
#include "sync/password_source.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <memory>
#include <qt6keychain/keychain.h>

#include "sync/sync_text.h"

namespace {

// Fetches account passwords from a command or the secret service, and stores and deletes them in
// the latter. ReadAccountPassword picks the route from the account's source string. The keyring
// functions share one path: check for a session bus, build a job factory, let RunJob run it and
// let Finish turn the KeychainAnswer into a bool and an error. The factory is called on the
// application's thread, so that thread's event loop must be running while another thread waits.
// This limit bounds both the command and that wait.
constexpr int kCommandTimeoutMs = 20000;
const QString kKeyringService = QStringLiteral("Tavro");

// The secret service speaks over the session bus; without one QtKeychain would only
// fail later with a vaguer message.
bool HaveSessionBus(QString& error) {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    error = SyncText(QT_TRANSLATE_NOOP(
        "SyncText", "没有桌面密钥服务：没有会话总线（未设置 DBUS_SESSION_BUS_ADDRESS）；请改用 --password-command"));
    return false;
}

// Copied out of a finished job, so it stays valid once the job object is gone.
struct KeychainAnswer {
    bool ok = false;
    QString error;
    QString text;  // what a read found
};

KeychainAnswer AnswerOf(QKeychain::Job& job) {
    KeychainAnswer answer;
    answer.ok = job.error() == QKeychain::NoError;
    if (!answer.ok)
        answer.error = SyncText(QT_TRANSLATE_NOOP("SyncText", "桌面密钥服务出错：%1")).arg(job.errorString());
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(&job); read && answer.ok) answer.text = read->textData();
    return answer;
}

// QtKeychain's backend keeps its line to the secret service on the main context of the
// thread that used it first, and answers nobody once that thread is gone: every job runs
// on the application's thread, and a sync's thread waits for it there (up to `stop`).
KeychainAnswer RunJob(const std::function<QKeychain::Job*()>& make, const std::atomic<bool>* stop) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return {false, SyncText(QT_TRANSLATE_NOOP("SyncText", "桌面密钥服务需要一个应用程序")), {}};
    if (QThread::currentThread() == app->thread()) {
        std::unique_ptr<QKeychain::Job> job(make());
        job->setAutoDelete(false);
        QEventLoop loop;
        QObject::connect(job.get(), &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return AnswerOf(*job);
    }
    struct Shared {
        QSemaphore done;
        KeychainAnswer answer;
    };
    auto shared = std::make_shared<Shared>();
    QMetaObject::invokeMethod(
        app,
        [make, shared] {
            QKeychain::Job* job = make();
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, [job, shared] {
                shared->answer = AnswerOf(*job);
                shared->done.release();
            });
            job->start();
        },
        Qt::QueuedConnection);
    constexpr int kStepMs = 100;
    for (int waited = 0; !shared->done.tryAcquire(1, kStepMs); waited += kStepMs) {
        if ((stop != nullptr && *stop) || waited >= kCommandTimeoutMs) {
            return {false, SyncText(QT_TRANSLATE_NOOP("SyncText", "桌面密钥服务没有回答")), {}};
        }
    }
    return shared->answer;
}

// Leaves `error` as it was when the job succeeded.
bool Finish(const KeychainAnswer& answer, QString& error) {
    if (!answer.ok) error = answer.error;
    return answer.ok;
}

}  // namespace

// One pass with two flags: `quoted` is the state inside double quotes, `inWord` says whether a
// word has begun. Quotes do not end a word, so a"b c"d is the single word "ab cd". An empty line
// gives true and no words.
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
                // Steps over the backslash and takes the next character with it, so an escaped
                // quote does not close the group. Before other characters the backslash is kept as
                // text.
                word += line[++i];
            } else {
                word += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            // Set by an opening quote as well, so "" counts as an empty word instead of vanishing.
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

bool RunPasswordCommand(const QString& command, QString& password, QString& error, const std::atomic<bool>* stop) {
    QStringList words;
    if (!SplitCommandLine(command, words)) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "密码命令中有未闭合的引号"));
        return false;
    }
    if (words.isEmpty()) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "密码命令是空的"));
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardInputFile(QProcess::nullDevice());
    const QString program = words.takeFirst();
    process.start(program, words);
    if (!process.waitForStarted(kCommandTimeoutMs)) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "无法启动密码命令 %1：%2")).arg(program, process.errorString());
        return false;
    }
    // In steps, so that a helper quitting does not wait for a command that asks for a
    // passphrase or waits for its agent.
    constexpr int kStepMs = 100;
    bool stopped = false;
    bool finished = false;
    for (int waited = 0; !finished && !stopped && waited < kCommandTimeoutMs; waited += kStepMs) {
        finished = process.waitForFinished(kStepMs) || process.state() == QProcess::NotRunning;
        stopped = !finished && stop != nullptr && *stop;
    }
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
        error = stopped ? SyncText(QT_TRANSLATE_NOOP("SyncText", "密码命令 %1 被停止了")).arg(program)
                        : SyncText(QT_TRANSLATE_NOOP("SyncText", "密码命令 %1 在 %2 秒内没有结束"))
                              .arg(program)
                              .arg(kCommandTimeoutMs / 1000);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "密码命令 %1 失败（退出状态 %2）"))
                    .arg(program)
                    .arg(process.exitCode());
        return false;
    }
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype end = output.indexOf('\n');
    QByteArray line = end < 0 ? output : output.left(end);
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "密码命令 %1 没有输出密码")).arg(program);
        return false;
    }
    password = QString::fromUtf8(line);
    return true;
}

// The entry is found again only with the same spelling of user and URL: a changed URL, even by a
// closing slash, names another entry.
QString KeyringKey(const std::string& user, const std::string& url) {
    return QString::fromStdString(user) + QLatin1Char('@') + QString::fromStdString(url);
}

bool StoreKeyringPassword(const QString& key, const QString& password, QString& error, const std::atomic<bool>* stop) {
    if (!HaveSessionBus(error)) return false;
    // Captures by value, since the factory may run on the application's thread after this function
    // has given up and returned.
    auto make = [key, password]() -> QKeychain::Job* {
        auto* job = new QKeychain::WritePasswordJob(kKeyringService);
        job->setKey(key);
        job->setTextData(password);
        return job;
    };
    return Finish(RunJob(make, stop), error);
}

bool ReadKeyringPassword(const QString& key, QString& password, QString& error, const std::atomic<bool>* stop) {
    if (!HaveSessionBus(error)) return false;
    auto make = [key]() -> QKeychain::Job* {
        auto* job = new QKeychain::ReadPasswordJob(kKeyringService);
        job->setKey(key);
        return job;
    };
    const KeychainAnswer answer = RunJob(make, stop);
    // Assigned on failure too, which leaves `password` empty, because AnswerOf fills `text` only
    // for a successful read.
    password = answer.text;
    return Finish(answer, error);
}

bool DeleteKeyringPassword(const QString& key, QString& error, const std::atomic<bool>* stop) {
    if (!HaveSessionBus(error)) return false;
    auto make = [key]() -> QKeychain::Job* {
        auto* job = new QKeychain::DeletePasswordJob(kKeyringService);
        job->setKey(key);
        return job;
    };
    return Finish(RunJob(make, stop), error);
}

bool ReadAccountPassword(const std::string& source, const std::string& user, const std::string& url, QString& password,
                         QString& error, const std::atomic<bool>* stop) {
    if (source.starts_with(kCommandSourcePrefix)) {
        return RunPasswordCommand(QString::fromStdString(source.substr(std::string(kCommandSourcePrefix).size())),
                                  password, error, stop);
    }
    if (source == kKeyringSource) return ReadKeyringPassword(KeyringKey(user, url), password, error, stop);
    error = SyncText(QT_TRANSLATE_NOOP("SyncText", "账户的密码来源“%1”无法识别")).arg(QString::fromStdString(source));
    return false;
}
