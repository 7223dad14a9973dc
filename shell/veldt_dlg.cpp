// SPDX-License-Identifier: MIT
#include "shell/veldt_dlg.h"

#include <algorithm>
#include <chrono>

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "access/user_focus.h"
#include "desktop/window_session.h"
#include "env/session_platform.h"
#include "env/skin_folder.h"
#include "platform/platform.h"
#include "reminders/process_objects.h"
#include "render/skin_files.h"
#include "render/skin_image.h"
#include "shell/app_icon.h"
#include "shell/cloud_layer.h"
#include "shell/launcher_step.h"
#include "shell/layered_face.h"
#include "shell/screen_follow.h"
#include "shell/widget_geometry.h"
#include "shell/x_server_watch.h"

namespace {
constexpr int kDragPeriodMs = 10;
}  // namespace

CVeldtDlg::CVeldtDlg(QWidget* parent) : QWidget(parent) {
    // A frameless, always-on-top tool window without a taskbar button, transparent
    // where the picture is; this must be set before the window is first shown.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    TakeFocusOnlyFromTheUser(*this);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CVeldtDlg"));
    connect(&m_dlgMain, &CDlgMain::queryEdited, this, [this] { UpdateIdleTicks(false); });
}

CVeldtDlg::~CVeldtDlg() { g_bStayVisible.SetClearedListener({}); }

int CVeldtDlg::DoModal() {
    m_modal.Begin();
    OnInitDialog();
    // Something during start-up may already have ended the run.
    if (!m_modal.Ended()) {
        show();
        m_modal.Run();
    }
    hide();
    return m_modal.Code();
}

void CVeldtDlg::EndDialog(int code) {
    // The scheduler stops first, and open reminder windows close without storing.
    m_dlgMain.m_dlgClose.StopScheduler();
    m_modal.End(code);
}

bool CVeldtDlg::OnInitDialog() {
    // The uninstall verb ends the program before anything else is set up.
    if (ApplyTaskbarShortcut()) return true;
    setWindowTitle(QStringLiteral("TavroHelper"));
    m_dlgMain.setWindowTitle(QStringLiteral("TavroHelper search"));
    m_dlgMain.m_dlgClose.setWindowTitle(QStringLiteral("TavroHelper tools"));

    // Premultiplied once; later moves only reposition the window.
    LoadSkinImage(m_imgCloud, SkinPath(ProgramSkinRootW(), skin::kCloud));
    PlaceOnPrimaryScreen();
    ApplyLayeredImage(m_imgCloud, this);
    // Before the first show, which would make it an ordinary window.
    m_layer = CloudLayer::Start(this);
    XServerWatch::Listeners x;
    // A press may start the hold that brings the hidden cloud back.
    x.leftButtonPressed = [this] {
        if (!isVisible()) WakeAutoTimer();
    };
    x.compositorChanged = [this] { ApplyLayeredImage(m_imgCloud, this); };
    m_xServer = XServerWatch::Start(this, std::move(x));
    // Shown before its panels, so that they stack above it even without a window manager.
    show();

    m_dlgMain.m_pBkImage = &m_imgCloud;
    m_dlgMain.m_pOwnerWnd = this;
    m_dlgMain.m_rcBk = PanelRectInWidget(width(), height());
    m_dlgMain.Create();
    PlaceSearchPanel();
    m_dlgMain.show();
    m_screens = new ScreenFollow(this, [this](QPoint at) {
        move(at);
        PlaceSearchPanel();
    });

    m_nDragTimer = 0;
    m_visibility.Reset();
    // The flag is cleared on whichever thread closes a reminder dialog or task list.
    g_bStayVisible.SetClearedListener([this] {
        QMetaObject::invokeMethod(
            this, [this] { WakeAutoTimer(); }, Qt::QueuedConnection);
    });
    m_autoClock.start();
    // Hidden, the cloud comes back by the held button: where that cannot be seen, it hides
    // itself only while a tray icon can bring it back (BringBackByTray), and until then
    // its timer never starts.
    const WindowSession session =
        DescribeWindowSession(QGuiApplication::platformName().toStdString(), SessionEnvironment::FromProcess(),
                              IsLayerSurface());
    m_holdSeen = m_xServer && !session.holdUnseen;
    m_pointerSeenOnlyOverOwnWindows = session.nativeWayland;
    if (m_holdSeen) m_autoTicks.Start(NowMs(), m_xServer->ReportsButtons());
    ArmAutoTimer();
    emit shown();
    return true;
}

void CVeldtDlg::PlaceOnPrimaryScreen() {
    setGeometry(StartPlaceOnPrimaryScreen(m_imgCloud.size()));
    if (m_dlgMain.IsCreated()) PlaceSearchPanel();
}

int CVeldtDlg::ApplyLayeredImage(const QImage& picture, QWidget* window) {
    return ApplyLayeredFace(picture, window) ? 0 : -1;
}

void CVeldtDlg::PlaceSearchPanel() {
    // Inside the cloud's own window (Wayland) the panel moves with it.
    if (!m_dlgMain.isWindow()) return;
    const PixelRect panel = m_dlgMain.m_rcBk.Offset(x(), y());
    m_dlgMain.setGeometry(panel.left, panel.top, panel.Width(), panel.Height());
}

void CVeldtDlg::paintEvent(QPaintEvent*) {
    // The translucent window starts each paint cleared, so the picture goes over nothing.
    QPainter painter(this);
    DrawSkinImage(painter, m_imgCloud, QPoint(0, 0));
    if (!m_bIconPending) {
        m_bIconPending = true;
        QTimer::singleShot(0, this, &CVeldtDlg::SetAppIcon);
    }
}

void CVeldtDlg::SetAppIcon() {
    // After the cloud's first frame, which does not show it.
    m_hAppIcon = LoadApplicationIcon();
    emit iconReady(m_hAppIcon);
    // Start-up is over: what it allocated and freed goes back to the system.
    platform::ReturnFreeMemory();
}

void CVeldtDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A press on a fully transparent pixel belongs to the window below.
    if (event->button() != Qt::LeftButton || IsTransparentAt(m_imgCloud, at)) {
        event->ignore();
        return;
    }
    grabMouse();
    m_ptDown = at;
    if (m_nDragTimer != 0) killTimer(m_nDragTimer);
    m_nDragTimer = 0;
    // A layer surface follows the pointer's own movements, as they come.
    const auto followed = [this](QPoint step) {
        move(pos() + step);
        PlaceSearchPanel();
    };
    if (m_layer && m_layer->FollowPointer(followed)) return;
    m_nDragTimer = startTimer(kDragPeriodMs);
}

void CVeldtDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    releaseMouse();
    if (m_layer) m_layer->StopFollowingPointer();
    if (m_nDragTimer != 0) killTimer(m_nDragTimer);
    m_nDragTimer = 0;
}

void CVeldtDlg::timerEvent(QTimerEvent* event) {
    QWidget::timerEvent(event);
    if (event->timerId() == m_nDragTimer && m_nDragTimer != 0) {
        OnDragTick();
    } else if (event->timerId() == m_nAutoTimer && m_nAutoTimer != 0) {
        killTimer(m_nAutoTimer);
        m_nAutoTimer = 0;
        OnAutoTick();
    }
}

void CVeldtDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WakeAutoTimer();
}

void CVeldtDlg::UpdateIdleTicks(bool increment) {
    m_visibility.UpdateIdleTicks(increment);
    if (!increment) WakeAutoTimer();
}

void CVeldtDlg::WakeAutoTimer() {
    if (m_autoTicks.Running()) return;
    m_autoTicks.Wake(NowMs());
    ArmAutoTimer();
}

void CVeldtDlg::ArmAutoTimer() {
    if (m_nAutoTimer != 0) killTimer(m_nAutoTimer);
    m_nAutoTimer = 0;
    if (!m_autoTicks.Running()) return;
    const auto delay = std::chrono::milliseconds(std::max<qint64>(m_autoTicks.NextTickMs() - NowMs(), 0));
    m_nAutoTimer = startTimer(delay, Qt::PreciseTimer);
}

void CVeldtDlg::OnDragTick() {
    move(QCursor::pos() - m_ptDown);
    PlaceSearchPanel();
}

void CVeldtDlg::OnAutoTick() {
    AutoTickInput in;
    in.visible = isVisible();
    // Once the flag is set a visit changes nothing, so the pointer is asked only until then:
    // each question is a round trip to the X server, ten times a second.
    in.pointerInside = in.visible && g_bStayVisible.load() == 0 && PointerOver();
    in.leftButtonDown = !in.visible && m_xServer && m_xServer->LeftButton() == platform::ButtonState::Down;
    const AutoTickAction action = m_visibility.Tick(in, g_bStayVisible);
    // The tray icon that was to bring it back may have gone since.
    if (action == AutoTickAction::HideAll && !MayHide()) {
        StopHiding();
        return;
    }
    switch (action) {
    case AutoTickAction::HideAll:
        ShowAllWindows(false);
        // Hidden and idle until the next hold or reminder.
        platform::ReturnFreeMemory();
        break;
    case AutoTickAction::ShowAll: ShowAllWindows(true); break;
    case AutoTickAction::None: break;
    }
    m_autoTicks.Ticked(in, action, g_bStayVisible.load() != 0, NowMs());
    ArmAutoTimer();
}

bool CVeldtDlg::PointerOver() const {
    // Where the pointer is seen only over the helper's own windows, the cursor's position is
    // the last one seen there, long after the pointer left: only entering and leaving tell.
    if (m_pointerSeenOnlyOverOwnWindows) return underMouse();
    return frameGeometry().contains(QCursor::pos());
}

void CVeldtDlg::ShowAllWindows(bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(&m_dlgMain),
                       static_cast<QWidget*>(&m_dlgMain.m_dlgClose)}) {
        if (visible) {
            w->showNormal();
            w->raise();
        } else {
            w->hide();
        }
    }
}

void CVeldtDlg::ShowFromOutside() {
    m_visibility.Reset();
    ShowAllWindows(true);
}

void CVeldtDlg::BringBackByTray(std::function<bool()> trayShown) {
    m_trayShown = std::move(trayShown);
    if (m_holdSeen || !m_autoClock.isValid()) return;
    if (!MayHide()) {
        StopHiding();
    } else if (!m_autoTicks.Started()) {
        // Hidden, it waits for the tray (or a press, where some are seen) without asking.
        m_autoTicks.Start(NowMs(), !m_xServer || m_xServer->ReportsButtons());
        ArmAutoTimer();
    }
}

bool CVeldtDlg::MayHide() const { return m_holdSeen || (m_trayShown && m_trayShown()); }

void CVeldtDlg::StopHiding() {
    m_autoTicks.Stop();
    ArmAutoTimer();
    if (!isVisible() && !m_modal.Ended()) ShowAllWindows(true);
}

bool CVeldtDlg::IsUninstallCommand() { return IsUninstallStart(); }

bool CVeldtDlg::ApplyTaskbarShortcut() {
    if (!ApplyLauncherEntryStep()) return false;
    close();
    return true;
}

void CVeldtDlg::keyPressEvent(QKeyEvent* event) {
    // The keys a dialog answers: Enter accepts, Escape cancels, both end the run.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: EndDialog(IdOk); return;
        case Qt::Key_Escape: EndDialog(IdCancel); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(event);
}

void CVeldtDlg::closeEvent(QCloseEvent* event) {
    EndDialog(IdCancel);
    event->accept();
}
