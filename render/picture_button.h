// SPDX-License-Identifier: MIT
// The push button of every skinned panel: draws a picture per state over its
// parent's background instead of the platform's button face, and otherwise stays a
// plain push button (it still emits clicked()).
#pragma once

#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "render/button_state.h"

class CPictureButton : public QPushButton {
    Q_OBJECT

public:
    explicit CPictureButton(QWidget* parent = nullptr);
    explicit CPictureButton(const QString& text, QWidget* parent = nullptr);
    ~CPictureButton() override;

    static int StateIndex(bool hover, bool checked) { return ::StateIndex(hover, checked); }

    // A copy of `source` for all four states, then an immediate repaint. Always 0;
    // an empty source changes no picture.
    int SetImage(const QImage& source);
    // A copy of `source` for one state. -1 when `source` is empty or cannot be copied;
    // the previous picture then stays.
    int SetStateImage(bool hover, bool checked, const QImage& source);
    // The picture file at `path`, as decoded and not premultiplied, for one state.
    // -1 when the path is empty or does not decode; the previous picture then stays.
    // Does not repaint.
    int SetStateImage(bool hover, bool checked, const std::u16string& path);
    int SetHandCursor(bool on);

    // The picture of the current state, or null.
    const QImage* GetCurrentImage() const;
    // What the parent shows under the button, without its children: opaque, the
    // button's size. Black where the parent shows nothing or is hidden.
    // -1 without a parent.
    int CopyParentBackground(QImage& target) const;

    bool HoverFlag() const { return m_bHover; }
    bool CheckedFlag() const { return m_bChecked; }

signals:
    // The pointer has rested on the button; its position in button coordinates.
    void mouseHoverNotice(QPoint position);
    // The pointer has left the button.
    void mouseLeaveNotice(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void NotifyHover();

    std::array<std::unique_ptr<QImage>, kButtonStateCount> m_pStateImages;
    bool m_bHover = false;
    bool m_bChecked = false;
    bool m_bHandCursor = false;
    bool m_bPainting = false;
    QTimer m_hoverTimer;
    QPoint m_ptLastMove;
};
