// SPDX-License-Identifier: MIT
// The helper's main window: the floating cloud near the right screen edge, with the
// search panel over its middle (which carries the tool panel). It follows drags, hides
// after ten idle seconds and comes back when the left button is held about a second;
// its 100 ms auto timer runs only while a tick can change that (AutoTickSchedule).
// Its end, by any path, ends the program. What it means to the desktop (socket, tray,
// notifications) is wired by the application, through its signals.
#pragma once

#include <QElapsedTimer>
#include <functional>
#include <memory>

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "search/dlg_main.h"
#include "shell/auto_tick_schedule.h"
#include "shell/auto_visibility.h"
#include "shell/modal_run.h"

class CloudLayer;
class ScreenFollow;
class XServerWatch;

class CVeldtDlg : public QWidget {
    Q_OBJECT

public:
    enum EndCode { IdOk = 1, IdCancel = 2 };

    explicit CVeldtDlg(QWidget* parent = nullptr);
    ~CVeldtDlg() override;

    // Initialises the window, shows it and runs until it ends: Enter, Escape or
    // the window closed. Returns the end code.
    int DoModal();
    // Ends the modal run with `code`; the window hides when DoModal returns.
    void EndDialog(int code);
    bool IsEnded() const { return m_modal.Ended(); }

    // The process's second argument begins with "uninstall".
    static bool IsUninstallCommand();
    // Uninstall verb: removes the user's launcher entry, closes the window and
    // returns true. Otherwise installs the entry shipped beside the program, if
    // there is one, and returns false.
    bool ApplyTaskbarShortcut();

    // Shows the cloud and its panels as the held left button does: for a second start
    // and the tray, wherever the gesture cannot reach the helper.
    void ShowFromOutside();

    // Where the held button cannot be seen (a Wayland session, XWayland included), the
    // cloud hides itself only while `trayShown` says a tray icon is there to bring it
    // back. Call again whenever that may have changed.
    void BringBackByTray(std::function<bool()> trayShown);

    // The cloud is a layer surface of the compositor (native Wayland with the layer shell):
    // it places itself and stays above other windows.
    bool IsLayerSurface() const { return m_layer != nullptr; }

    // TRUE adds one to the idle count, FALSE restarts it (and the auto timer, if it rests).
    void UpdateIdleTicks(bool increment);
    // Shows a premultiplied picture as the window's per-pixel-transparent face; clicks
    // on its transparent pixels reach the window below. 0 when done, -1 when the window
    // is null or the picture empty.
    static int ApplyLayeredImage(const QImage& picture, QWidget* window);

    QIcon m_hAppIcon;
    CDlgMain m_dlgMain{this};
    QImage m_imgCloud;  // premultiplied; its size is the window's
    int m_nDragTimer = 0;
    int m_nAutoTimer = 0;  // the auto timer's next tick; 0 while it rests
    QPoint m_ptDown;
    AutoVisibility m_visibility;  // m_nHoldTicks and m_nIdleTicks
    AutoTickSchedule m_autoTicks;

signals:
    // The cloud and its panels are placed and shown: the desktop may take them up.
    void shown();
    // The application's icon, read after the first frame.
    void iconReady(const QIcon& icon);

protected:
    // Runs before the window is first shown; the taskbar step comes first.
    virtual bool OnInitDialog();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnDragTick();
    void OnAutoTick();
    // Wakes the resting auto timer: something may have made a tick matter again.
    void WakeAutoTimer();
    void ArmAutoTimer();
    qint64 NowMs() const { return m_autoClock.elapsed(); }
    void ShowAllWindows(bool visible);
    // The pointer is over the cloud (or its panels) now.
    bool PointerOver() const;
    // Whether something would bring the hidden cloud back: the held button, or a tray icon.
    bool MayHide() const;
    // Nothing would: the cloud stays (or comes back) and its timer stops.
    void StopHiding();
    void PlaceSearchPanel();
    // At its start place on the primary screen, the search panel with it.
    void PlaceOnPrimaryScreen();
    void SetAppIcon();

    // Where Qt runs on X11: the pointer's button is asked there, and the cloud's edges
    // follow the compositing manager. Elsewhere (null) the button is unknown.
    std::unique_ptr<XServerWatch> m_xServer;
    std::unique_ptr<CloudLayer> m_layer;  // null where the cloud is an ordinary window
    ScreenFollow* m_screens = nullptr;  // a child
    bool m_holdSeen = false;            // the X server reports the left button held over any window
    bool m_pointerSeenOnlyOverOwnWindows = false;  // native Wayland
    std::function<bool()> m_trayShown;

    QElapsedTimer m_autoClock;
    ModalRun m_modal{IdCancel};
    bool m_bIconPending = false;  // set once the first frame asked for the icon
};
