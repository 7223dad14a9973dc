// SPDX-License-Identifier: MIT
// 关于 (from the tray): the version, the ways back to the hidden cloud, and where the
// manual pages, the reminders and the settings live.
#pragma once

#include <QDialog>

#include "reminders/ways_back.h"

class QLabel;

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(const WaysBack& ways, QWidget* parent = nullptr);

    QLabel* m_text = nullptr;
};

// Opens 关于, or brings the open one to the front. User-interface thread.
void OpenAboutWindow(const WaysBack& ways);
