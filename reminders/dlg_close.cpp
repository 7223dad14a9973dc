// SPDX-License-Identifier: MIT
#include "reminders/dlg_close.h"

#include <QPainter>
#include <QResizeEvent>

#include "access/user_focus.h"
#include "access/control_text.h"
#include "access/focus_handover.h"
#include "data/locks.h"
#include "reminders/notice_scheduler.h"
#include "reminders/reminder_windows.h"
#include "reminders/stopwatch_launch.h"
#include "reminders/tool_panel_layout.h"
#include "render/pixel_rect_qt.h"
#include "render/skin_files.h"
#include "env/skin_folder.h"
#include "render/skin_image.h"
#include "reminders/process_objects.h"

bool g_bAddingNotice = false;

CDlgClose::CDlgClose(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    TakeFocusOnlyFromTheUser(*this);
    setObjectName(QStringLiteral("CDlgClose"));
    m_btnClose.setObjectName(QStringLiteral("m_btnClose"));
    m_btnBizhi.setObjectName(QStringLiteral("m_btnBizhi"));
    m_btnMore.setObjectName(QStringLiteral("m_btnMore"));
    m_btnTime.setObjectName(QStringLiteral("m_btnTime"));
    // Reached with Tab only: a click leaves the focus where it was.
    for (CPictureButton* b : {&m_btnClose, &m_btnBizhi, &m_btnMore, &m_btnTime}) b->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(&m_btnClose, &m_btnTime);
    QWidget::setTabOrder(&m_btnTime, &m_btnBizhi);
    QWidget::setTabOrder(&m_btnBizhi, &m_btnMore);
    connect(&m_btnClose, &QPushButton::clicked, this, &CDlgClose::OnBtnClose);
    connect(&m_btnBizhi, &QPushButton::clicked, this, &CDlgClose::OnBtnBizhi);
    connect(&m_btnMore, &QPushButton::clicked, this, &CDlgClose::OnBtnMore);
    connect(&m_btnTime, &QPushButton::clicked, this, &CDlgClose::OnBtnTime);
}

CDlgClose::~CDlgClose() {
    // However the helper ends, the thread is gone before the store closes.
    StopScheduler();
}

void CDlgClose::Create() {
    // Labelled here rather than when made, as the search panel's buttons are.
    LabelButton(m_btnClose, QStringLiteral("close"), tr("关闭"), tr("关闭 TavroHelper"));
    LabelButton(m_btnTime, QStringLiteral("time"), tr("秒表"), tr("打开秒表 lapsa"));
    LabelButton(m_btnBizhi, QStringLiteral("bizhi"), tr("新建提醒"), tr("新建一条提醒"));
    LabelButton(m_btnMore, QStringLiteral("more"), tr("任务列表"), tr("查看和编辑所有提醒"));
    SetButtonImages();
    StartNoticeScheduler(m_bRunning, m_hThread);
}

// A joinable thread marks a scheduler that was started and not yet stopped, so the destructor may
// call this again after OnBtnClose. It must have run before m_hThread is destroyed: destroying a
// joinable std::thread terminates the process.
void CDlgClose::StopScheduler() {
    if (!m_hThread.joinable()) return;
    StopNoticeScheduler(m_bRunning, m_hThread);
    // After the scheduler has stopped, which could otherwise bring up another reminder behind this
    // call.
    CloseReminderWindows();
}

// Each button gets the same picture for checked and unchecked, so its look depends on the hover
// state alone.
void CDlgClose::SetButtonImages() {
    const std::u16string dir = ProgramSkinRootW();
    const struct {
        CPictureButton* button;
        skin::HoverPictures pictures;
    } table[] = {
        {&m_btnTime, skin::kTime},
        {&m_btnClose, skin::kClose},
        {&m_btnBizhi, skin::kBizhi},
        {&m_btnMore, skin::kMore},
    };
    // A picture that does not load leaves the plain button with its text.
    for (const auto& row : table) {
        for (const bool checked : {false, true}) {
            row.button->SetStateImage(false, checked, SkinPath(dir, row.pictures.away));
        }
        for (const bool checked : {false, true}) {
            row.button->SetStateImage(true, checked, SkinPath(dir, row.pictures.over));
        }
    }
}

void CDlgClose::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void CDlgClose::OnSize(int cx, int cy) {
    const ToolPanelButtons rects = LayOutToolPanel(cx, cy);
    m_btnClose.setGeometry(ToQRect(rects.close));
    m_btnTime.setGeometry(ToQRect(rects.time));
    m_btnBizhi.setGeometry(ToQRect(rects.bizhi));
    m_btnMore.setGeometry(ToQRect(rects.more));
}

// The picture is borrowed, not owned: whoever sets m_pBkImage has to keep it alive while the panel
// can repaint.
void CDlgClose::paintEvent(QPaintEvent* event) {
    if (m_pBkImage == nullptr || m_pBkImage->isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Painted first, so the window colour lies under whatever is transparent in the picture or not
    // covered by it.
    painter.fillRect(rect(), palette().window());
    // The part m_rcBk of the picture goes to the panel's origin at its own size: a 15 x 60 part
    // starting at (200, 10) is drawn at (0, 0), unscaled.
    DrawSkinImage(painter, *m_pBkImage, QRect(0, 0, m_rcBk.Width(), m_rcBk.Height()), ToQRect(m_rcBk));
}

void CDlgClose::TakeTabFocus(bool forward) { HandTabFocusTo(forward ? m_btnClose : m_btnMore, forward); }

// At the last button going forward, or the first going back, the focus is offered to the search
// panel through tabLeft. Returning true tells Qt the key is dealt with; the base class would wrap
// round inside this window instead.
bool CDlgClose::focusNextPrevChild(bool next) {
    const QWidget* edge = next ? &m_btnMore : &m_btnClose;
    if (focusWidget() != edge) return QWidget::focusNextPrevChild(next);
    emit tabLeft(next);
    return true;
}

// The owner is looked up through its pointer at click time. Without an owner nothing happens, and
// the scheduler keeps running. Otherwise the scheduler and the reminder windows are ended before
// the owner is asked to close.
void CDlgClose::OnBtnClose() {
    if (m_ppOwnerWnd == nullptr || *m_ppOwnerWnd == nullptr) return;
    StopScheduler();
    (*m_ppOwnerWnd)->close();
}

void CDlgClose::OnBtnBizhi() { OpenNewReminder(std::nullopt); }

void CDlgClose::OpenNewReminder(std::optional<int32_t> interval) {
    if (g_bAddingNotice) return;
    {
        CLockScope lock(&g_lockPanel);
        if (g_bAddingNotice) return;
        g_bAddingNotice = true;
    }
    // Called after the scope above has released g_lockPanel, because the callback takes that lock
    // itself. The flag is already set by now, so another request does nothing until the callback
    // clears it.
    OpenNewNoticeDialog(
        [] {
            CLockScope lock(&g_lockPanel);
            g_bAddingNotice = false;
        },
        interval);
}

void CDlgClose::OnBtnMore() { OpenTaskList(); }

void CDlgClose::OnBtnTime() { LaunchStopwatch(); }
