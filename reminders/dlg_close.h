// SPDX-License-Identifier: MIT
// The tool panel: a borderless strip of four picture buttons beside the search panel,
// stacked close, time, bizhi, more. It owns the reminder scheduler: Create starts it and
// "close" (or the helper ending any other way, through StopScheduler) stops it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include <QImage>
#include <QWidget>

#include "render/picture_button.h"
#include "render/pixel_rect.h"

// True while a reminder dialog opened by "bizhi" is open or waiting to open. Under g_lockPanel.
extern bool g_bAddingNotice;

class CDlgClose : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 15;
    static constexpr int kHeight = 60;

    explicit CDlgClose(QWidget* parent = nullptr);
    ~CDlgClose() override;

    // Builds the window (not shown): the button pictures, then the scheduler starts.
    void Create();
    // Stops the scheduler and closes every reminder window without storing. Idempotent.
    void StopScheduler();
    // "bizhi" with `interval` preselected instead of the first one (a new reminder from
    // the tray, with the interval the settings chose).
    void OpenNewReminder(std::optional<int32_t> interval);
    // Tab from the search panel: the focus comes to the first button (forward) or the last.
    void TakeTabFocus(bool forward);

    CPictureButton m_btnClose{this};
    QWidget** m_ppOwnerWnd = nullptr;  // the search panel's pointer to the widget
    CPictureButton m_btnBizhi{this};
    CPictureButton m_btnMore{this};
    std::atomic<bool> m_bRunning{false};
    std::thread m_hThread;
    CPictureButton m_btnTime{this};

    // The part of the cloud picture under the panel, painted as its background so the
    // pictograms' transparent corners show the cloud. Set by the search panel; when
    // unset the panel keeps the window's plain background.
    const QImage* m_pBkImage = nullptr;
    PixelRect m_rcBk;

signals:
    // Tab past the last button (forward) or Shift+Tab before the first: the search
    // panel takes the focus back.
    void tabLeft(bool forward);

public slots:
    void OnBtnClose();
    void OnBtnBizhi();
    void OnBtnMore();
    void OnBtnTime();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void OnSize(int cx, int cy);
    void SetButtonImages();
};
