// SPDX-License-Identifier: MIT
#include "shell/veldt_dlg.h"

#include <algorithm>
#include <chrono>

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "desktop/helper_desktop.h"
#include "platform/platform.h"
#include "reminders/notice_scheduler.h"
#include "render/skin_files.h"
#include "render/skin_folder.h"
#include "render/skin_image.h"
#include "shell/command_line.h"
#include "shell/desktop_wiring.h"
#include "shell/launcher_entry.h"
#include "shell/module_paths.h"
#include "shell/process_objects.h"
#include "shell/qt_x11.h"
#include "shell/widget_geometry.h"

namespace {
constexpr int kDragPeriodMs = 10;

// Without a compositing manager the transparent parts would show black, so the window
// is cut to the pixels that are mostly opaque instead of to every visible one.
QRegion OpaqueRegion(const QImage& picture, int minimumAlpha) {
    QImage mask(picture.size(), QImage::Format_MonoLSB);
    mask.setColor(0, 0xffffffffu);
    mask.setColor(1, 0xff000000u);
    mask.fill(0);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) >= minimumAlpha) mask.setPixel(x, y, 1);
        }
    }
    return QRegion(QBitmap::fromImage(mask));
}

bool IsTransparentAt(const QImage& picture, const QPoint& p) {
    return picture.isNull() || !picture.rect().contains(p) || qAlpha(picture.pixel(p)) == 0;
}
}  // namespace

CVeldtDlg::CVeldtDlg(QWidget* parent) : QWidget(parent) {
    // A frameless, always-on-top tool window without a taskbar button, transparent
    // where the picture is; this must be set before the window is first shown.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CVeldtDlg"));
    connect(&m_dlgMain, &CDlgMain::queryEdited, this, [this] { UpdateIdleTicks(false); });
}

CVeldtDlg::~CVeldtDlg() { g_bStayVisible.SetClearedListener({}); }

int CVeldtDlg::DoModal() {
    m_bEnded = false;
    m_nEndCode = IdCancel;
    OnInitDialog();
    if (!m_bEnded) {
        show();
        QEventLoop loop;
        m_pModalLoop = &loop;
        // Something during start-up may already have ended the run.
        if (!m_bEnded) loop.exec();
        m_pModalLoop = nullptr;
    }
    hide();
    return m_nEndCode;
}

void CVeldtDlg::EndDialog(int code) {
    // The scheduler stops first, and open reminder windows close without storing.
    m_dlgMain.m_dlgClose.StopScheduler();
    m_bEnded = true;
    m_nEndCode = code;
    if (m_pModalLoop != nullptr) m_pModalLoop->quit();
}

void CVeldtDlg::StopSchedulerAtExit() {
    CDlgClose& tools = m_dlgMain.m_dlgClose;
    // An exit() from the scheduler thread itself cannot wait for that thread.
    if (!tools.m_hThread.joinable() || tools.m_hThread.get_id() == std::this_thread::get_id()) return;
    StopNoticeScheduler(tools.m_bRunning, tools.m_hThread);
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
    WatchXServer();
    // Shown before its panels, so that they stack above it even without a window manager.
    show();

    m_dlgMain.m_pBkImage = &m_imgCloud;
    m_dlgMain.m_pOwnerWnd = this;
    m_dlgMain.m_rcBk = PanelRectInWidget(width(), height());
    m_dlgMain.Create();
    PlaceSearchPanel();
    m_dlgMain.show();
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &CVeldtDlg::KeepOnAScreen);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CVeldtDlg::KeepOnAScreen, Qt::QueuedConnection);

    m_nDragTimer = 0;
    m_visibility.Reset();
    // The flag is cleared on whichever thread closes a reminder dialog or task list.
    g_bStayVisible.SetClearedListener([this] {
        QMetaObject::invokeMethod(
            this, [this] { WakeAutoTimer(); }, Qt::QueuedConnection);
    });
    m_autoClock.start();
    // Hidden, the cloud comes back only by the held button: where that cannot be seen,
    // it never hides itself, and its timer never starts.
    if (m_leftButton) m_autoTicks.Start(NowMs(), m_leftButton->ReportsButtons());
    ArmAutoTimer();
    m_pDesktop = AttachToDesktop(*this);
    return true;
}

void CVeldtDlg::WatchXServer() {
    const std::optional<platform::XScreen> screen = QtXScreenOf(this);
    if (!screen) return;
    m_leftButton.emplace(*screen);
    m_compositor.emplace(*screen);
    m_xEvents = std::make_unique<XEventTap>([this](const xcb_generic_event_t* event) {
        // A press may start the hold that brings the hidden cloud back.
        if (m_leftButton->Notice(event) && !isVisible()) WakeAutoTimer();
        // Reshaped from the event loop, not from inside Qt's event handling.
        if (m_compositor->IsOwnerChange(event)) {
            QTimer::singleShot(0, this, [this] { ApplyLayeredImage(m_imgCloud, this); });
        }
    });
}

void CVeldtDlg::PlaceOnPrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect g = screen != nullptr ? screen->geometry() : QRect();
    const PixelRect r =
        WidgetRect(PixelRect::FromSize(g.x(), g.y(), g.width(), g.height()), m_imgCloud.width(), m_imgCloud.height());
    setGeometry(r.left, r.top, r.Width(), r.Height());
    if (m_dlgMain.IsCreated()) PlaceSearchPanel();
}

void CVeldtDlg::KeepOnAScreen() {
    const QRect cloud = frameGeometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(cloud)) return;
    }
    PlaceOnPrimaryScreen();
}

int CVeldtDlg::ApplyLayeredImage(const QImage& picture, QWidget* window) {
    if (window == nullptr || picture.isNull()) return -1;
    const std::optional<platform::XScreen> screen = QtXScreenOf(window);
    const int minimumAlpha = screen && platform::CompositingManagerRunning(*screen) ? 1 : 128;
    window->setMask(OpaqueRegion(picture, minimumAlpha));
    window->update();
    return 0;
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
    // The 250-pixel icon costs a decode and a large window property per window, and no
    // frame shows it, so it comes after the cloud's first one.
    m_hAppIcon = QIcon(QPixmap::fromImage(DecodeSkinPicture(SkinPath(ProgramSkinRootW(), skin::kAppIcon))));
    QApplication::setWindowIcon(m_hAppIcon);
    if (m_pDesktop) m_pDesktop->SetIcon(m_hAppIcon);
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
    m_nDragTimer = startTimer(kDragPeriodMs);
}

void CVeldtDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    releaseMouse();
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
    in.pointerInside = in.visible && g_bStayVisible.load() == 0 && frameGeometry().contains(QCursor::pos());
    in.leftButtonDown = !in.visible && m_leftButton && m_leftButton->State() == platform::ButtonState::Down;
    const AutoTickAction action = m_visibility.Tick(in, g_bStayVisible);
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

bool CVeldtDlg::IsUninstallCommand() { return IsUninstallVerb(platform::CommandLineArguments()); }

bool CVeldtDlg::ApplyTaskbarShortcut() {
    if (IsUninstallCommand()) {
        RemoveLauncherEntry(InstalledLauncherEntryPath());
        close();
        return true;
    }
    InstallLauncherEntry(ShippedLauncherEntryPath(), ProgramPath(), InstalledLauncherEntryPath());
    return false;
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
