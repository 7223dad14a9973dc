// SPDX-License-Identifier: MIT
#include "caldav_server.h"

#include <arpa/inet.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "tests/support/file_text.h"
#include "tests/support/test_process.h"

// Runs a CalDAV server as a child process and lets a test act on it as a second client. The
// constructor empties the folder, picks a port, starts the server and returns once the port
// answers or the start is given up. Callers must therefore ask running() before they use the
// object. Phone then runs the client script with alice's credentials and hands back its status and
// output.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // The port in `address` is still 0, which lets the kernel pick a free one; getsockname reads
    // the choice back. If either call fails, the result stays 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool PortAnswers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // A completed connection is enough; no request is sent.
    const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

const char* ServerName(ServerKind kind) {
    switch (kind) {
    case ServerKind::Radicale: return "Radicale";
    case ServerKind::Xandikos: return "Xandikos";
    case ServerKind::Davical: return "DAViCal";
    case ServerKind::RadicaleProxied: return "RadicaleProxied";
    }
    return "";
}

namespace {
const char* KindWord(ServerKind kind) {
    switch (kind) {
    case ServerKind::Radicale: return "radicale";
    case ServerKind::Xandikos: return "xandikos";
    case ServerKind::Davical: return "davical";
    case ServerKind::RadicaleProxied: return "radicale-proxied";
    }
    return "";
}

bool Ended(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}
}  // namespace

CaldavServer::CaldavServer(ServerKind kind, const std::string& folder, const std::string& certificate,
                           const std::string& key)
    : m_kind(kind) {
    std::vector<std::string> args = {TAVRO_DAV_SERVERS_SCRIPT, KindWord(kind), folder};
    if (!certificate.empty()) args.insert(args.end(), {"--certificate", certificate, "--key", key});
    // The script empties the folder; its log goes beside it.
    m_pid = StartProcess("/usr/bin/python3", args, {}, folder + ".log");
    bool gone = false;
    const bool ready = m_pid > 0 && WaitUntil(
                                        [&] {
                                            gone = gone || Ended(m_pid);
                                            return gone || FileExists(folder + "/ready");
                                        },
                                        120s);
    if (!ready || gone) {
        m_failure = FileExists(folder + "/failed") ? ReadFile(folder + "/failed") : ReadFile(folder + ".log");
        if (gone) m_pid = -1;
        Stop();
        return;
    }
    const QJsonObject info = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(folder + "/ready"))).object();
    m_url = info.value("url").toString().toStdString();
    m_certificate = info.value("certificate").toString().toStdString();
    m_sha256 = info.value("sha256").toString().toStdString();
    m_port = QUrl(QString::fromStdString(m_url)).port();
}

CaldavServer::~CaldavServer() { Stop(); }

std::string CaldavServer::root() const {
    return QUrl(QString::fromStdString(m_url)).adjusted(QUrl::RemovePath).toString().toStdString() + "/";
}

void CaldavServer::Stop() {
    if (m_pid <= 0) return;
    // The script stops what it started on SIGTERM (its servers would outlive a SIGKILL
    // only until they notice it gone).
    ::kill(m_pid, SIGTERM);
    if (!WaitForExit(m_pid, 30s)) StopProcess(m_pid);
    m_pid = -1;
}

PhoneRun Phone(const std::string& serverUrl, const std::string& calendarUrl, const std::vector<std::string>& args,
               const std::string& user, const std::string& certificate) {
    std::vector<std::string> argv = {"/usr/bin/env",     "PHONE_CA_FILE=" + certificate,
                                     "/usr/bin/python3", TAVRO_PHONE_SCRIPT,
                                     serverUrl,          user,
                                     "secret",           calendarUrl};
    argv.insert(argv.end(), args.begin(), args.end());
    const CommandResult result = RunCommand(argv);
    return {result.status.value_or(-1), result.output};
}
