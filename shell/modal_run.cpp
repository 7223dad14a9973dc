// SPDX-License-Identifier: MIT
#include "shell/modal_run.h"

#include <QEventLoop>

void ModalRun::Begin() {
    m_ended = false;
    m_code = m_cancelCode;
}

void ModalRun::Run() {
    // An End before this found no loop to quit; a loop started now would miss it and keep waiting.
    if (m_ended) return;
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

void ModalRun::End(int code) {
    m_ended = true;
    m_code = code;
    if (m_loop != nullptr) m_loop->quit();
}
