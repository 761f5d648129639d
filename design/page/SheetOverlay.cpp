#include "design/page/SheetOverlay.h"

#include "design/page/PageChrome.h"
#include "design/theme/ButtonKeys.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr int windowMargin = 12;
const char* const overlayProperty = "orvaneSheetOverlay";

} // namespace

SheetOverlay* SheetOverlay::present(QDialog* sheet, QWidget* host, Placement placement) {
    QWidget* window = host ? host->window() : nullptr;
    if (!sheet || !window) {
        if (sheet)
            sheet->open();
        return nullptr;
    }
    SheetOverlay* overlay = of(sheet);
    if (!overlay) {
        QWidget* owner = sheet->parentWidget();
        // A frameless child: no title bar of its own, so the sheet's heading is its one title.
        sheet->setParent(window, Qt::Widget);
        // A window paints its own ground; a child shows what is beneath it unless it fills.
        if (!sheet->autoFillBackground())
            sheet->setAutoFillBackground(true);
        overlay = new SheetOverlay(sheet, window, placement);
        // The page that opened the sheet still owns it: the sheet goes with the page, as a child
        // would have.
        if (owner && owner != window) {
            QPointer<QDialog> weak(sheet);
            QObject::connect(owner, &QObject::destroyed, overlay, [weak] {
                if (!weak)
                    return;
                weak->hide();
                weak->deleteLater();
            });
        }
    }
    sheet->open();
    return overlay;
}

SheetOverlay* SheetOverlay::of(const QWidget* sheet) {
    return sheet ? qobject_cast<SheetOverlay*>(sheet->property(overlayProperty).value<QObject*>()) : nullptr;
}

SheetOverlay::SheetOverlay(QDialog* sheet, QWidget* window, Placement placement)
    : QWidget(window)
    , m_sheet(sheet)
    , m_sheetObject(sheet)
    , m_window(window)
    , m_placement(placement)
    , m_followsHint(!sheet->testAttribute(Qt::WA_Resized))
    , m_wanted(m_followsHint ? sheet->sizeHint() : sheet->size()) {
    setObjectName(u"SheetOverlay"_s);
    setFocusPolicy(Qt::NoFocus);
    hide();
    sheet->setProperty(overlayProperty, QVariant::fromValue<QObject*>(this));
    sheet->installEventFilter(this);
    window->installEventFilter(this);
    connect(sheet, &QObject::destroyed, this, [this] {
        lift();
        deleteLater();
    });
}

QRect SheetOverlay::placement(const QRect& area, QSize sheet, QSize minimum, Placement placement) {
    QSize room = area.size().shrunkBy(QMargins(windowMargin, windowMargin, windowMargin, windowMargin));
    // A little below the top, as a command field is looked for there; in a short window the
    // sheet leaves as much below it as above rather than reaching down to the foot.
    const int topGap = std::max(windowMargin, area.height() / 8);
    if (placement == Placement::top)
        room.setHeight(area.height() - 2 * topGap);
    QSize size = sheet.boundedTo(room).expandedTo(minimum).boundedTo(area.size());
    const int x = area.left() + (area.width() - size.width()) / 2;
    int y = area.top() + (area.height() - size.height()) / 2;
    if (placement == Placement::top) {
        // Never off the foot, however tall its minimum.
        y = std::max(area.top(),
                     std::min(area.top() + topGap, area.bottom() + 1 - windowMargin - size.height()));
    }
    return QRect(QPoint(x, std::max(area.top(), y)), size);
}

SheetOverlay::FocusFallback& SheetOverlay::focusFallback() {
    static FocusFallback fallback;
    return fallback;
}

void SheetOverlay::setFocusFallback(FocusFallback fallback) {
    focusFallback() = std::move(fallback);
}

void SheetOverlay::cover() {
    if (!m_window || !m_sheet)
        return;
    setGeometry(m_window->rect());
    if (m_followsHint)
        m_wanted = m_sheet->sizeHint();
    // What the sheet's layout cannot do without, as well as what it was told: a sheet taller
    // than its window scrolls inside rather than squeezing its controls.
    const QSize minimum = m_sheet->minimumSize().expandedTo(m_sheet->minimumSizeHint());
    // The sheet keeps clear of the window's menu bar, however short the window: its menus stay
    // readable behind the backdrop.
    QRect area = m_window->rect();
    if (const auto* bar = m_window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        bar && bar->isVisible() && !bar->isNativeMenuBar())
        area.setTop(bar->geometry().bottom() + 1);
    m_sheet->setGeometry(placement(area, m_wanted, minimum, m_placement));
    update();
}

void SheetOverlay::block() {
    if (m_blocking || !m_window)
        return;
    m_blocking = true;
    QWidget* focus = QApplication::focusWidget();
    if (focus && m_window->isAncestorOf(focus) && focus != m_sheet && !m_sheet->isAncestorOf(focus))
        m_returnFocus = focus;
    // The window's other parts (its content, its menu bar with their shortcuts, another sheet
    // beneath) wait, as they would behind a modal window.
    const auto children = m_window->children();
    for (QObject* child : children) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || widget == this || widget == m_sheet || !widget->isEnabled())
            continue;
        widget->setEnabled(false);
        m_disabled.append(widget);
    }
}

void SheetOverlay::lift() {
    if (!m_blocking)
        return;
    m_blocking = false;
    for (const QPointer<QWidget>& widget : std::as_const(m_disabled)) {
        if (widget)
            widget->setEnabled(true);
    }
    m_disabled.clear();
    // The control that had the keyboard gets it back. When it has gone (the sheet opened another
    // page, say) the page's list takes it, or else the window keeps it, for its keys and the
    // next Tab: left to Qt, the keyboard would move on as by Tab, and ring whatever box came next.
    QWidget* back = m_returnFocus;
    if (!back || !back->isVisible() || !back->isEnabled()) {
        back = m_window;
        if (const FocusFallback& fallback = focusFallback(); fallback && m_window && fallback(m_window)) {
            m_returnFocus.clear();
            return;
        }
    }
    if (back && back->isVisible())
        back->setFocus(Qt::OtherFocusReason);
    m_returnFocus.clear();
}

bool SheetOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Compared as the object it is: the sheet's own destruction sends it events (its children
    // leave, it hides) when it is no longer a dialog, which a QPointer<QDialog> would cast to.
    if (watched == m_sheetObject) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Return on a focused button presses that button, as Space does; the dialog would
            // otherwise press its default one, whichever had the keyboard.
            if (QAbstractButton* button = ButtonKeys::pressedBy(static_cast<QKeyEvent*>(event));
                button && m_sheet->isAncestorOf(button)) {
                button->click();
                return true;
            }
            break;
        case QEvent::Show:
            cover();
            show();
            raise();
            m_sheet->raise();
            block();
            break;
        case QEvent::ShowToParent:
            // A sheet that puts the keyboard nowhere itself gets it on its first control.
            if (QWidget* focus = QApplication::focusWidget(); !focus || !m_sheet->isAncestorOf(focus)) {
                for (QWidget* next = m_sheet->nextInFocusChain(); next && next != m_sheet;
                     next = next->nextInFocusChain()) {
                    if (m_sheet->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) &&
                        next->isVisibleTo(m_sheet) && next->isEnabled()) {
                        next->setFocus(Qt::TabFocusReason);
                        break;
                    }
                }
            }
            break;
        case QEvent::Hide:
            lift();
            hide();
            break;
        case QEvent::LayoutRequest:
            // A sheet sized by its content follows it (an error line shown, a step changed).
            if (isVisible())
                cover();
            break;
        default:
            break;
        }
    } else if (watched == m_window && event->type() == QEvent::Resize && isVisible()) {
        cover();
    }
    return QWidget::eventFilter(watched, event);
}

void SheetOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, OrvaneColor::isDark() ? 120 : 64));
    if (!m_sheet)
        return;
    // A soft shadow and a hairline around the sheet lift it off the dimmed window.
    const QRectF sheet = QRectF(m_sheet->geometry());
    for (int step = 1; step <= 6; ++step) {
        QPainterPath ring;
        ring.addRoundedRect(sheet.adjusted(-step, -step + 2, step, step + 2), 8 + step, 8 + step);
        painter.fillPath(ring, QColor(0, 0, 0, 10));
    }
    painter.setPen(QPen(OrvaneColor::borderStrong(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sheet.adjusted(-0.5, -0.5, 0.5, 0.5));
}

void SheetOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_sheet && !m_sheet->geometry().contains(event->position().toPoint()))
        m_sheet->reject();
}

QDialog* promptInWindow(QWidget* host, const QString& title, const QString& message,
                        const QString& acceptLabel, const QString& rejectLabel, bool destructive) {
    auto* prompt = new QDialog(host ? host->window() : nullptr);
    prompt->setObjectName(u"SheetPrompt"_s);
    prompt->setWindowTitle(title);
    prompt->setAccessibleName(title);
    prompt->setWindowModality(Qt::WindowModal);
    fillWithToken(prompt, [] { return OrvaneColor::surface(); });
    auto* column = new QVBoxLayout(prompt);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(8);
    // Both texts wrap: the title is never cut, however long.
    auto* heading = new TokenLabel(title, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); });
    heading->setObjectName(u"SheetPromptTitle"_s);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* body = new TokenLabel(message, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    body->setObjectName(u"SheetPromptMessage"_s);
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* reject = new QPushButton(rejectLabel);
    reject->setObjectName(u"SheetPromptReject"_s);
    // The answer that loses nothing is the one Return gives.
    reject->setDefault(true);
    auto* accept = new QPushButton(acceptLabel);
    accept->setObjectName(u"SheetPromptAccept"_s);
    accept->setAutoDefault(false);
    if (destructive)
        accept->setProperty("destructive", true);
    QObject::connect(reject, &QPushButton::clicked, prompt, &QDialog::reject);
    QObject::connect(accept, &QPushButton::clicked, prompt, &QDialog::accept);
    buttons->addWidget(reject);
    buttons->addWidget(accept);
    column->addLayout(buttons);
    prompt->setFixedWidth(400);
    prompt->adjustSize();
    SheetOverlay::present(prompt, host, SheetOverlay::Placement::centre);
    reject->setFocus(Qt::OtherFocusReason);
    return prompt;
}

bool askInWindow(QWidget* host, const QString& title, const QString& message, const QString& acceptLabel,
                 const QString& rejectLabel, bool destructive) {
    QEventLoop loop;
    QPointer<QDialog> prompt = promptInWindow(host, title, message, acceptLabel, rejectLabel, destructive);
    QObject::connect(prompt, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(prompt, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (prompt && prompt->isVisible())
        loop.exec(QEventLoop::DialogExec);
    const bool accepted = prompt && prompt->result() == QDialog::Accepted;
    if (prompt)
        prompt->deleteLater();
    return accepted;
}

} // namespace orvane
