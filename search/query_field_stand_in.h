// SPDX-License-Identifier: MIT
// The query field's stand-in. A line edit lays out its text as it is made, and the first
// text layout loads the whole font set-up (fontconfig's configuration and caches,
// FreeType, a face): about as much memory again as the rest of the helper's extra over a
// bare window, for a field that shows no text until somebody types. The stand-in draws
// what an empty line edit without focus draws, with no font, and asks for the real one
// as soon as anything reaches for the field: focus, a click, a key, an input method.
#pragma once

#include <QWidget>

class QueryFieldStandIn : public QWidget {
    Q_OBJECT

public:
    explicit QueryFieldStandIn(QWidget* parent);

signals:
    // The field is wanted now. `event` is what asked, for the real field to handle; null
    // for the focus, which the owner hands on itself.
    void needed(QEvent* event);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
