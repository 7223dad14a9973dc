// SPDX-License-Identifier: MIT
#include "desktop/calendar_actions.h"

#include <system_error>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>

#include "calendar/calendar_module.h"
#include "desktop/calendar_module_loader.h"
#include "desktop/front_window.h"

namespace {
// Carries a reminder export or import from a tray entry to a message box. The entry opens a file
// dialog, the chosen file goes to a worker thread that calls the calendar module, and the outcome
// is queued back to this object's thread for reporting. m_worker doubles as the busy flag: it
// stays joinable from the start until Finish joins it, and both entries are disabled in between.
// The public export and import calls enter after the dialog and share the rest of the path.
const QString kFilter = QStringLiteral("iCalendar (*.ics)");

// Why items were skipped, in the interface language where the reason is one we know.
QString ReasonText(const std::string& reason) {
    // Matched by the exact text, so these strings must stay the same as the reasons found in the
    // outcome. An unmatched reason is shown untranslated.
    if (reason == "cancelled") return CalendarActions::tr("已取消");
    if (reason == "without a summary") return CalendarActions::tr("没有标题");
    if (reason == "outside the years 1901 to 2038") return CalendarActions::tr("时间超出 1901 至 2038 年");
    return QString::fromStdString(reason);
}

QString SkippedText(const CalendarOutcome& outcome) {
    QStringList reasons;
    for (const auto& [reason, count] : outcome.skippedBecause) {
        reasons << CalendarActions::tr("%1 项%2").arg(count).arg(ReasonText(reason));
    }
    // tr fills %n with the total and arg fills %1 with the joined reasons: two cancelled items and
    // one without a summary give "跳过 3 项：2 项已取消，1 项没有标题。" when the total is 3.
    return CalendarActions::tr("跳过 %n 项：%1。", nullptr, outcome.skipped)
        .arg(reasons.join(CalendarActions::tr("，")));
}

QString StartFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The standard location can name a folder that does not exist, hence the fall back to the home
    // folder.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
}  // namespace

CalendarActions::CalendarActions(std::string store, std::function<void()> imported, QObject* parent)
    : QObject(parent),
      m_store(std::move(store)),
      m_imported(std::move(imported)),
      m_export(tr("导出提醒…")),
      m_import(tr("导入提醒…")) {
    m_export.setObjectName(QStringLiteral("trayExportReminders"));
    m_import.setObjectName(QStringLiteral("trayImportReminders"));
    connect(&m_export, &QAction::triggered, this, [this] { AskForFile(Transfer::Export); });
    connect(&m_import, &QAction::triggered, this, [this] { AskForFile(Transfer::Import); });
}

CalendarActions::~CalendarActions() {
    // Must come first: the worker uses this object to queue its result, and destroying a joinable
    // std::thread ends the program.
    if (m_worker.joinable()) m_worker.join();
    // The dialog has no parent to delete it. If it has already closed and deleted itself, the
    // QPointer is null and the delete does nothing.
    delete m_dialog.data();
}

void CalendarActions::ExportTo(const QString& file) { Start(Transfer::Export, file); }

void CalendarActions::ImportFrom(const QString& file) { Start(Transfer::Import, file); }

void CalendarActions::AskForFile(Transfer transfer) {
    // One dialog at a time: a second click brings back the one already open.
    if (m_dialog) {
        BringToFront(m_dialog);
        return;
    }
    const bool saving = transfer == Transfer::Export;
    const QString title = saving ? tr("导出提醒") : tr("导入提醒");
    auto* dialog = new QFileDialog(nullptr, title, m_folder.isEmpty() ? StartFolder() : m_folder, kFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("calendarFileDialog"));
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving) {
        dialog->setDefaultSuffix(QStringLiteral("ics"));
        dialog->selectFile(QStringLiteral("tavro.ics"));
    }
    connect(dialog, &QFileDialog::fileSelected, this, [this, transfer](const QString& file) {
        m_folder = QFileInfo(file).absolutePath();
        Start(transfer, file);
    });
    // The QPointer turns null when the closed dialog is deleted, which lets the next click open a
    // new one. Until then either entry raises this dialog, even if it was opened for the other
    // direction.
    m_dialog = dialog;
    // Not modal: the helper's reminders keep coming while the user looks for a file.
    BringToFront(dialog);
}

void CalendarActions::Start(Transfer transfer, const QString& file) {
    // Still joinable when the work is done but Finish has not run yet. A call arriving in that
    // time is dropped without a `finished` signal.
    if (m_worker.joinable()) return;  // the entries are off until the running one ends
    SetBusy(true);
    const std::string store = m_store;
    const std::string path = QFile::encodeName(file).toStdString();
    try {
        m_worker = std::thread([this, transfer, file, store, path] {
            CalendarOutcome outcome;
            // A loading failure writes its cause into outcome.message. On success the whole
            // outcome is replaced by the one the module returns.
            if (const CalendarModuleCalls* calls = CalendarModule(outcome.message)) {
                outcome = transfer == Transfer::Export ? calls->exportToFile(store, path)
                                                       : calls->importFromFile(store, path);
            } else {
                outcome.status = CalendarStatus::Unavailable;
            }
            // Queued because Finish touches widgets, which belong to the interface thread, and
            // joins this worker, which a thread cannot do to itself.
            QMetaObject::invokeMethod(
                this, [this, transfer, file, outcome] { Finish(transfer, file, outcome); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error& error) {
        // The thread could not be started, so m_worker is still not joinable. Finish is called
        // directly, skips the join and enables the entries again.
        CalendarOutcome outcome;
        outcome.status = CalendarStatus::StoreFailed;
        outcome.message = error.what();
        Finish(transfer, file, outcome);
    }
}

void CalendarActions::Finish(Transfer transfer, const QString& file, const CalendarOutcome& outcome) {
    // The wait is short, as queuing this call was the worker's last step. The join also clears the
    // joinable state that makes Start refuse new work.
    if (m_worker.joinable()) m_worker.join();
    SetBusy(false);

    const bool exporting = transfer == Transfer::Export;
    const QString cause = QString::fromStdString(outcome.message);
    QString text;
    if (!outcome.ok()) {
        text = exporting ? tr("导出失败：%1").arg(cause) : tr("导入失败，没有导入任何提醒：%1").arg(cause);
    } else if (exporting) {
        text = tr("已导出 %n 条提醒到 %1。", nullptr, outcome.exported).arg(QDir::toNativeSeparators(file));
        const int unwritable = static_cast<int>(outcome.warnings.size());
        if (unwritable > 0)
            text += QLatin1Char(' ') + tr("%n 条提醒的文字含有无法写入的字符，已换成 U+FFFD。", nullptr, unwritable);
    } else {
        // The total is the sum of the three parts: 2 added, 1 updated and 4 unchanged are reported
        // as 7 imported.
        text = tr("已导入 %n 条提醒：新增 %1 条，更新 %2 条，未变 %3 条。", nullptr,
                  outcome.added + outcome.updated + outcome.unchanged)
                   .arg(outcome.added)
                   .arg(outcome.updated)
                   .arg(outcome.unchanged);
        text += QLatin1Char(' ') + tr("其中 %1 条会弹出提醒，%2 条只列出，%3 条已完成。")
                                       .arg(outcome.popUp)
                                       .arg(outcome.listedOnly)
                                       .arg(outcome.finished);
        if (outcome.skipped > 0) text += QLatin1Char(' ') + SkippedText(outcome);
    }
    // The scheduler would see the new reminders at its next pass; this is its early call.
    if (!exporting && outcome.ok() && m_imported) m_imported();

    auto* box = new QMessageBox(outcome.ok() ? QMessageBox::Information : QMessageBox::Warning,
                                exporting ? tr("导出提醒") : tr("导入提醒"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("calendarReport"));
    box->setTextFormat(Qt::PlainText);  // file names and causes are never markup
    BringToFront(box);
    emit finished(outcome.ok(), text);
}

void CalendarActions::SetBusy(bool busy) {
    m_export.setEnabled(!busy);
    m_import.setEnabled(!busy);
}
