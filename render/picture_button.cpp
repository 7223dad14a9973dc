// SPDX-License-Identifier: MIT
#include "render/picture_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include "render/skin_image.h"

namespace {
// How long the pointer rests before the parent hears of it.
constexpr int kHoverNoticeMs = 10;

// Two lines, the highlight outside and its text colour inside, so that the frame shows on
// light and dark pictures alike.
void DrawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette.color(QPalette::Highlight));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
}
}  // namespace

CPictureButton::CPictureButton(QWidget* parent) : CPictureButton(QString(), parent) {}

CPictureButton::CPictureButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setMouseTracking(true);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverNoticeMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CPictureButton::NotifyHover);
}

CPictureButton::~CPictureButton() = default;

int CPictureButton::SetImage(const QImage& source) {
    for (const bool hover : {false, true})
        for (const bool checked : {false, true}) SetStateImage(hover, checked, source);
    repaint();
    return 0;
}

int CPictureButton::SetStateImage(bool hover, bool checked, const QImage& source) {
    QImage copy = CopySkinPicture(source);
    if (copy.isNull()) return -1;
    m_pStateImages[StateIndex(hover, checked)] = std::make_unique<QImage>(std::move(copy));
    return 0;
}

int CPictureButton::SetStateImage(bool hover, bool checked, const std::u16string& path) {
    QImage decoded = DecodeSkinPicture(path);
    if (decoded.isNull()) return -1;
    m_pStateImages[StateIndex(hover, checked)] = std::make_unique<QImage>(std::move(decoded));
    return 0;
}

int CPictureButton::SetHandCursor(bool on) {
    m_bHandCursor = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    return 0;
}

const QImage* CPictureButton::GetCurrentImage() const { return m_pStateImages[StateIndex(m_bHover, m_bChecked)].get(); }

int CPictureButton::CopyParentBackground(QImage& target) const {
    QWidget* parent = parentWidget();
    if (parent == nullptr) return -1;
    // As many device pixels as the screen has, so that sharp pictures stay sharp.
    const qreal ratio = devicePixelRatioF();
    target = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::black);
    // The parent paints only its own background and client area, never its children,
    // so the buttons on it do not show through each other.
    if (parent->isVisible()) parent->render(&target, QPoint(0, 0), QRegion(geometry()), QWidget::DrawWindowBackground);
    return 0;
}

void CPictureButton::paintEvent(QPaintEvent* event) {
    // A repaint asked for while painting (the parent's rendering may ask) must not nest.
    if (m_bPainting) return;
    const QScopedValueRollback painting(m_bPainting, true);

    const QImage* picture = GetCurrentImage();
    if (picture == nullptr || picture->width() == 0 || picture->height() == 0) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QImage composed;
    if (CopyParentBackground(composed) != 0) {
        composed = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        composed.fill(Qt::black);
    }
    {
        QPainter onBackground(&composed);
        DrawSkinImage(onBackground, *picture, QPoint(0, 0));
    }
    painter.drawImage(QPoint(0, 0), composed);
    // As on the platform's own buttons, only focus moved by the keyboard is shown.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) DrawFocusFrame(painter, rect(), palette());
}

void CPictureButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bHover) {
        m_bHover = true;
        repaint();
    }
    m_ptLastMove = event->position().toPoint();
    m_hoverTimer.start();
    QPushButton::mouseMoveEvent(event);
}

void CPictureButton::leaveEvent(QEvent* event) {
    m_hoverTimer.stop();
    m_bHover = false;
    repaint();
    if (parentWidget() != nullptr) emit mouseLeaveNotice(m_bChecked);
    QPushButton::leaveEvent(event);
}

void CPictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bChecked = !m_bChecked;
        repaint();
    }
    QPushButton::mousePressEvent(event);
}

void CPictureButton::NotifyHover() {
    if (parentWidget() != nullptr) emit mouseHoverNotice(m_ptLastMove);
}
