// SPDX-License-Identifier: MIT
#include "reminders/dlg_notice.h"

#include <iterator>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>

#include "access/control_text.h"
#include "data/notice.h"
#include "reminders/stored_text.h"
#include "reminders/dialog_template.h"
#include "data/interval_table.h"
#include "data/notice_time.h"
#include "reminders/notice_reply.h"
#include "reminders/reminder_messages.h"
#include "reminders/process_objects.h"

namespace {
QDate ToQDate(const LocalDateTime& local) { return QDate(local.year, local.month, local.day); }
}  // namespace

CDlgNotice::CDlgNotice(NoticeLockMode lockMode, QWidget* parent) : QDialog(parent), m_lockMode(lockMode) {
    g_bStayVisible = 1;
    if (m_lockMode == NoticeLockMode::Hold) g_lockNotice.Lock();
    BuildTemplate();
}

CDlgNotice::~CDlgNotice() {
    // In the other mode the hold belongs to the scheduler pass, and unlocking here would release a
    // lock this dialog never took.
    if (m_lockMode == NoticeLockMode::Hold) g_lockNotice.Unlock();
    g_bStayVisible = 0;
}

void CDlgNotice::BuildTemplate() {
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(301, 223));

    auto place = [&](QWidget* control, const char* name, QRect rect) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(rect);
    };

    // Created in the template's order; Tab runs top to bottom (below).
    m_btnFinish = new QPushButton(tr("完成任务"), this);
    place(m_btnFinish, "m_btnFinish", du.Rect(29, 181, 50, 35));
    m_btnFinish->setDefault(true);
    m_btnContinue = new QPushButton(tr("继续执行"), this);
    place(m_btnContinue, "m_btnContinue", du.Rect(244, 182, 50, 34));

    m_editContent = new QPlainTextEdit(this);
    place(m_editContent, "m_strContent", du.Rect(7, 7, 287, 109));
    m_editContent->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editContent->setTabChangesFocus(true);
    m_editContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_btnSubmit = new QPushButton(tr("提交"), this);
    place(m_btnSubmit, "m_btnSubmit", du.Rect(133, 181, 50, 35));

    m_cbInterval = new QComboBox(this);
    place(m_cbInterval, "m_cbInterval", du.Rect(102, 152, 63, 30));
    m_cbInterval->resize(m_cbInterval->width(), m_cbInterval->sizeHint().height());

    const QDate earliest = ToQDate(EarliestPickableDate());
    const QDate latest = ToQDate(LatestPickableDate());
    m_dtDate = new QDateEdit(this);
    place(m_dtDate, "m_dtDate", du.Rect(102, 131, 64, 15));
    m_dtDate->setDisplayFormat(QStringLiteral("yyyy/M/d"));
    m_dtDate->setCalendarPopup(true);
    m_dtDate->setDateRange(earliest, latest);
    m_dtTime = new QTimeEdit(this);
    place(m_dtTime, "m_dtTime", du.Rect(191, 131, 63, 15));
    m_dtTime->setDisplayFormat(QStringLiteral("H:mm:ss"));

    auto* startLabel = new QLabel(tr("开始提醒时间"), this);
    place(startLabel, "labelStartTime", du.Rect(40, 132, 52, 13));
    auto* intervalLabel = new QLabel(tr("提醒频率"), this);
    place(intervalLabel, "labelInterval", du.Rect(40, 155, 33, 8));

    startLabel->setBuddy(m_dtDate);
    intervalLabel->setBuddy(m_cbInterval);
    DescribeControl(*m_btnFinish, tr("完成任务"), tr("结束这条提醒"));
    DescribeControl(*m_btnContinue, tr("继续执行"), tr("按所选频率或所选时间再次提醒"));
    DescribeControl(*m_btnSubmit, tr("提交"), tr("保存这条新提醒"));
    DescribeControl(*m_editContent, tr("提醒内容"), tr("要提醒的事情"));
    DescribeControl(*m_dtDate, tr("开始提醒日期"), tr("第一次提醒的日期"));
    DescribeControl(*m_dtTime, tr("开始提醒时间"), tr("第一次提醒的时刻"));
    DescribeControl(*m_cbInterval, tr("提醒频率"), tr("每隔多久再提醒一次"));

    // Tab from the text down through the time and the interval to the buttons, left to right.
    QWidget* const order[] = {m_editContent, m_dtDate, m_dtTime, m_cbInterval, m_btnFinish, m_btnSubmit, m_btnContinue};
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    connect(m_btnSubmit, &QPushButton::clicked, this, &CDlgNotice::OnSubmit);
    connect(m_btnContinue, &QPushButton::clicked, this, &CDlgNotice::OnContinue);
    connect(m_btnFinish, &QPushButton::clicked, this, &CDlgNotice::OnFinish);
}

// The set-up waits for the first show because callers fill in the state, text, interval and time
// after construction; the constructor would see just the defaults.
void CDlgNotice::setVisible(bool visible) {
    if (visible && !m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CDlgNotice::OnInitDialog() {
    UpdateData(false);
    m_nInitialTime = m_nNoticeTime;
    if (m_nNoticeTime == 0) m_nNoticeTime = NowSeconds32();

    m_shownTime = m_nNoticeTime;
    m_shownPickers = SplitLocalTime(m_nNoticeTime);
    m_dtDate->setDate(ToQDate(m_shownPickers));
    m_dtTime->setTime(QTime(m_shownPickers.hour, m_shownPickers.minute, m_shownPickers.second));

    for (int index = 0; index < kIntervalCount; ++index) {
        m_cbInterval->insertItem(index, QCoreApplication::translate(kIntervalTextContext, IntervalText(index)));
    }

    const bool isNew = m_nState == 0;
    m_bNew = isNew;
    if (isNew) {
        m_cbInterval->setCurrentIndex(0);
    } else {
        m_editContent->setPlainText(FromStoredText(m_sContent));
        SelectIntervalFor(m_nInterval);
    }
    m_btnFinish->setVisible(!isNew);
    m_btnContinue->setVisible(!isNew);
    m_btnSubmit->setVisible(isNew);
    m_btnSubmit->setDefault(isNew);
    m_btnFinish->setDefault(!isNew);
    // The keyboard starts on the first control of the Tab order that is shown: the text box
    // of a new reminder, "完成任务" (Done) on an existing one (Enter finishes, Escape carries on).
    (isNew ? static_cast<QWidget*>(m_editContent) : m_btnFinish)->setFocus(Qt::ActiveWindowFocusReason);
}

// True copies the edit into m_strContent, false copies m_strContent into the edit. Code that reads
// m_strContent has to call this with true first, or it sees old text.
void CDlgNotice::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strContent = m_editContent->toPlainText();
    } else {
        m_editContent->setPlainText(m_strContent);
    }
}

LocalDateTime CDlgNotice::PickedTime() const {
    const QDate date = m_dtDate->date();
    const QTime time = m_dtTime->time();
    LocalDateTime picked;
    picked.year = date.year();
    picked.month = date.month();
    picked.day = date.day();
    picked.hour = time.hour();
    picked.minute = time.minute();
    picked.second = time.second();
    return picked;
}

bool CDlgNotice::PickersUntouched() const { return PickedTime() == m_shownPickers; }

void CDlgNotice::ComposeNoticeTime() {
    // Untouched pickers stand for the very moment they were set from: in the hour that the
    // autumn clock change repeats, the local time they show names two moments.
    m_nNoticeTime = PickersUntouched() ? m_shownTime : ComposeLocalTime(PickedTime());
}

int32_t CDlgNotice::IntervalFromCombo() const { return IntervalFromIndex(m_cbInterval->currentIndex()); }

void CDlgNotice::SelectIntervalFor(int32_t interval) { m_cbInterval->setCurrentIndex(IndexForInterval(interval)); }

void CDlgNotice::OnSubmit() {
    UpdateData(true);
    if (m_strContent.isEmpty()) {
        ShowReminderMessage(this, tr("数据为空"));
        return;
    }
    ComposeNoticeTime();

    sNotice notice;
    notice.isOver = 0;
    notice.noticeContent = ToStoredText(m_strContent);
    const int32_t interval = IntervalFromCombo();
    notice.noticeInterval = interval;
    notice.noticeTime = AddSeconds32(m_nNoticeTime, interval);

    bool stored = false;
    {
        CLockScope scope(&g_lockNotice);
        stored = g_noticeStore.Insert(notice, WritePath::Dialog);
    }
    // A reminder that was not stored must not look stored: the text stays for another try.
    if (!stored) {
        ShowStoreRefused(this);
        return;
    }
    QDialog::done(QDialog::Accepted);
}

void CDlgNotice::OnContinue() {
    ComposeNoticeTime();
    UpdateData(true);
    m_sContent = ToStoredText(m_strContent);
    const int32_t interval = IntervalFromCombo();
    // Pickers still showing the time they were given: the next turn counts from now.
    if (PickersUntouched()) m_nNoticeTime = AddSeconds32(NowSeconds32(), interval);
    m_nState = StateOf(NoticeReply::Continue);
    m_nInterval = interval;
    QDialog::done(QDialog::Rejected);
}

void CDlgNotice::OnFinish() {
    ComposeNoticeTime();
    m_nState = StateOf(NoticeReply::Finish);
    QDialog::done(QDialog::Accepted);
}

void CDlgNotice::ContinueUntil(int32_t dueTime) {
    UpdateData(true);
    m_sContent = ToStoredText(m_strContent);
    m_nInterval = IntervalFromCombo();
    m_nNoticeTime = dueTime;
    m_nState = StateOf(NoticeReply::Continue);
    QDialog::done(QDialog::Rejected);
}

// Goes to done() directly, because reject() would answer "继续执行" and change m_nState. A dialog that
// is not visible is left alone, so finished() is not emitted a second time.
void CDlgNotice::Discard() {
    if (isVisible()) QDialog::done(QDialog::Rejected);
}

// Dismissing the dialog postpones the reminder instead of ending it. The base reject() is not
// needed, as OnContinue closes the dialog through done().
void CDlgNotice::reject() { OnContinue(); }

// Enter on the numeric keypad carries KeypadModifier, so both forms are accepted. Enter with
// another modifier, and the other keys, go to QDialog, which turns Escape into reject().
void CDlgNotice::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // A new reminder is submitted, checks included: finishing it would drop the text.
            if (m_bNew)
                OnSubmit();
            else
                OnFinish();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
