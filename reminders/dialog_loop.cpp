#include "reminders/dialog_loop.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

void RunUntilClosed(QDialog& dialog) {
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QDialog> guard(&dialog);
    dialog.show();
    if (guard && dialog.isVisible()) loop.exec();
}
