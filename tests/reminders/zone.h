// SPDX-License-Identifier: MIT
// Switches the process's local time zone for one test and back.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

// Central European time with its daylight saving, as a POSIX rule (no zone files needed).
inline constexpr const char* kBerlinZone = "CET-1CEST,M3.5.0,M10.5.0/3";
// Eastern Australia with its daylight saving, from October to April.
inline constexpr const char* kSydneyZone = "AEST-10AEDT,M10.1.0,M4.1.0/3";
