#include "shell/veldt_dlg.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>

#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/launcher_entry.h"

CVeldtDlg::CVeldtDlg(QWidget* parent) : QWidget(parent) {}

CVeldtDlg::~CVeldtDlg() = default;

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
    m_bEnded = true;
    m_nEndCode = code;
    if (m_pModalLoop != nullptr) m_pModalLoop->quit();
}

bool CVeldtDlg::OnInitDialog() {
    // The uninstall verb ends the program before anything else is set up.
    if (ApplyTaskbarShortcut()) return true;
    setWindowTitle(QStringLiteral("TavroHelper"));
    resize(300, 200);
    return true;
}

bool CVeldtDlg::IsUninstallCommand() {
    return IsUninstallVerb(platform::CommandLineArguments());
}

bool CVeldtDlg::ApplyTaskbarShortcut() {
    if (IsUninstallCommand()) {
        RemoveLauncherEntry(InstalledLauncherEntryPath());
        close();
        return true;
    }
    InstallLauncherEntry(ShippedLauncherEntryPath(), platform::ExecutablePath(),
                         InstalledLauncherEntryPath());
    return false;
}

void CVeldtDlg::keyPressEvent(QKeyEvent* event) {
    // The keys a dialog answers: Enter accepts, Escape cancels, both end the run.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EndDialog(IdOk);
            return;
        case Qt::Key_Escape:
            EndDialog(IdCancel);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void CVeldtDlg::closeEvent(QCloseEvent* event) {
    EndDialog(IdCancel);
    event->accept();
}
