// SPDX-License-Identifier: MIT
// The tray's "导出提醒…" (Export reminders…) and "导入提醒…" (Import reminders…): a file dialog,
// then the same export or import as the command line's, run beside the interface (an import
// may wait for a busy store) and answered in a message box.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QString>

class QFileDialog;
struct CalendarOutcome;

class CalendarActions : public QObject {
    Q_OBJECT

public:
    // `store` is the reminder store's path; `imported` runs after an import went in.
    CalendarActions(std::string store, std::function<void()> imported, QObject* parent = nullptr);
    // Waits for a transfer under way: it holds the store.
    ~CalendarActions() override;

    QAction* ExportAction() { return &m_export; }
    QAction* ImportAction() { return &m_import; }

    // What the dialogs do with the file the user chose.
    void ExportTo(const QString& file);
    void ImportFrom(const QString& file);

signals:
    // The outcome as the message box shows it.
    void finished(bool ok, const QString& text);

private:
    enum class Transfer { Export, Import };

    void AskForFile(Transfer transfer);
    void Start(Transfer transfer, const QString& file);
    void Finish(Transfer transfer, const QString& file, const CalendarOutcome& outcome);
    void SetBusy(bool busy);

    std::string m_store;
    std::function<void()> m_imported;
    QAction m_export;
    QAction m_import;
    QPointer<QFileDialog> m_dialog;
    QString m_folder;  // where the last file was chosen
    std::thread m_worker;
};
