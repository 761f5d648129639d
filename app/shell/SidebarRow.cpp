/*
 * Paints the sidebar's rows by hand and supplies the headings and team labels that stand among
 * them. A row keeps its badge, selection, hover and indent as plain fields; changing one asks for
 * a repaint, and for a new layout where the size depends on it. sizeHint() and paintEvent() use
 * the same constants and text measurements and have to stay in step, or a title is cut short in a
 * row that was given its full width. An accessibility class reports the selection and offers a
 * press action.
 */
#include "app/shell/SidebarRow.h"

#include "design/helpers/PageHelpers.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

constexpr int rowMinHeight = 28;
constexpr int fillInset = 10;
constexpr int iconWidth = 15;
constexpr int spacing = 10;
// The content starts at the fill's inset plus a little air, less the rows' negative inset.
constexpr int contentStart = fillInset + 12 - 4;
// Comes to 8 + 10 = 18, the same as contentStart (10 + 12 - 4), so the content keeps equal
// distances from both edges.
constexpr int trailing = 8 + fillInset;

// What assistive technologies see of a row: a button that can be selected, and is while its
// section or tab is the one shown.
class SidebarRowAccessible : public QAccessibleWidget {
public:
    explicit SidebarRowAccessible(SidebarRow* row)
        : QAccessibleWidget(row, QAccessible::Button) {}

    // Qt asks with the object's own class name and then those of its base classes, so a subclass
    // of SidebarRow is served too. Null leaves the object to the other factories.
    static QAccessibleInterface* factory(const QString& className, QObject* object) {
        if (className == QLatin1StringView(SidebarRow::staticMetaObject.className()) && object &&
            object->isWidgetType())
            return new SidebarRowAccessible(static_cast<SidebarRow*>(object));
        return nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isSelected();
        return state;
    }
    // QAccessibleWidget offers no press action by itself. It is added here, and doAction() carries
    // it out through click(), so it emits clicked just as the mouse does.
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            row()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    // The factory makes this interface for SidebarRow widgets alone, which is what makes the cast
    // valid.
    SidebarRow* row() const { return static_cast<SidebarRow*>(widget()); }
};

} // namespace

SidebarRow::SidebarRow(const QString& title, const QString& symbol, std::optional<qint64> badge,
                       bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_symbol(symbol)
    , m_badge(badge)
    , m_selected(selected) {
    // The initialiser of a function-local static runs once, with the first row made; without it
    // each new row would install the factory again.
    static const bool accessibleFactory = [] {
        QAccessible::installFactory(&SidebarRowAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessibleFactory);
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // the sidebar has no keyboard handling of its own
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QString SidebarRow::badgeText() const {
    if (!m_badge || *m_badge <= 0)
        return {};
    return QString::number(*m_badge);
}

void SidebarRow::setBadge(std::optional<qint64> badge) {
    if (m_badge == badge)
        return;
    m_badge = badge;
    // The badge takes up width, so the layout must ask for the size again; update() alone would
    // only repaint.
    updateGeometry();
    update();
}

void SidebarRow::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    // The flag set here says which state changed, not its new value. A listener reads the value
    // back through SidebarRowAccessible::state(), so m_selected has to be set before the event
    // goes out.
    QAccessible::State state;
    state.selected = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
    update();
}

void SidebarRow::setLeadingPadding(int points) {
    m_leading = points;
    updateGeometry();
    update();
}

// The cache is keyed by both fonts and the badge text; the title is left out because it never
// changes after construction. The indent is added outside the cache, so setLeadingPadding() costs
// no new measurement.
QSize SidebarRow::sizeHint() const {
    const QFont titleFont = OrvaneFont::body(QFont::Medium);
    const QFont badgeFont = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    const QString badgeText = this->badgeText();
    if (!m_measured || m_measured->title != titleFont || m_measured->badge != badgeFont ||
        m_measured->badgeText != badgeText) {
        // A title 40 wide without a badge gives 18 + 15 + 10 + 40 + 18 = 101; a badge 12 wide adds
        // 10 + 12 for a total of 123.
        const QFontMetrics title(titleFont);
        // Measured as painting measures them, once for both.
        int width = contentStart + iconWidth + spacing + qRound(lineAdvance(titleFont, m_title)) + trailing;
        if (!badgeText.isEmpty())
            width += spacing + qRound(lineAdvance(badgeFont, badgeText));
        m_measured =
            Measured{titleFont, badgeFont, badgeText, {width, std::max(rowMinHeight, title.height() + 8)}};
    }
    return m_measured->size + QSize(m_leading, 0);
}

// Leaves out title and badge, so a narrow sidebar can squeeze the row down to its icon, 18 + 15 +
// 18 = 51 without indent, while the title elides.
QSize SidebarRow::minimumSizeHint() const {
    return {m_leading + contentStart + iconWidth + trailing, sizeHint().height()};
}

void SidebarRow::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In a row 200 wide with an indent of 16 the fill runs from x = 26 to x = 190.
    const QRectF fill = QRectF(rect()).adjusted(fillInset + m_leading, 0, -fillInset, 0);
    if (m_selected || m_hovering) {
        QPainterPath path;
        path.addRoundedRect(fill, OrvaneRadius::sm, OrvaneRadius::sm);
        painter.fillPath(path, m_selected ? OrvaneColor::fillSelected() : OrvaneColor::fillHover());
    }
    if (m_selected) {
        // The indicator sits at the leading edge, outside the fill's inset.
        QPainterPath bar;
        // In a row 28 high the bar is 16 high, with 6 left free above and below.
        bar.addRoundedRect(QRectF(m_leading, 6, 2, height() - 12), 1, 1);
        painter.fillPath(bar, OrvaneColor::textPrimary());
    }

    const QColor foreground =
        (m_selected || m_hovering) ? OrvaneColor::textPrimary() : OrvaneColor::textSecondary();
    int x = m_leading + contentStart;
    const int iconSize = QFontMetrics(OrvaneFont::callout()).height() - 2;
    const QPixmap icon = OrvaneSymbols::pixmap(m_symbol, iconSize, foreground, devicePixelRatioF());
    // Centres the icon in its 15-wide slot. An icon larger than the slot gets a negative offset
    // and overhangs evenly on both sides.
    if (!icon.isNull())
        painter.drawPixmap(QPointF(x + (iconWidth - iconSize) / 2.0, (height() - iconSize) / 2.0), icon);
    x += iconWidth + spacing;

    // The badge is placed first, from the right edge inwards, because the title gets only what
    // remains between x and right.
    int right = width() - trailing;
    const QString count = badgeText();
    if (!count.isEmpty()) {
        // Has to come before the measurement below, which takes its font from the painter.
        painter.setFont(OrvaneFont::monospaced(OrvaneFont::Style::subheadline));
        painter.setPen(OrvaneColor::textTertiary());
        const int countWidth = qRound(lineAdvance(painter.font(), count, painter.device()));
        painter.drawText(QRect(right - countWidth, 0, countWidth, height()),
                         Qt::AlignVCenter | Qt::AlignRight, count);
        right -= countWidth + spacing;
    }
    painter.setFont(OrvaneFont::body(QFont::Medium));
    painter.setPen(foreground);
    // In a very narrow row right - x drops below zero; the clamp gives the title no room instead
    // of a negative width.
    const QString title = elidedLine(painter.font(), m_title, std::max(0, right - x), painter.device());
    painter.drawText(QRect(x, 0, std::max(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft, title);
}

SidebarHeading::SidebarHeading(const QString& title, QWidget* parent)
    : TokenLabel(title.toUpper(), OrvaneFont::eyebrow(0.06), OrvaneColor::textTertiary, parent)
    , m_title(title) {
    // The left margin of 8 + 10 = 18 equals contentStart, so the heading lines up with the icons
    // of unindented rows.
    setContentsMargins(8 + fillInset, 20, 8, 4);
}

QColor TeamLabel::teamColor(const Team& team) {
    if (team.color) {
        if (const auto hex = colorFromHex(*team.color))
            return *hex;
    }
    const TeamIconAndColor look = teamIconAndColor(team.key, team.icon, team.color);
    // A colour name the palette does not know ends as teal, so the caller gets a colour in every
    // case.
    return OrvaneColor::teamColor(OrvaneColor::teamFromName(look.color).value_or(OrvaneColor::Team::teal));
}

TeamLabel::TeamLabel(const Team& team, QWidget* parent)
    : QWidget(parent) {
    // Mouse events go to the widget underneath, so a button can carry this label as its face and
    // still be clicked on the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const TeamIconAndColor look = teamIconAndColor(team.key, team.icon, team.color);
    auto* icon = new QLabel(this);
    const int iconSize = QFontMetrics(OrvaneFont::callout()).height() - 2;
    icon->setPixmap(OrvaneSymbols::pixmap(look.symbol, iconSize, teamColor(team), devicePixelRatioF()));
    icon->setFixedWidth(iconWidth);
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(QString());
    auto* name = plainTextLabel(team.name, OrvaneFont::body(QFont::Medium), OrvaneColor::textSecondary, this);
    name->setObjectName(QStringLiteral("TeamName"));
    row->addWidget(icon);
    row->addWidget(name, 1);
    setToolTip(QStringLiteral("%1 (%2)").arg(team.name, team.key));
}

} // namespace orvane
