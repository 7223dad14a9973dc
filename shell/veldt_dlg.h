// The helper's main window. For now a plain window that carries the start-up step
// (launcher entry or uninstall verb); the floating cloud grows on OnInitDialog.
#pragma once

#include <QWidget>

class QEventLoop;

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
    bool IsEnded() const { return m_bEnded; }

    // The process's second argument begins with "uninstall".
    static bool IsUninstallCommand();
    // Uninstall verb: removes the user's launcher entry, closes the window and
    // returns true. Otherwise installs the entry shipped beside the program, if
    // there is one, and returns false.
    bool ApplyTaskbarShortcut();

protected:
    // Runs before the window is first shown; the taskbar step comes first.
    virtual bool OnInitDialog();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QEventLoop* m_pModalLoop = nullptr;
    bool m_bEnded = false;
    int m_nEndCode = IdCancel;
};
