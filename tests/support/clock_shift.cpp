// SPDX-License-Identifier: MIT
// Preloaded into a program under test (LD_PRELOAD), it moves the program's wall clock as a
// step of the system's clock would, without touching the machine's clock. The file named
// by $TAVRO_CLOCK_SHIFT_FILE holds the seconds the wall clock is moved by ("3600"), read
// again whenever it is written. Like the system, a step also fires the program's wall-clock
// timers that want to be told of it (timerfd with TFD_TIMER_CANCEL_ON_SET: their next read
// fails with ECANCELED), and the absolute times such timers are armed for count on the
// moved clock. "3600 quiet" moves the clock without telling the timers, as a system that
// resumes from suspend without telling them would. The monotonic clocks stay as they are.
#include <dlfcn.h>
#include <sys/inotify.h>
#include <sys/time.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {
std::atomic<long long> g_shift{0};  // constant-initialised: safe before the library starts

template <class Function>
Function* Next(const char* name) {
    static std::mutex lock;
    std::lock_guard<std::mutex> held(lock);
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

#define NEXT(name) (*[] { static auto* const next = Next<decltype(::name)>(#name); return next; }())

struct WallTimer {
    bool armed = false;
    itimerspec asked{};      // on the moved clock
    bool cancelled = false;  // told of a step: the next read fails with ECANCELED
};
// The wall-clock timers of the program, by descriptor. Made at the first use: the library
// is started before its own static objects would be.
struct Timers {
    std::mutex lock;
    std::map<int, WallTimer> byFd;
};
Timers& TheTimers() {
    static Timers* const timers = new Timers;
    return *timers;
}

bool Moved(clockid_t clock) {
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE || clock == CLOCK_TAI ||
           clock == CLOCK_REALTIME_ALARM;
}

// The system's time for `asked` on the moved clock.
itimerspec Unmoved(const itimerspec& asked, long long shift) {
    itimerspec real = asked;
    real.it_value.tv_sec -= shift;
    if (real.it_value.tv_sec < 0 || (real.it_value.tv_sec == 0 && real.it_value.tv_nsec == 0)) {
        real.it_value.tv_sec = 0;
        real.it_value.tv_nsec = 1;  // passed: at once
    }
    return real;
}

void Step(long long shift, bool tell) {
    g_shift = shift;
    if (!tell) return;
    std::lock_guard<std::mutex> held(TheTimers().lock);
    for (auto& [fd, timer] : TheTimers().byFd) {
        timer.cancelled = true;
        itimerspec now{};
        now.it_value.tv_nsec = 1;
        NEXT(timerfd_settime)(fd, TFD_TIMER_ABSTIME, &now, nullptr);
    }
}

void ReadShift(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return;
    long long shift = 0;
    char word[16] = {};
    const int read = std::fscanf(file, "%lld %15s", &shift, word);
    std::fclose(file);
    if (read >= 1) Step(shift, std::strcmp(word, "quiet") != 0);
}

void WatchShiftFile(std::string path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) return;
    ReadShift(path);
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = NEXT(read)(watch, buffer, sizeof buffer);
        if (got <= 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name == event->name) ReadShift(path);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

__attribute__((constructor)) void StartWatching() {
    const char* path = std::getenv("TAVRO_CLOCK_SHIFT_FILE");
    if (path == nullptr || *path == '\0') return;
    ReadShift(path);
    std::thread(WatchShiftFile, std::string(path)).detach();
}
}  // namespace

extern "C" {
int clock_gettime(clockid_t clock, timespec* ts) noexcept {
    const int rc = NEXT(clock_gettime)(clock, ts);
    if (rc == 0 && Moved(clock)) ts->tv_sec += g_shift;
    return rc;
}

int gettimeofday(timeval* tv, void* tz) noexcept {
    const int rc = NEXT(gettimeofday)(tv, tz);
    if (rc == 0) tv->tv_sec += g_shift;
    return rc;
}

time_t time(time_t* out) noexcept {
    const time_t now = NEXT(time)(nullptr) + g_shift;
    if (out != nullptr) *out = now;
    return now;
}

int timerfd_create(int clock, int flags) noexcept {
    const int fd = NEXT(timerfd_create)(clock, flags);
    if (fd >= 0 && Moved(clock)) {
        std::lock_guard<std::mutex> held(TheTimers().lock);
        TheTimers().byFd[fd] = WallTimer{};
    }
    return fd;
}

int timerfd_settime(int fd, int flags, const itimerspec* value, itimerspec* old) noexcept {
    std::lock_guard<std::mutex> held(TheTimers().lock);
    const auto timer = TheTimers().byFd.find(fd);
    if (timer == TheTimers().byFd.end() || value == nullptr || (flags & TFD_TIMER_ABSTIME) == 0) {
        return NEXT(timerfd_settime)(fd, flags, value, old);
    }
    timer->second.armed = true;
    timer->second.asked = *value;
    const itimerspec real = Unmoved(*value, g_shift);
    return NEXT(timerfd_settime)(fd, flags, &real, old);
}

ssize_t read(int fd, void* buffer, size_t size) {
    {
        std::lock_guard<std::mutex> held(TheTimers().lock);
        const auto timer = TheTimers().byFd.find(fd);
        if (timer != TheTimers().byFd.end() && timer->second.cancelled) {
            timer->second.cancelled = false;
            uint64_t drained = 0;
            NEXT(read)(fd, &drained, sizeof drained);
            // The time it was armed for stays, on the clock as it is now.
            if (timer->second.armed) {
                const itimerspec real = Unmoved(timer->second.asked, g_shift);
                NEXT(timerfd_settime)(fd, TFD_TIMER_ABSTIME, &real, nullptr);
            }
            errno = ECANCELED;
            return -1;
        }
    }
    return NEXT(read)(fd, buffer, size);
}

ssize_t __read_chk(int fd, void* buffer, size_t size, size_t) { return read(fd, buffer, size); }

int close(int fd) {
    {
        std::lock_guard<std::mutex> held(TheTimers().lock);
        TheTimers().byFd.erase(fd);
    }
    return NEXT(close)(fd);
}
}
