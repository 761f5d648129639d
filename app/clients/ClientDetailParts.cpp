/*
 * Supplies the small building blocks of a record's detail page: labels, rows, panels and the
 * reading column that holds them. The label and layout helpers are the base on which the larger
 * pieces are built, so text format and margins are decided in one place. Rows and links that react
 * later hold QPointers to the router or app model, because they can outlive them. Several helpers
 * return widgets without a parent, which the caller must place in a layout or otherwise own.
 */
#include "app/clients/ClientDetailParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clients/ClientsPageParts.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageRow.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/crm/CrmOptions.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>

namespace orvane {

namespace {

// Opens a record's page unless it is already the top one.
void openUnlessTop(MacRouter* router, const ContentSelection& selection) {
    // The empty test must come before last(), which needs a non-empty list. Only the top is
    // compared: with A then B on the path, opening B does nothing, but opening A pushes it again.
    if (router && (router->path().isEmpty() || !(router->path().last() == selection)))
        router->push(selection);
}

// The reading column asks for its full width rather than its longest line.
class WideColumn : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {800, QWidget::sizeHint().height()}; }
};

} // namespace

TokenLabel* label(const QString& text, const QFont& font, std::function<QColor()> color, QWidget* parent) {
    auto* result = new TokenLabel(text, font, std::move(color), parent);
    // Without this, Qt guesses the format and would render a name containing tags as rich text
    // instead of showing it as typed.
    result->setTextFormat(Qt::PlainText);
    return result;
}

QPushButton* symbolButton(const QString& symbol, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(OrvaneSymbols::icon(symbol, OrvaneColor::textBody(), 14), text, parent);
    button->setIconSize(QSize(14, 14));
    return button;
}

QString connectionWord(const std::optional<ConnectionStrength>& strength) {
    return strength ? CrmOptions::connectionStrengthLabel(*strength) : QString(dash);
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QString(dash) : text;
}

QHBoxLayout* rowLayout(QWidget* content, int spacing) {
    // Giving the widget to the constructor installs the layout on it, so it must not have one
    // already. The same holds for columnLayout.
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QVBoxLayout* columnLayout(QWidget* owner, const QMargins& margins, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

TokenLabel* rowName(const QString& text, std::function<QColor()> color) {
    auto* name = label(text, OrvaneFont::body(), std::move(color));
    // A long name is cut short instead of forcing the row wider.
    name->setElided(true);
    return name;
}

PageRow* openingRow(QWidget* content, QPointer<MacRouter> router, ContentSelection::Kind kind,
                    const QString& id) {
    const ContentSelection selection = ContentSelection::of(kind, id);
    // The lambda copies the QPointer and the selection, so a click after the router is gone
    // reaches openUnlessTop with null and does nothing.
    return new PageRow(content, 40, [router, selection] { openUnlessTop(router, selection); });
}

void addDealCells(QHBoxLayout* row, const Deal& deal, ClientsStore* clients,
                  std::function<QColor()> nameColor) {
    // The stretch of 1 gives the name the spare width, which pushes stage and amount to the right
    // end.
    row->addWidget(rowName(deal.name, std::move(nameColor)), 1);
    const auto stage = clients ? clients->stage(deal) : std::nullopt;
    // Without a store, or when the store finds no stage for the deal, the raw stage id is shown so
    // the cell is not blank.
    row->addWidget(label(stage ? stage->name : deal.stageId, OrvaneFont::subheadline(),
                         [] { return OrvaneColor::textSecondary(); }));
    row->addWidget(label(moneyDisplayText(deal.valueAmount, deal.valueCurrency),
                         OrvaneFont::figures(OrvaneFont::Style::subheadline),
                         [] { return OrvaneColor::textBody(); }));
}

QWidget* markdownView(QPointer<AppModel> app, const QString& text) {
    return new MarkdownTextView(text, [app](const QUrl& url) {
        ClientsPage::openExternalLink(app, url, ClientsPage::externalLinkSchemes());
    });
}

PipelineNoun pipelineNounOf(const std::shared_ptr<WorkspaceStores>& stores) {
    WorkspaceStore* workspace = stores ? stores->workspace() : nullptr;
    // Falls back to deals when there are no stores or no workspace store, so callers get a usable
    // noun in either case.
    return workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);
}

QWidget* keyValueRow(const QString& key, const QString& value, bool mono) {
    auto* row = new QWidget;
    auto* layout = rowLayout(row, 12);
    auto* keyLabel = label(key, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    // The fixed width lines up values across stacked rows: each starts at 140 plus the 12 spacing,
    // 152 from the left. Top alignment keeps the key beside the first line when the value wraps.
    keyLabel->setFixedWidth(140);
    layout->addWidget(keyLabel, 0, Qt::AlignTop);
    auto* valueLabel =
        label(value, mono ? OrvaneFont::figures(OrvaneFont::Style::callout) : OrvaneFont::callout(),
              [] { return OrvaneColor::textBody(); });
    valueLabel->setWordWrap(true);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(valueLabel, 1);
    return row;
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Fill and outline share this path, inset by half a point so the hairline is not clipped at
    // the widget's edge. The fill goes first, or it would cover the inner half of the line.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, OrvaneColor::panelSurface());
    painter.setPen(OrvaneColor::hairline());
    painter.drawPath(path);
}

QVBoxLayout* panelColumn(Panel* panel) {
    return columnLayout(panel, QMargins(12, 12, 12, 12), 8);
}

QWidget* readingColumn(const QList<QWidget*>& blocks) {
    auto* column = new WideColumn;
    auto* layout = columnLayout(column, QMargins(0, 24, 0, 24), 20);
    // Adding a block to the layout makes the column its parent, so the column then owns it.
    for (QWidget* block : blocks)
        layout->addWidget(block);
    // Takes up spare height at the end, so a short page stays at the top instead of spreading its
    // blocks apart.
    layout->addStretch(1);
    return new ReadingColumn({column});
}

QLabel* symbolLabel(const QString& symbol) {
    auto* icon = new QLabel;
    icon->setPixmap(OrvaneSymbols::icon(symbol, OrvaneColor::textTertiary(), 14).pixmap(14, 14));
    return icon;
}

} // namespace orvane
