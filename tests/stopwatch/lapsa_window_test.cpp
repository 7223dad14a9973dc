// SPDX-License-Identifier: MIT
// The stopwatch window on the offscreen platform, driven by an injected tick.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdint>

#include "stopwatch/about_dlg.h"
#include "stopwatch/digits_layout.h"
#include "stopwatch/digits_painter.h"
#include "stopwatch/glyph_cells.h"
#include "stopwatch/lapsa_dlg.h"
#include "stopwatch/lapsa_fonts.h"
#include "stopwatch/time_text.h"
#include "tests/support/window_steps.h"

namespace {

// Date, time, a dash, four digits and a tab. The pattern has no capture group of its own, so the
// message stays group 1 in LogLines.
const QString kStamp = QStringLiteral(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}-\d{4}\t)");

// Ends the menu or dialog a step waited for in vain, so the test fails instead of hanging.
void CloseWhatWaits() {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// The limits leave out the pale edges of smoothed glyphs: full red (255, 0, 0) counts, while red
// blended halfway into white (255, 128, 128) does not.
bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120; }

}  // namespace

class LapsaWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // Saved before the folder changes, so that cleanup can go back. The log is looked up as a
        // relative "time.txt", and a file left by the previous test would mix into the next one's
        // lines.
        m_previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QFile::remove(QStringLiteral("time.txt"));
    }
    void cleanup() { QDir::setCurrent(m_previousDir); }

    void standsAtTheTopLeftAsATopmostWindowWithItsButton() {
        ClapsaDlg dlg(Tick());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        QCOMPARE(dlg.windowTitle(), QStringLiteral("lapsa"));
        // Outer size and place, frame included (the offscreen platform fakes a thin one).
        QTRY_COMPARE_WITH_TIMEOUT(dlg.frameGeometry(), QRect(0, 0, 555, 220), 2000);
        QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(dlg.windowType(), Qt::Window);  // a taskbar entry, unlike a tool window
        QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!dlg.windowIcon().isNull());

        auto* reset = dlg.findChild<QPushButton*>(QStringLiteral("m_btnReset"));
        QVERIFY(reset);
        QCOMPARE(reset->text(), QStringLiteral("重置"));
        QCOMPARE(reset->geometry(), QRect(177, 105, 200, 80));
        QVERIFY(reset->hasFocus());
    }

    void resetLogsTheLapAcrossATickWrap() {
        // 1000 ticks before the 32-bit counter wraps, so the 499 below makes a lap of 1000 + 499 =
        // 1499 ms.
        m_tick = 0xFFFF'FC18u;
        ClapsaDlg dlg(Tick());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* reset = dlg.findChild<QPushButton*>(QStringLiteral("m_btnReset"));
        QVERIFY(reset);

        m_tick = 499;  // 1.499 s after the start, across the wrap
        QTest::mouseClick(reset, Qt::LeftButton);
        m_tick += 59'999;
        // Space presses a push button from the keyboard. The second lap counts from the first
        // reset, and its 59,999 ms are cut to 00:00:59, not rounded up to a minute.
        QTest::keyClick(reset, Qt::Key_Space);

        QCOMPARE(LogLines(),
                 QStringList({QStringLiteral("last time is 00:00:01 "), QStringLiteral("last time is 00:00:59 ")}));
    }

    // The running time stands 25 pixels below the outer top edge, fully visible above
    // the button, and is what the painter draws for the lap so far, 100 hours included.
    void drawsTheRunningTimeAtItsPlace() {
        m_tick = 1000;
        ClapsaDlg dlg(Tick());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTRY_COMPARE_WITH_TIMEOUT(dlg.frameGeometry().size(), QSize(555, 220), 2000);
        const int frameTop = dlg.geometry().top() - dlg.frameGeometry().top();
        QVERIFY(frameTop >= 0 && frameTop < 25);
        // The frame's height is taken off because the 25 pixels count from the outer edge. With
        // frameTop below 25, cellTop is at least 1, so the row above it, read further down,
        // exists.
        const int cellTop = 25 - frameTop;  // client coordinates

        int paints = 0;
        PaintCounter counter(&paints);
        dlg.installEventFilter(&counter);
        // 100 hours are 360,000,000 ms; the other 5 show up as the "005" of the expected text.
        m_tick += 360'000'005;
        QTRY_VERIFY_WITH_TIMEOUT(paints > 0, 2000);  // the display timer asks for a repaint

        // grab() renders the dialog anew, so the picture shows the tick set above, whichever
        // repaint ended the wait.
        const QImage shot = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The extremes start inside out: if no red pixel is found, bottom stays -1 and the check
        // after the loop fails.
        int top = shot.height(), bottom = -1, right = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (IsRed(shot.pixel(x, y))) {
                    top = std::min(top, y), bottom = std::max(bottom, y), right = std::max(right, x);
                }
        QVERIFY(bottom >= 0);
        QVERIFY(top > cellTop);
        QVERIFY(bottom < 105);  // above the button
        // A red pixel in the last column would mean that the text is cut off at the right.
        QVERIFY(right < dlg.width() - 1);
        QCOMPARE(shot.pixel(0, cellTop), qRgb(255, 255, 255));  // the first white cell
        // White at cellTop but not one row higher pins the cell's upper edge to exactly that row.
        QVERIFY(shot.pixel(0, cellTop - 1) != qRgb(255, 255, 255));

        QImage expected(shot.size(), QImage::Format_RGB32);
        expected.fill(dlg.palette().color(QPalette::Window));
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&expected);
            lapsa::CDigitsPainter digits;
            digits.Paint(painter, QPoint(0, cellTop), QStringLiteral("100:00:00 005"), dlg.width());
        }
        // The band stops at row 105, where the button begins, since the expected picture holds no
        // button.
        const QRect band(0, 0, shot.width(), 105);
        QCOMPARE(shot.copy(band), expected.copy(band));
    }

    // A tick repaints the glyphs that changed and nothing else, the button least of all,
    // and what the screen then shows is what painting the whole time shows.
    void ticksRepaintOnlyTheGlyphsThatChanged() {
        m_tick = 0;
        ClapsaDlg dlg(Tick());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTRY_COMPARE_WITH_TIMEOUT(dlg.frameGeometry().size(), QSize(555, 220), 2000);
        auto* reset = dlg.findChild<QPushButton*>(QStringLiteral("m_btnReset"));
        QVERIFY(reset);
        QTest::qWait(200);

        QRegion painted;
        int buttonPaints = 0;
        RegionRecorder dialogPaints(&painted);
        PaintCounter buttonCounter(&buttonPaints);
        dlg.installEventFilter(&dialogPaints);
        reset->installEventFilter(&buttonCounter);
        const QRect cells = lapsa::CDigitsPainter().CellsRect(QPoint(), dlg.ShownTime(), dlg.width());
        // 00:00:00 000 to 00:00:00 050 to 00:00:01 100: the tenths and hundredths, then the
        // seconds too.
        for (const uint32_t at : {50u, 1100u}) {
            const QString before = dlg.ShownTime();
            painted = QRegion();
            m_tick = at;
            QTRY_VERIFY_WITH_TIMEOUT(dlg.ShownTime() != before, 2000);
            QTRY_VERIFY_WITH_TIMEOUT(!painted.isEmpty(), 2000);
            QVERIFY2(painted.boundingRect().width() < cells.width() / 2, qPrintable(dlg.ShownTime()));
        }
        QCOMPARE(buttonPaints, 0);

        // A longer text takes the whole band, and the shorter one after it leaves nothing.
        for (const uint32_t at : {360'000'050u, 360'000'100u, 0u, 50u}) {
            m_tick = at;
            QTRY_COMPARE_WITH_TIMEOUT(dlg.ShownTime(), QString::fromStdString(lapsa::DisplayText(at)), 2000);
            QTest::qWait(120);
            const QImage screen = dlg.screen()->grabWindow(dlg.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(screen, whole);
        }
    }

    // The cells give the pixels that drawing each glyph as text gives, at the sizes the
    // window uses at 1x and 2x; below those the engine's glyph cache draws, and so does
    // the painter.
    void cellsBlitWhatTheTextWouldDraw() {
        for (const qreal ratio : {1.0, 2.0}) {
            for (const int size : {90, 70}) {
                QVERIFY2(lapsa::GlyphCells(lapsa::DigitsFont(size), ratio).exact(),
                         qPrintable(QStringLiteral("%1 px at %2x").arg(size).arg(ratio)));
            }
        }
        QVERIFY(!lapsa::GlyphCells(lapsa::DigitsFont(90), 1.5).exact());
        for (const qreal ratio : {1.0, 2.0}) {
            lapsa::CDigitsPainter digits;
            const QString text = QStringLiteral("12:34:56 789");
            QImage cells(QSize(700, 120) * ratio, QImage::Format_RGB32);
            cells.setDevicePixelRatio(ratio);
            cells.fill(Qt::gray);
            QImage drawn = cells.copy();
            drawn.setDevicePixelRatio(ratio);
            {
                QPainter painter(&cells);
                digits.Paint(painter, QPoint(0, 5), text, 700);
            }
            {
                // The painter's own fallback: the glyphs drawn as text at the cells' places.
                QPainter painter(&drawn);
                painter.fillRect(digits.CellsRect(QPoint(0, 5), text, 700), Qt::white);
                painter.setFont(lapsa::DigitsFont(lapsa::kDigitsPixelSize));
                painter.setPen(QColor(lapsa::kDigitsColour));
                const QFontMetrics metrics(lapsa::DigitsFont(lapsa::kDigitsPixelSize));
                int cell = 0;
                for (char d = '0'; d <= '9'; ++d) cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(d)));
                int x = 0;
                for (const QChar c : text) {
                    // Every digit stands where a '0' would.
                    const int advance = metrics.horizontalAdvance(c.isDigit() ? QLatin1Char('0') : c);
                    const int width = c.isDigit() ? cell : advance;
                    painter.drawText(QPoint(x + (width - advance) / 2, 5 + Baseline(metrics)), QString(c));
                    x += width;
                }
            }
            QVERIFY2(cells == drawn, qPrintable(QStringLiteral("at %1x").arg(ratio)));
        }
    }

    void contextMenuOffersTheAboutBox() {
        ClapsaDlg dlg(Tick());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        QString menuText, version, note, ok;
        // Both steps are set up before the event is sent: the menu or the dialog may keep
        // sendEvent from returning until it is closed.
        WhenShown([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                  [&](QWidget* menu) {
                      const auto actions = menu->actions();
                      if (!actions.isEmpty()) menuText = actions.first()->text();
                      QTest::keyClick(menu, Qt::Key_A);  // the item's mnemonic
                  },
                  CloseWhatWaits);
        WhenShown([] { return qobject_cast<CAboutDlg*>(QApplication::activeModalWidget()); },
                  [&](QWidget* about) {
                      version = about->findChild<QLabel*>(QStringLiteral("m_staticVersion"))->text();
                      note = about->findChild<QLabel*>(QStringLiteral("m_staticNote"))->text();
                      auto* button = about->findChild<QPushButton*>(QStringLiteral("m_btnOk"));
                      // Read before the click, which ends the dialog.
                      ok = button->text();
                      QTest::mouseClick(button, Qt::LeftButton);
                  },
                  CloseWhatWaits);
        // The point (40, 150) lies below the digits and left of the button, which starts at x =
        // 177, so it falls on the dialog itself.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 150), dlg.mapToGlobal(QPoint(40, 150)));
        QApplication::sendEvent(&dlg, &event);

        // ok is the last of the four strings to be filled, so once it matches, the others are
        // ready to compare.
        QTRY_COMPARE_WITH_TIMEOUT(ok, QStringLiteral("确定"), 6000);
        QCOMPARE(menuText, QStringLiteral("关于 lapsa(&A)..."));
        QCOMPARE(version, QStringLiteral("lapsa 1.0 版"));
        QVERIFY(!note.isEmpty());
    }

private:
    class PaintCounter : public QObject {
    public:
        explicit PaintCounter(int* count) : m_count(count) {}
        // Returning false passes the event on, so the dialog still paints itself while being
        // counted.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++*m_count;
            return false;
        }

    private:
        int* m_count;
    };

    // Every region the widget is asked to paint, joined.
    class RegionRecorder : public QObject {
    public:
        explicit RegionRecorder(QRegion* region) : m_region(region) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *m_region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }

    private:
        QRegion* m_region;
    };

    // The em box split between ascent and descent as the font splits its line.
    static int Baseline(const QFontMetrics& metrics) {
        const int line = std::max(1, metrics.ascent() + metrics.descent());
        return (lapsa::kDigitsPixelSize * metrics.ascent() + line / 2) / line;
    }

    lapsa::TickSource Tick() {
        // Captures the test object, not the value, so a change to m_tick reaches a dialog that is
        // already open.
        return [this] { return m_tick; };
    }

    // The messages of "time.txt", each line checked for its stamp and its CR LF.
    QStringList LogLines() {
        // Opened without QIODevice::Text, which would turn CR LF into a plain LF and hide a
        // missing CR.
        QFile file(QStringLiteral("time.txt"));
        if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no time.txt>")};
        const QString content = QString::fromUtf8(file.readAll());
        // Splitting at LF leaves the CR at the end of each line; it is matched outside the group,
        // so the captured message keeps its trailing space but no CR.
        const QRegularExpression line(QStringLiteral("^") + kStamp + QStringLiteral("(.*)\r$"));
        QStringList messages;
        const QStringList lines = content.split(QLatin1Char('\n'));
        for (const QString& text : lines) {
            // The LF that ends the last line leaves one empty piece after the split.
            if (text.isEmpty()) continue;
            const QRegularExpressionMatch match = line.match(text);
            messages << (match.hasMatch() ? match.captured(1) : QStringLiteral("<bad line> ") + text);
        }
        // Also reports an empty file, which has no final LF either.
        if (!content.endsWith(QLatin1Char('\n'))) messages << QStringLiteral("<unterminated>");
        return messages;
    }

    QTemporaryDir m_dir;
    QString m_previousDir;
    uint32_t m_tick = 0;
};

QTEST_MAIN(LapsaWindowTest)
#include "lapsa_window_test.moc"
