// SPDX-License-Identifier: MIT
#include "render/picture_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "render/skin_image.h"

namespace {

// A panel whose own painting differs at every pixel, so a test can tell where a
// button shows it.
class PatternPanel : public QWidget {
public:
    // Large enough for the button at (20, 10) and the second position at (80, 60) that one test
    // uses, both 40 by 30.
    PatternPanel() { resize(160, 120); }
    // 3 and 5 are odd, so within 160 by 120 no two columns share a red value and no two rows a
    // green one. At(23, 14), for example, is (69, 70, 90).
    static QRgb At(int x, int y) { return qRgb((x * 3) % 256, (y * 5) % 256, 90); }
    // Runs at the start of each paint, before the pattern is drawn; left empty it does nothing.
    std::function<void()> alsoOnPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        if (alsoOnPaint) alsoOnPaint();
        QImage pattern(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) pattern.setPixel(x, y, At(x, y));
        QPainter(this).drawImage(0, 0, pattern);
    }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a paint and 0 for anything else, and returning false lets the
        // widget go on to handle the event.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The value goes into the pixels as it is, so a caller passing alpha below 255 must give channels
// already multiplied by it.
QImage Solid(int w, int h, QRgb premultiplied) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(premultiplied);
    return image;
}

// sendEvent() delivers at once, so the widget has handled the event when this returns. The held
// buttons include the pressed one on a press but not on a release, as Qt reports them.
void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void Leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

// Sends no move beforehand, so a test that wants a hovered click has to send MouseMove itself.
void Click(QWidget& widget) {
    Send(widget, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    Send(widget, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
}

// grab() makes the widget paint, which a PaintCounter would count, so the tests that count paints
// read GetCurrentImage() instead.
QRgb Shown(QWidget& widget, QPoint at = QPoint(0, 0)) { return widget.grab().toImage().pixel(at); }

}  // namespace

class PictureButtonTest : public QObject {
    Q_OBJECT

private:
    PatternPanel* panel_ = nullptr;
    CPictureButton* button_ = nullptr;

private slots:
    void init() {
        panel_ = new PatternPanel;
        button_ = new CPictureButton("text", panel_);
        // Pixel (x, y) of the button lies over pixel (20 + x, 10 + y) of the panel; the background
        // checks rely on this offset.
        button_->setGeometry(20, 10, 40, 30);
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel_));
    }
    void cleanup() {
        // The panel is the button's Qt parent, so this deletes the button too, and init() makes
        // both anew.
        delete panel_;
        panel_ = nullptr;
    }

    // (hover, checked) stored at 2 * hover + checked and shown in that state.
    void showsThePictureOfTheCurrentState() {
        const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0)};
        for (int hover = 0; hover < 2; ++hover)
            for (int checked = 0; checked < 2; ++checked)
                QCOMPARE(button_->SetStateImage(hover, checked, Solid(40, 30, colours[2 * hover + checked])), 0);
        // The steps below visit all four states: index 0 at rest, 2 after the move, 3 after the
        // click and 1 after leaving, since leaving clears hover but keeps checked.
        QCOMPARE(Shown(*button_), colours[0]);
        Send(*button_, QEvent::MouseMove, QPoint(5, 5));
        QCOMPARE(Shown(*button_), colours[StateIndex(true, false)]);
        Click(*button_);
        QCOMPARE(Shown(*button_), colours[StateIndex(true, true)]);
        Leave(*button_);
        QCOMPARE(Shown(*button_), colours[StateIndex(false, true)]);
        QCOMPARE(button_->GetCurrentImage()->pixel(0, 0), colours[1]);
    }

    void twoPressesReturnToTheUncheckedPicture() {
        button_->SetStateImage(false, false, Solid(40, 30, qRgb(1, 2, 3)));
        button_->SetStateImage(false, true, Solid(40, 30, qRgb(250, 250, 250)));
        // The picture button must still emit the ordinary clicked signal, once for each press and
        // release pair.
        QSignalSpy clicked(button_, &QPushButton::clicked);
        Click(*button_);
        QVERIFY(button_->CheckedFlag());
        QCOMPARE(Shown(*button_), qRgb(250, 250, 250));
        Click(*button_);
        QVERIFY(!button_->CheckedFlag());
        QCOMPARE(Shown(*button_), qRgb(1, 2, 3));
        QCOMPARE(clicked.count(), 2);
    }

    void hoverRepaintsOnceAndLeaveTellsTheParent() {
        button_->SetImage(Solid(40, 30, qRgb(9, 9, 9)));
        PaintCounter paints;
        button_->installEventFilter(&paints);
        QSignalSpy hovered(button_, &CPictureButton::mouseHoverNotice);
        QSignalSpy left(button_, &CPictureButton::mouseLeaveNotice);

        Send(*button_, QEvent::MouseMove, QPoint(5, 5));
        QVERIFY(button_->HoverFlag());
        // Counted straight after the send with no event loop in between, so the repaint has to
        // happen inside the move handling. Further moves while already hovering add none.
        QCOMPARE(paints.count, 1);
        Send(*button_, QEvent::MouseMove, QPoint(6, 7));
        Send(*button_, QEvent::MouseMove, QPoint(8, 9));
        QCOMPARE(paints.count, 1);
        // The hover notice comes later, from the event loop, and carries the latest position: (8,
        // 9), not the (5, 5) at which hovering began.
        QVERIFY(hovered.wait(2000));
        QCOMPARE(hovered.takeFirst().at(0).toPoint(), QPoint(8, 9));

        Click(*button_);
        // The click may paint as well, so the baseline is taken after it and only the repaint
        // caused by leaving is measured.
        const int beforeLeave = paints.count;
        Leave(*button_);
        QVERIFY(!button_->HoverFlag());
        QCOMPARE(paints.count, beforeLeave + 1);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.takeFirst().at(0).toBool(), true);
    }

    void emptyPictureChangesNothingButRepaints() {
        button_->SetImage(Solid(40, 30, qRgb(7, 70, 170)));
        PaintCounter paints;
        button_->installEventFilter(&paints);
        // A null picture is reported differently by the two setters: SetImage() returns 0 and
        // repaints, SetStateImage() returns -1. Neither replaces what is stored.
        QCOMPARE(button_->SetImage(QImage()), 0);
        QCOMPARE(paints.count, 1);
        QCOMPARE(button_->SetStateImage(true, true, QImage()), -1);
        // None checks the state at rest, MouseMove adds hover and the click adds checked, so the
        // last round shows the very state whose null picture was refused above.
        for (const QEvent::Type step : {QEvent::None, QEvent::MouseMove, QEvent::MouseButtonPress}) {
            if (step == QEvent::MouseMove) Send(*button_, step, QPoint(1, 1));
            if (step == QEvent::MouseButtonPress) Click(*button_);
            QVERIFY(button_->GetCurrentImage() != nullptr);
            QCOMPARE(button_->GetCurrentImage()->pixel(0, 0), qRgb(7, 70, 170));
        }
    }

    void pathThatDoesNotDecodeKeepsThePicture() {
        button_->SetStateImage(false, false, Solid(40, 30, qRgb(3, 30, 60)));
        PaintCounter paints;
        button_->installEventFilter(&paints);
        QCOMPARE(button_->SetStateImage(false, false, std::u16string()), -1);
        QCOMPARE(button_->SetStateImage(false, false, std::u16string(u"/nonexistent/close.png")), -1);
        QCOMPARE(button_->GetCurrentImage()->pixel(0, 0), qRgb(3, 30, 60));
        QTemporaryDir dir;
        const QString path = dir.filePath("other.png");
        QVERIFY(Solid(4, 4, qRgba(0, 0, 0, 255)).save(path));
        // The same call with a readable file does replace the picture, which shows that the two
        // refusals came from the paths.
        QCOMPARE(button_->SetStateImage(false, false, path.toStdU16String()), 0);
        QCOMPARE(button_->GetCurrentImage()->size(), QSize(4, 4));
        // Setting one state's picture paints nothing by itself, whether it succeeds or fails.
        QCOMPARE(paints.count, 0);
    }

    // The stored picture is a copy: later changes to the source do not reach it.
    void storesAnExactCopy() {
        // No channel exceeds the alpha of 40, as a premultiplied pixel requires. The fully clear
        // pixel in the middle must come back as zero too.
        QImage source = Solid(3, 3, qRgba(10, 20, 30, 40));
        source.setPixel(1, 1, qRgba(0, 0, 0, 0));
        button_->SetStateImage(false, false, source);
        const QImage stored = *button_->GetCurrentImage();
        source.fill(Qt::white);
        QCOMPARE(stored.pixel(0, 0), qRgba(10, 20, 30, 40));
        QCOMPARE(stored.pixel(1, 1), qRgba(0, 0, 0, 0));
    }

    void smallPictureShowsTheParentAroundIt() {
        button_->SetImage(Solid(10, 8, qRgb(255, 0, 255)));
        const QImage shown = button_->grab().toImage();
        QCOMPARE(shown.pixel(0, 0), qRgb(255, 0, 255));
        QCOMPARE(shown.pixel(9, 7), qRgb(255, 0, 255));
        const QPoint offset = button_->pos();
        // The picture covers x 0 to 9 and y 0 to 7. The first two probes are the nearest pixels
        // outside it to the right and below, and (39, 29) is the button's last corner.
        for (const QPoint at : {QPoint(10, 0), QPoint(0, 8), QPoint(39, 29), QPoint(25, 12)})
            QCOMPARE(shown.pixel(at), PatternPanel::At(offset.x() + at.x(), offset.y() + at.y()));
        // The same when the button is painted as part of its panel.
        const QImage whole = panel_->grab().toImage();
        // The panel's image is in panel coordinates, so the button's position is added to each
        // probe.
        QCOMPARE(whole.pixel(offset + QPoint(9, 7)), qRgb(255, 0, 255));
        QCOMPARE(whole.pixel(offset + QPoint(25, 12)), PatternPanel::At(offset.x() + 25, offset.y() + 12));
    }

    void largePictureIsCutNotScaled() {
        // Twice the button's size, with each pixel's own position in red and green. Cut, the
        // corner (39, 29) reads (39, 29, 200); scaled to fit, it would read about twice that.
        QImage big = Solid(80, 60, qRgb(0, 0, 0));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) big.setPixel(x, y, qRgb(x, y, 200));
        button_->SetImage(big);
        const QImage shown = button_->grab().toImage();
        QCOMPARE(shown.size(), QSize(40, 30));
        for (const QPoint at : {QPoint(0, 0), QPoint(39, 29), QPoint(17, 23)}) QCOMPARE(shown.pixel(at), big.pixel(at));
    }

    // Kept as decoded and drawn as premultiplied, the file's half-transparent edge
    // comes out brighter than the same file premultiplied on loading.
    void unpremultipliedFileShowsBrighterEdges() {
        QTemporaryDir dir;
        const QString path = dir.filePath("edge.png");
        QImage straight(40, 1, QImage::Format_ARGB32);
        straight.setPixel(0, 0, qRgba(0, 0, 0, 0));  // as painting programs write clear pixels
        // Alpha climbs from 6 at x = 1 to 255 at x = 39, which leaves 38 partly transparent
        // pixels, x = 1 to 38.
        for (int x = 1; x < 40; ++x) straight.setPixel(x, 0, qRgba(230, 160, 40, x * 255 / 39));
        QVERIFY(straight.save(path));

        QImage premultiplied;
        QCOMPARE(LoadSkinImage(premultiplied, path.toStdU16String()), 0);
        button_->SetImage(premultiplied);
        CPictureButton asDecoded(panel_);
        // The same place on the same panel, so both grabs blend over identical background pixels.
        asDecoded.setGeometry(button_->geometry());
        asDecoded.SetStateImage(false, false, path.toStdU16String());

        const QImage a = button_->grab().toImage(), b = asDecoded.grab().toImage();
        int brighter = 0;
        for (int x = 0; x < 40; ++x) {
            const int alpha = qAlpha(straight.pixel(x, 0));
            const QRgb pa = a.pixel(x, 0), pb = b.pixel(x, 0);
            // At alpha 255 premultiplying changes nothing, and the clear pixel is zero in every
            // channel, so both ways must agree exactly.
            if (alpha == 0 || alpha == 255) {
                QCOMPARE(pb, pa);
                continue;
            }
            // Blending adds the source colour as it stands. At x = 13 alpha is 85, so the
            // premultiplied red adds about 77 while the undivided one adds the full 230; no
            // channel can come out darker.
            QVERIFY(qRed(pb) >= qRed(pa) && qGreen(pb) >= qGreen(pa) && qBlue(pb) >= qBlue(pa));
            brighter += pb != pa;
        }
        QVERIFY(brighter > 30);
    }

    void withoutPictureDrawsAPlainButtonWithItsText() {
        QPushButton plain("text", panel_);
        // Both buttons take the same geometry, clear of button_, so the grabs can differ only in
        // how each draws itself.
        plain.setGeometry(80, 60, 40, 30);
        CPictureButton picture("text", panel_);
        picture.setGeometry(80, 60, 40, 30);
        QCOMPARE(picture.grab().toImage(), plain.grab().toImage());
    }

    // The button paints its parent, so a parent that paints the button while it paints
    // would nest for ever.
    void paintDoesNotNest() {
        button_->SetImage(Solid(40, 30, qRgb(5, 6, 7)));
        int depth = 0;
        panel_->alsoOnPaint = [&] {
            // The limit of 20 ends the recursion if the guard breaks, so the test fails on the
            // depth check and does not exhaust the stack.
            if (++depth < 20) button_->grab();
        };
        const QImage shown = button_->grab().toImage();
        // Grabbing the button paints the panel once. The hook then grabs the button again, and
        // that inner paint must not paint the panel a second time.
        QCOMPARE(depth, 1);
        QCOMPARE(shown.pixel(0, 0), qRgb(5, 6, 7));
    }

    void parentBackgroundCopy() {
        QImage target = Solid(1, 1, qRgb(1, 1, 1));
        // With no parent there is nothing to copy, which is reported as -1.
        CPictureButton orphan;
        QCOMPARE(orphan.CopyParentBackground(target), -1);

        QCOMPARE(button_->CopyParentBackground(target), 0);
        QCOMPARE(target.size(), button_->size());
        // The 1 by 1 target has been replaced by one of the button's size, and (3, 4) plus the
        // offset (20, 10) is the panel's (23, 14).
        QCOMPARE(target.pixel(3, 4), PatternPanel::At(23, 14));

        // A hidden parent shows nothing: black.
        panel_->hide();
        // A hidden parent still counts as success; only the pixels turn black.
        QCOMPARE(button_->CopyParentBackground(target), 0);
        QCOMPARE(target.pixel(3, 4), qRgb(0, 0, 0));
    }
};

QTEST_MAIN(PictureButtonTest)
#include "picture_button_test.moc"
