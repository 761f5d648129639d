#include "app/pages/FocusView.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/shell/MacRouter.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

namespace {
constexpr double margins = 56;
constexpr double maxWidth = 1180;

double contentWidth(double areaWidth) {
    const double x = areaWidth - margins;
    return x > 0 ? std::min(x, maxWidth) : 0;
}
} // namespace

FocusView::FocusView(std::shared_ptr<WorkspaceStores> stores, MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_stores(std::move(stores))
    , m_router(router) {
    setFocusPolicy(Qt::StrongFocus);
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(28, 10, 28, 40);
    m_content->setSpacing(4);
    // The workspace's stores load themselves once the workspace is bound; the page follows them.
    if (m_stores && m_stores->work())
        connect(m_stores->work(), &WorkStore::changed, this, &FocusView::rebuild);
    rebuild();
}

int FocusView::continueColumns(double areaWidth) {
    return contentWidth(areaWidth) > 800 ? 3 : 1;
}

bool FocusView::isWide(double areaWidth) {
    const double w = contentWidth(areaWidth);
    return w > 0 && (w - 32) * 0.6 * 0.5 >= 300;
}

double FocusView::inboxWidth(double areaWidth) {
    const double w = contentWidth(areaWidth);
    return isWide(areaWidth) ? (w - 32) * 0.6 * 0.5 : w;
}

void FocusView::setAreaWidth(double width) {
    if (width == m_areaWidth)
        return;
    m_areaWidth = width;
    rebuild();
}

void FocusView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setAreaWidth(width());
}

QList<FocusView::Item> FocusView::focusOrder() const {
    QList<Item> order;
    if (!m_stores || !m_stores->work())
        return order;
    const WorkStore* work = m_stores->work();
    const auto add = [&order](Item::Group group, const QList<IssueListItem>& items) {
        for (const IssueListItem& item : items)
            order.append(Item{group, item.id()});
    };
    add(Item::Group::continueCards, work->continueItems());
    add(Item::Group::attention, work->needsAttention());
    add(Item::Group::recent, work->recentlyTouched());
    add(Item::Group::inbox, work->triage());
    return order;
}

bool FocusView::step(int delta) {
    const QList<Item> order = focusOrder();
    if (order.isEmpty())
        return true;
    const qsizetype at = m_focus ? order.indexOf(*m_focus) : -1;
    if (at < 0)
        m_focus = order.first();
    else
        m_focus = order.at(std::clamp<qsizetype>(at + delta, 0, order.size() - 1));
    return true;
}

bool FocusView::openFocused() {
    if (!m_focus)
        return false;
    if (m_router)
        m_router->push(ContentSelection::of(ContentSelection::Kind::issue, m_focus->id));
    return true;
}

QStringList FocusView::shownTitles() const {
    return m_titles;
}

void FocusView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step(-1);
        return event->accept();
    case Qt::Key_Down:
    case Qt::Key_Right:
        step(1);
        return event->accept();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (openFocused())
            return event->accept();
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void FocusView::rebuild() {
    while (QLayoutItem* item = m_content->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_titles.clear();
    const WorkStore* work = m_stores ? m_stores->work() : nullptr;
    const auto label = [this](const QString& text) {
        auto* line = new QLabel(text, this);
        line->setWordWrap(true);
        m_content->addWidget(line);
        return line;
    };
    label(work ? work->headerLine() : QString());
    auto* title = label(QStringLiteral("Pick up the thread"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    const auto section = [&](const QString& name, const QList<IssueListItem>& items,
                             const QString& emptyTitle) {
        label(QStringLiteral("%1  %2").arg(name).arg(items.size()));
        if (items.isEmpty())
            label(emptyTitle);
        for (const IssueListItem& item : items) {
            m_titles.append(item.issue.title);
            label(item.issue.title);
        }
    };
    if (work) {
        section(QStringLiteral("Continue"), work->continueItems(), QStringLiteral("No active thread"));
        section(QStringLiteral("Needs attention"), work->needsAttention(),
                QStringLiteral("Nothing needs intervention"));
        section(QStringLiteral("Recently touched"), work->recentlyTouched(),
                QStringLiteral("Nothing assigned yet"));
        section(QStringLiteral("Inbox"), work->triage(), QStringLiteral("Inbox clear"));
    }
    m_content->addStretch();
}

} // namespace orvane
