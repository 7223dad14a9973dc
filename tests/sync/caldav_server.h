// SPDX-License-Identifier: MIT
// A real CalDAV server for a test: Radicale or Xandikos from the distribution, started
// on 127.0.0.1 on a free port in a scratch folder and stopped by its PID.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

enum class ServerKind { Radicale, Xandikos };

class CaldavServer {
public:
    // `folder` is emptied first. Users alice and bob, password "secret" (Xandikos checks none).
    // Radicale serves HTTPS with `certificate` and `key` when they are given.
    CaldavServer(ServerKind kind, const std::string& folder, const std::string& certificate = {},
                 const std::string& key = {});
    ~CaldavServer();
    CaldavServer(const CaldavServer&) = delete;
    CaldavServer& operator=(const CaldavServer&) = delete;

    bool running() const { return m_pid > 0; }
    ServerKind kind() const { return m_kind; }
    int port() const { return m_port; }
    std::string url() const {
        return (m_tls ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(m_port) + "/";
    }
    void Stop();

private:
    ServerKind m_kind;
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_tls = false;
};

// A port nobody listens on right now.
int FreeLoopbackPort();
// Whether something accepts connections on 127.0.0.1:`port`.
bool PortAnswers(int port);
const char* ServerName(ServerKind kind);

// The phone (phone.py): one python3-caldav command on `calendarUrl`. Its output.
struct PhoneRun {
    int status = -1;
    std::string output;
};
PhoneRun Phone(const std::string& serverUrl, const std::string& calendarUrl, const std::vector<std::string>& args);
