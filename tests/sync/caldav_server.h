// SPDX-License-Identifier: MIT
// A real CalDAV server for a test, started by tests/support/dav_servers.py on 127.0.0.1 on
// a free port in a scratch folder, and stopped by its PID (which stops every process the
// set-up needs): Radicale, Xandikos, DAViCal (PostgreSQL, php-fpm, nginx) and Radicale
// behind nginx with TLS at /dav/, the proxy doing the login. Start one per test binary:
// DAViCal takes a few seconds.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

enum class ServerKind { Radicale, Xandikos, Davical, RadicaleProxied };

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
    // Why it is not running.
    const std::string& failure() const { return m_failure; }
    ServerKind kind() const { return m_kind; }
    int port() const { return m_port; }
    // The bare server address a user types (for RadicaleProxied, https://127.0.0.1:PORT/dav/).
    const std::string& url() const { return m_url; }
    // The scheme, host and port alone.
    std::string root() const;
    // A self-signed certificate's file and SHA-256 fingerprint (lower-case hex); empty without TLS.
    const std::string& certificate() const { return m_certificate; }
    const std::string& sha256() const { return m_sha256; }
    void Stop();

private:
    ServerKind m_kind;
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_url;
    std::string m_certificate;
    std::string m_sha256;
    std::string m_failure;
};

// A port nobody listens on right now.
int FreeLoopbackPort();
// Whether something accepts connections on 127.0.0.1:`port`.
bool PortAnswers(int port);
const char* ServerName(ServerKind kind);

// The phone (phone.py): one python3-caldav command on `calendarUrl` as `user`. Its output.
struct PhoneRun {
    int status = -1;
    std::string output;
};
PhoneRun Phone(const std::string& serverUrl, const std::string& calendarUrl, const std::vector<std::string>& args,
               const std::string& user = "alice", const std::string& certificate = {});
