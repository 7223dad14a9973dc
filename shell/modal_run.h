// SPDX-License-Identifier: MIT
// A window that is run like a modal dialog although it is a plain top-level window: its
// own event loop until something ends the run with a code. An end that comes before the
// loop starts (during start-up) makes the run return at once.
#pragma once

class QEventLoop;

class ModalRun {
public:
    explicit ModalRun(int cancelCode) : m_cancelCode(cancelCode), m_code(cancelCode) {}
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // A new run: not ended, and ended by cancel unless told otherwise.
    void Begin();
    // Runs the event loop until End, unless the run has already ended.
    void Run();
    void End(int code);

    bool Ended() const { return m_ended; }
    int Code() const { return m_code; }

private:
    const int m_cancelCode;
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    int m_code;
};
