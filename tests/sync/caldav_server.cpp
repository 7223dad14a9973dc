// SPDX-License-Identifier: MIT
#include "caldav_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/file_text.h"
#include "tests/support/test_process.h"

int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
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
    const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

const char* ServerName(ServerKind kind) { return kind == ServerKind::Radicale ? "Radicale" : "Xandikos"; }

CaldavServer::CaldavServer(ServerKind kind, const std::string& folder, const std::string& certificate,
                           const std::string& key)
    : m_kind(kind), m_tls(!certificate.empty()) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/data");
    m_port = FreeLoopbackPort();
    const std::string port = std::to_string(m_port);
    if (kind == ServerKind::Radicale) {
        WriteFile(folder + "/users", "alice:secret\nbob:secret\n");
        WriteFile(folder + "/config",
                  "[server]\nhosts = 127.0.0.1:" + port + "\n" +
                      (m_tls ? "ssl = True\ncertificate = " + certificate + "\nkey = " + key + "\n" : "") +
                      "[auth]\ntype = htpasswd\nhtpasswd_filename = " + folder +
                      "/users\nhtpasswd_encryption = plain\n[storage]\nfilesystem_folder = " + folder +
                      "/data\n[rights]\ntype = owner_only\n[logging]\nlevel = warning\n");
        m_pid = StartProcess("/usr/bin/python3", {"-m", "radicale", "--config", folder + "/config"}, {},
                             folder + "/server.log");
    } else {
        m_pid = StartProcess("/usr/bin/python3",
                             {"-m", "xandikos.web", "-d", folder + "/data", "-l", "127.0.0.1", "-p", port, "--defaults",
                              "--current-user-principal", "/alice/"},
                             {}, folder + "/server.log");
    }
    if (m_pid > 0 && !WaitUntil([this] { return PortAnswers(m_port); }, 30s)) Stop();
}

CaldavServer::~CaldavServer() { Stop(); }

void CaldavServer::Stop() {
    if (m_pid > 0) StopProcess(m_pid);
    m_pid = -1;
}

PhoneRun Phone(const std::string& serverUrl, const std::string& calendarUrl, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/python3", TAVRO_PHONE_SCRIPT, serverUrl, "alice", "secret", calendarUrl};
    argv.insert(argv.end(), args.begin(), args.end());
    const CommandResult result = RunCommand(argv);
    return {result.status.value_or(-1), result.output};
}
