// SPDX-License-Identifier: MIT
#include "reminders/about_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "access/control_text.h"
#include "data/data_paths.h"
#include "desktop/front_window.h"
#include "env/module_paths.h"
#include "reminders/user_settings.h"

namespace {
// The installed manual pages beside the program's own tree (<prefix>/share/man/man1);
// empty in a build tree, where they are only in the sources.
QString ManualFolder() {
    const QString folder =
        QDir::cleanPath(QString::fromStdString(GetModuleDir()) + QStringLiteral("../share/man/man1"));
    return QFileInfo::exists(folder + QStringLiteral("/TavroHelper.1")) ? folder : QString();
}

QString Paragraph(const QString& title, const QString& body) {
    return QStringLiteral("<p><b>%1</b><br>%2</p>")
        .arg(title.toHtmlEscaped(), body.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}
}  // namespace

AboutWindow::AboutWindow(const WaysBack& ways, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(tr("关于 TavroHelper"));
    auto* layout = new QVBoxLayout(this);

    const QString manuals = ManualFolder();
    const QString data = QFileInfo(QString::fromStdString(GetNoticeDbPath())).absolutePath();
    QString html = QStringLiteral("<h3>TavroHelper %1</h3>").arg(QStringLiteral(TAVRO_VERSION));
    html += QStringLiteral("<p>%1</p>").arg(tr("浮在桌面上的云朵：网页搜索、定时提醒和秒表。").toHtmlEscaped());
    html += Paragraph(tr("云朵隐藏以后"), WaysBackText(ways));
    html +=
        Paragraph(tr("说明书"), manuals.isEmpty() ? tr("man TavroHelper、man tavro、man lapsa")
                                                  : tr("man TavroHelper、man tavro、man lapsa（在 %1）").arg(manuals));
    html += Paragraph(tr("提醒和设置存放在"), tr("提醒：%1\n设置：%2").arg(data, UserSettingsPath()));
    m_text = new QLabel(html, this);
    m_text->setObjectName(QStringLiteral("aboutText"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_text);
    setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 60);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    DescribeDialogButtons(*buttons, tr("关闭这个窗口"), QString());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void OpenAboutWindow(const WaysBack& ways) {
    static QPointer<AboutWindow> open;
    if (!open) {
        open = new AboutWindow(ways);
        QObject::connect(open, &QDialog::finished, open, &QObject::deleteLater);
    }
    BringToFront(open);
}
