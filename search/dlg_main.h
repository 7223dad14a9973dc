// SPDX-License-Identifier: MIT
// The search panel: a query field, a go button and three service buttons over the middle
// of the cloud, whose picture is its background. It carries the tool panel beside its
// top-right corner, and dragging it drags the cloud.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QUrl>
#include <QWidget>

#include "reminders/dlg_close.h"
#include "render/picture_button.h"
#include "render/pixel_rect.h"
#include "search/query_field_stand_in.h"
#include "search/search_target.h"

class CDlgMain : public QWidget, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    explicit CDlgMain(QWidget* parent = nullptr);
    ~CDlgMain() override;

    // Builds the controls, loads their pictures and creates the tool panel (which
    // starts the scheduler). The owner sets m_pBkImage, m_rcBk and m_pOwnerWnd first.
    void Create();
    bool IsCreated() const { return m_editQuery != nullptr || m_queryStandIn != nullptr; }
    // The query field, made now if it was not yet.
    QLineEdit& QueryEdit();
    // Opens what the query field names (an address, or a search on the selected service).
    void RunSearch();

    // Hands web addresses to the desktop; tests replace it.
    static std::function<bool(const QUrl&)> s_openUrl;

    const QImage* m_pBkImage = nullptr;
    PixelRect m_rcBk;
    QWidget* m_pOwnerWnd = nullptr;
    // The query field. Create puts a stand-in in its place (query_field_stand_in.h); the
    // field itself is made when first needed, and is null until then.
    QLineEdit* m_editQuery = nullptr;
    CPictureButton m_btnGo{this};
    QString m_strQuery;
    int m_nDragTimer = 0;
    QPoint m_ptGrab;
    CPictureButton m_btnBaidu{this};
    CPictureButton m_btnPortal{this};
    CPictureButton m_btnTaobao{this};
    SearchEngine m_nEngine = SearchEngine::Baidu;
    CDlgClose m_dlgClose{this};

signals:
    // The query text changed: the owner restarts its idle count.
    void queryEdited();

public slots:
    void OnBtnGo() { RunSearch(); }
    void OnBtnBaidu();
    void OnBtnPortal();
    void OnBtnTaobao();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // An assistive technology that starts later reads the field's role and text, which
    // only the field has.
    void accessibilityActiveChanged(bool active) override;
    // Where the query field is: the field, or its stand-in until it is made.
    QWidget* QueryFieldWidget() const;
    void OnSize(int cx, int cy);
    void PlaceToolPanel();
    void StopDrag();
    // The address as a web page's URL; nothing when it is none (another scheme, no host).
    static std::optional<QUrl> WebUrlOf(const std::string& address);
    // Tells the user, beside the field, that the text makes an address too long to open.
    void SayTooLong();

    QueryFieldStandIn* m_queryStandIn = nullptr;
};
