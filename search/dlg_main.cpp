// SPDX-License-Identifier: MIT
#include "search/dlg_main.h"

#include <utility>

#include <QAccessible>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "access/user_focus.h"
#include "access/control_text.h"
#include "access/focus_handover.h"
#include "render/pixel_rect_qt.h"
#include "render/skin_files.h"
#include "env/skin_folder.h"
#include "env/toolkit_variables.h"
#include "render/skin_image.h"
#include "search/panel_layout.h"

std::function<bool(const QUrl&)> CDlgMain::s_openUrl = [](const QUrl& url) {
    const WithoutToolkitVariables sessionEnvironment;
    return QDesktopServices::openUrl(url);
};

namespace {
constexpr int kDragPeriodMs = 10;

void DescribeQueryField(QWidget& field) {
    DescribeControl(field, CDlgMain::tr("网址或搜索内容"), CDlgMain::tr("输入网址或要搜索的内容，按回车打开"));
}
}  // namespace

CDlgMain::CDlgMain(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    TakeFocusOnlyFromTheUser(*this);
    setObjectName(QStringLiteral("CDlgMain"));
    m_btnGo.setObjectName(QStringLiteral("m_btnGo"));
    m_btnBaidu.setObjectName(QStringLiteral("m_btnBaidu"));
    m_btnPortal.setObjectName(QStringLiteral("m_btnPortal"));
    m_btnTaobao.setObjectName(QStringLiteral("m_btnTaobao"));
    connect(&m_btnGo, &QPushButton::clicked, this, &CDlgMain::OnBtnGo);
    connect(&m_btnBaidu, &QPushButton::clicked, this, &CDlgMain::OnBtnBaidu);
    connect(&m_btnPortal, &QPushButton::clicked, this, &CDlgMain::OnBtnPortal);
    connect(&m_btnTaobao, &QPushButton::clicked, this, &CDlgMain::OnBtnTaobao);

    connect(&m_dlgClose, &CDlgClose::tabLeft, this, [this](bool forward) {
        QWidget* next = forward ? QueryFieldWidget() : &m_btnTaobao;
        if (next != nullptr) HandTabFocusTo(*next, forward);
    });
}

CDlgMain::~CDlgMain() {
    if (m_queryStandIn != nullptr) QAccessible::removeActivationObserver(this);
}

void CDlgMain::accessibilityActiveChanged(bool active) {
    if (active && m_queryStandIn != nullptr) QueryEdit();
}

QLineEdit& CDlgMain::QueryEdit() {
    if (m_editQuery != nullptr) return *m_editQuery;
    m_editQuery = new QLineEdit(this);
    m_editQuery->setObjectName(QStringLiteral("m_editQuery"));
    DescribeQueryField(*m_editQuery);
    connect(m_editQuery, &QLineEdit::textChanged, this, &CDlgMain::queryEdited);
    connect(m_editQuery, &QLineEdit::returnPressed, this, &CDlgMain::RunSearch);
    // Clearing the member first makes QueryFieldWidget answer with the real field from here on.
    if (QueryFieldStandIn* standIn = std::exchange(m_queryStandIn, nullptr)) {
        QAccessible::removeActivationObserver(this);
        m_editQuery->setGeometry(standIn->geometry());
        // A child made after its parent is on screen stays hidden until shown, and it must be
        // visible to take the focus below.
        m_editQuery->show();
        if (focusWidget() == standIn) m_editQuery->setFocus(Qt::OtherFocusReason);
        // It may be inside its own event handler.
        standIn->hide();
        standIn->deleteLater();
    }
    OnSize(width(), height());
    return *m_editQuery;
}

QWidget* CDlgMain::QueryFieldWidget() const {
    if (m_editQuery != nullptr) return m_editQuery;
    return m_queryStandIn;
}

void CDlgMain::Create() {
    // A repeated Create skips only this block; the pictures are loaded again, the engine returns
    // to Baidu and the tool panel is set up anew.
    if (!IsCreated()) {
        // Labelled here, once the cloud is on screen, not when made: the first label
        // starts the assistive-technology bridge, a session-bus round trip.
        LabelButton(m_btnGo, QStringLiteral("Button1"), tr("搜索"), tr("打开网址，或用所选网站搜索"));
        LabelButton(m_btnBaidu, QStringLiteral("baidu"), tr("百度"), tr("用百度搜索"));
        LabelButton(m_btnPortal, QStringLiteral("google"), QStringLiteral("hao123"), tr("打开 hao123 网址导航"));
        LabelButton(m_btnTaobao, QStringLiteral("taobao"), tr("淘宝"), tr("在淘宝搜索"));
        m_queryStandIn = new QueryFieldStandIn(this);
        m_queryStandIn->setObjectName(QStringLiteral("m_queryStandIn"));
        DescribeQueryField(*m_queryStandIn);
        // A null event means focus, which QueryEdit passes on itself. Other events are sent again
        // to the new field, so the click or key that caused the swap is not lost.
        connect(m_queryStandIn, &QueryFieldStandIn::needed, this, [this](QEvent* event) {
            QLineEdit& field = QueryEdit();
            if (event != nullptr) QCoreApplication::sendEvent(&field, event);
        });
        m_queryStandIn->setFocus();  // made after the buttons, yet the first to take keys
        m_queryStandIn->show();
        OnSize(width(), height());
        // An assistive technology reads the field's role and text, which only the field has.
        if (QAccessible::isActive()) {
            QueryEdit();
        } else {
            QAccessible::installActivationObserver(this);
        }
    }
    const std::u16string dir = ProgramSkinRootW();
    QImage picture;
    const struct {
        CPictureButton* button;
        std::u16string_view file;
    } buttons[] = {{&m_btnGo, skin::kGo},
                   {&m_btnBaidu, skin::kBaidu},
                   {&m_btnPortal, skin::kPortal},
                   {&m_btnTaobao, skin::kTaobao}};
    for (const auto& b : buttons) {
        // A picture that does not load leaves the plain button with its text.
        LoadSkinImage(picture, SkinPath(dir, b.file));
        b.button->SetImage(picture);
        b.button->SetHandCursor(true);
    }
    m_nDragTimer = 0;
    m_nEngine = SearchEngine::Baidu;

    // The address of the pointer is passed, not its value, so the tool panel can see a later
    // change of owner.
    m_dlgClose.m_ppOwnerWnd = &m_pOwnerWnd;
    // Worked out in the background picture's coordinates, not the screen's: with m_rcBk's right at
    // 300 and top at 60, the tool panel's part of the picture starts at (315, 45).
    const PixelRect tool = ToolPanelRect(m_rcBk, CDlgClose::kWidth, CDlgClose::kHeight);
    m_dlgClose.m_pBkImage = m_pBkImage;
    m_dlgClose.m_rcBk = tool;
    m_dlgClose.Create();
    m_dlgClose.setGeometry(0, 0, CDlgClose::kWidth, CDlgClose::kHeight);
    m_dlgClose.show();
}

void CDlgMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize(width(), height());
}

void CDlgMain::OnSize(int cx, int cy) {
    // For a 300 by 90 panel the query field gets 270 by 27 pixels at (0, 30), and the service
    // buttons start at y 62, each 100 wide.
    const SearchPanelLayout l = LayOutSearchPanel(cx, cy);
    if (QWidget* field = QueryFieldWidget()) field->setGeometry(ToQRect(l.query));
    m_btnGo.setGeometry(ToQRect(l.go));
    m_btnBaidu.setGeometry(ToQRect(l.baidu));
    m_btnPortal.setGeometry(ToQRect(l.portal));
    m_btnTaobao.setGeometry(ToQRect(l.taobao));
    update();
}

void CDlgMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_pBkImage != nullptr && !m_pBkImage->isNull()) {
        DrawSkinImage(painter, *m_pBkImage, QRect(0, 0, m_rcBk.Width(), m_rcBk.Height()), ToQRect(m_rcBk));
    }
    // The selected service's button picture doubles as the logo, which is how the panel shows the
    // current engine. A 90-pixel logo on a 300-pixel panel starts at x 90.
    const CPictureButton& selected = m_nEngine == SearchEngine::Taobao ? m_btnTaobao : m_btnBaidu;
    if (const QImage* logo = selected.GetCurrentImage()) {
        DrawSkinImage(painter, *logo, QPoint(LogoLeft(width(), logo->width()), 0));
    }
}

void CDlgMain::OnBtnBaidu() {
    // Only selects the service; nothing opens until RunSearch next runs.
    m_nEngine = SearchEngine::Baidu;
    repaint();
}

void CDlgMain::OnBtnTaobao() {
    m_nEngine = SearchEngine::Taobao;
    repaint();
}

void CDlgMain::OnBtnPortal() {
    if (const std::optional<QUrl> url = WebUrlOf(PortalAddress())) s_openUrl(*url);
}

void CDlgMain::RunSearch() {
    // Reads the text without forcing the real field into being; no field yet means an empty text,
    // which opens Taobao's home page or an empty Baidu search.
    m_strQuery = m_editQuery != nullptr ? m_editQuery->text() : QString();
    const std::string text = m_strQuery.toStdString();
    std::optional<QUrl> url = WebUrlOf(BuildSearchTarget(text, m_nEngine));
    // A text that looks like an address but names no web page is searched for instead.
    if (!url) url = WebUrlOf(BuildServiceSearch(text, m_nEngine));
    if (!url) return;
    // Measured on the encoded form, which is what gets handed on: a Chinese character of three
    // UTF-8 bytes becomes nine characters, so some 14,500 of them reach the limit.
    if (static_cast<std::size_t>(url->toEncoded().size()) > kLongestOpenableAddress) {
        SayTooLong();
        return;
    }
    s_openUrl(*url);
}

std::optional<QUrl> CDlgMain::WebUrlOf(const std::string& address) {
    // Tolerant, as a browser's address bar: characters such as '|' or '{' in a typed
    // address are escaped instead of the address being dropped. Only web pages ever
    // reach the desktop's opener.
    QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    // QUrl keeps the scheme in lower case, so these exact comparisons are enough.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        return std::nullopt;
    }
    return url;
}

void CDlgMain::SayTooLong() {
    QWidget* field = QueryFieldWidget() != nullptr ? QueryFieldWidget() : this;
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), tr("文字太长，无法打开"), field);
}

void CDlgMain::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // With the mouse grabbed, the release arrives here even when the pointer has left the panel.
    grabMouse();
    m_ptGrab = event->position().toPoint();
    // A second press without a release in between would otherwise leave the earlier timer running
    // with its id lost.
    if (m_nDragTimer != 0) killTimer(m_nDragTimer);
    m_nDragTimer = startTimer(kDragPeriodMs);
}

void CDlgMain::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) StopDrag();
    QWidget::mouseReleaseEvent(event);
}

void CDlgMain::StopDrag() {
    releaseMouse();
    // Zero means no drag, so a left release that ends none passes through harmlessly.
    if (m_nDragTimer != 0) killTimer(m_nDragTimer);
    m_nDragTimer = 0;
}

void CDlgMain::timerEvent(QTimerEvent* event) {
    QWidget::timerEvent(event);
    if (event->timerId() != m_nDragTimer || m_nDragTimer == 0) return;
    // Grabbed at (20, 10) with the pointer now at (500, 300), the panel goes to (480, 290); if
    // m_rcBk starts at (100, 60), the owner goes to (380, 230).
    const QPoint topLeft = QCursor::pos() - m_ptGrab;
    move(topLeft);
    // The cloud follows so that the same part of it stays under the panel.
    if (m_pOwnerWnd != nullptr) m_pOwnerWnd->move(topLeft - QPoint(m_rcBk.left, m_rcBk.top));
}

void CDlgMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Covers every move of the panel, those of the drag timer included, so no caller has to place
    // the tool panel itself.
    PlaceToolPanel();
}

void CDlgMain::PlaceToolPanel() {
    const QRect g = frameGeometry();
    const PixelRect panel = PixelRect::FromSize(g.x(), g.y(), g.width(), g.height());
    const PixelRect tool = ToolPanelRect(panel, m_dlgClose.width(), m_dlgClose.height());
    m_dlgClose.move(tool.left, tool.top);
}

void CDlgMain::keyPressEvent(QKeyEvent* event) {
    // Escape dismisses the panel until the cloud next shows its panels.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CDlgMain::focusNextPrevChild(bool next) {
    // The tool strip is a window of its own, yet comes in the Tab order between the
    // last service button and the query field.
    const QWidget* edge = next ? static_cast<QWidget*>(&m_btnTaobao) : QueryFieldWidget();
    // When the strip is hidden, Tab follows Qt's own order. Otherwise the strip takes the focus,
    // and its tabLeft signal later brings it back.
    if (edge != nullptr && focusWidget() == edge && m_dlgClose.isVisible()) {
        m_dlgClose.TakeTabFocus(next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}
