/*
 * Lists an issue's relations as rows and offers a popover for linking another issue. The rows are
 * built from the store's detail, with status types looked up in the workspace store, and the
 * popover's candidates come from the issue list store. Picking a candidate or pressing a row's
 * remove button starts a coroutine on the IssueDetailStore and leaves the rows as they are; they
 * change when the store emits detailChanged and rebuild() runs. A write that throws is reported
 * through AppModel::showError.
 */
#include "app/issues/RelationsSection.h"

#include "app/shell/AppModel.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Carries the issue's id on each candidate entry: fillCandidates() stores it and the itemClicked
// handler reads it back for pickCandidate().
constexpr int issueIdRole = Qt::UserRole + 1;

// Deletes the items and the widgets they hold directly. That is enough for m_rows, where each
// relation is one widget that owns its inner layouts, labels and button.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The row whose remove button was pressed may be the one going.
            widget->hide();
            // The clicked signal may still be running on this button's row, so deletion is left to
            // the event loop.
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

RelationsSection::RelationsSection(AppModel* app, std::shared_ptr<IssueDetailStore> store,
                                   std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_store(std::move(store))
    , m_stores(std::move(stores)) {
    setObjectName(u"RelationsSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(6);
    column->addLayout(m_rows);
    m_linkButton = new QPushButton(u"Link issue…"_s, this);
    m_linkButton->setFont(OrvaneFont::callout());
    m_linkButton->setCursor(Qt::PointingHandCursor);
    m_linkButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_linkButton, &QPushButton::clicked, this, &RelationsSection::openLinking);
    column->addWidget(m_linkButton, 0, Qt::AlignLeft);

    // The link popover: a popup under the button that closes when anything else is clicked.
    m_popover = new QWidget(this, Qt::Popup);
    // As a Qt::Popup this is a window of its own although the section is its parent, so
    // openLinking() places it in global coordinates.
    m_popover->setObjectName(u"LinkIssuePopover"_s);
    m_popover->setFixedWidth(352);
    auto* pop = new QVBoxLayout(m_popover);
    pop->setContentsMargins(12, 12, 12, 12);
    pop->setSpacing(10);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(new QLabel(u"Relation"_s, m_popover));
    m_relationPicker = new QComboBox(m_popover);
    // The entries stand in the order of offeredKinds(), because pickCandidate() turns the chosen
    // index back into a kind through that same list. The preset index below counts in it as well.
    for (const IssueRelationType& kind : offeredKinds())
        m_relationPicker->addItem(label(kind));
    m_relationPicker->setCurrentIndex(2); // relates to
    pickerRow->addWidget(m_relationPicker, 1);
    pop->addLayout(pickerRow);
    m_queryField = new QLineEdit(m_popover);
    m_queryField->setPlaceholderText(u"Find an issue"_s);
    m_queryField->setClearButtonEnabled(true);
    connect(m_queryField, &QLineEdit::textChanged, this, &RelationsSection::fillCandidates);
    pop->addWidget(m_queryField);
    m_candidateList = new QListWidget(m_popover);
    m_candidateList->setFixedHeight(220);
    m_candidateList->setFrameShape(QFrame::NoFrame);
    m_candidateList->setUniformItemSizes(true);
    connect(m_candidateList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickCandidate(item->data(issueIdRole).toString()); });
    pop->addWidget(m_candidateList);

    connect(m_store.get(), &IssueDetailStore::detailChanged, this, &RelationsSection::rebuild);
    // The status glyphs depend on the workspace's lookup, so the rows are rebuilt when it changes.
    // Both this connection and the next are made only if the stores exist at construction.
    if (m_stores && m_stores->workspace())
        connect(m_stores->workspace(), &WorkspaceStore::metaChanged, this, &RelationsSection::rebuild);
    if (m_stores && m_stores->issues())
        connect(m_stores->issues(), &IssueStore::itemsChanged, this, &RelationsSection::fillCandidates);
    rebuild();
}

RelationsSection::~RelationsSection() = default;

const QList<IssueRelationType>& RelationsSection::offeredKinds() {
    return IssueRelationType::knownCases();
}

// An unknown kind is split at '_' and '-', empty parts are dropped and only the first word gets a
// capital: "split__from-issue" becomes "Split from issue".
QString RelationsSection::label(const IssueRelationType& relation) {
    if (relation.isKnown())
        return relation.title();
    QStringList words;
    for (const QString& word : relation.wireValue().split(QRegularExpression(u"[_-]"_s), Qt::SkipEmptyParts))
        words.append(word);
    // A wire value that is empty or made only of separators leaves no words, and words[0] below
    // needs one, so the value is returned as it is.
    if (words.isEmpty())
        return relation.wireValue();
    words[0] = words[0].left(1).toUpper() + words[0].mid(1);
    return words.join(u' ');
}

// A known kind is worded by whether `issueId` is the relation's source, so the same relation can
// read differently from its two ends.
QString RelationsSection::label(const IssueRelation& relation, const QString& issueId) {
    if (!relation.relation.isKnown())
        return label(relation.relation);
    return relation.relation.titleFrom(relation.sourceIssueId == issueId);
}

QList<IssueListItem> RelationsSection::candidates(const QList<IssueListItem>& items, const QString& issueId,
                                                  const QString& query) {
    const QString needle = query.toLower();
    QList<IssueListItem> kept;
    for (const IssueListItem& item : items) {
        if (item.issue.id == issueId)
            continue;
        // An empty query keeps every issue but this one. Otherwise the text may stand anywhere in
        // the title or identifier: "ab-1" finds both AB-1 and AB-12.
        if (needle.isEmpty() || item.issue.title.toLower().contains(needle) ||
            item.issue.identifier.toLower().contains(needle))
            kept.append(item);
    }
    return kept;
}

// Makes all rows anew on each call and refills m_rowTexts in step with them. Without a detail or
// relations only the "No linked issues" label is added, and m_rowTexts stays empty.
void RelationsSection::rebuild() {
    clearLayout(m_rows);
    m_rowTexts.clear();
    const auto& detail = m_store->detail();
    if (!detail || detail->relations.isEmpty()) {
        auto* none = new TokenLabel(u"No linked issues"_s, OrvaneFont::callout(),
                                    [] { return OrvaneColor::textTertiary(); });
        m_rows->addWidget(none);
        return;
    }
    const WorkspaceLookup& lookup =
        m_stores && m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();
    for (const IssueRelation& relation : detail->relations) {
        // The relation may be stored from either end, so the row shows whichever one is not this
        // issue: with source B and target A, issue A's row shows B.
        const QString other =
            relation.sourceIssueId == m_store->issueId() ? relation.targetIssueId : relation.sourceIssueId;
        // Stays empty when the detail does not carry the other issue. The row is still built then,
        // with the raw id as its title, no identifier after the dot and a glyph chosen without a
        // status.
        std::optional<Issue> related;
        for (const Issue& issue : detail->relatedIssues) {
            if (issue.id == other) {
                related = issue;
                break;
            }
        }
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        const OrvaneStatusType type =
            statusTypeRank(related ? lookup.statusType(related->statusId) : std::nullopt);
        layout->addWidget(new StatusGlyph(type, std::nullopt, 15, row), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new TokenLabel(
            related ? related->title : other, OrvaneFont::callout(), [] { return OrvaneColor::textBody(); },
            row);
        // Eliding works together with the ignored width hint below: a long title is shortened to
        // the space the row has, rather than stretching the section.
        title->setElided(true);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(title);
        const QString meta =
            label(relation, m_store->issueId()) + u" · "_s + (related ? related->identifier : QString());
        auto* metaLabel = new TokenLabel(
            meta, OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }, row);
        metaLabel->setElided(true);
        metaLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(metaLabel);
        layout->addLayout(texts, 1);
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setIcon(OrvaneSymbols::icon(u"xmark"_s, OrvaneColor::textTertiary()));
        remove->setAccessibleName(u"Remove relation"_s);
        remove->setToolTip(u"Remove relation"_s);
        remove->setCursor(Qt::PointingHandCursor);
        // A copy for the click handler, since `relation` is only a reference into the detail the
        // store holds now.
        const QString relationId = relation.id;
        connect(remove, &QToolButton::clicked, this, [this, relationId] { removeRelation(relationId); });
        layout->addWidget(remove, 0, Qt::AlignVCenter);
        m_rows->addWidget(row);
        m_rowTexts.append(title->text() + u'\n' + meta);
    }
}

QStringList RelationsSection::rowTexts() const {
    return m_rowTexts;
}

bool RelationsSection::linking() const {
    return m_popover->isVisible();
}

// Fills the list from what the store already holds, so the popover opens without waiting. The
// reload at the end can then refresh it through itemsChanged. The query field keeps its earlier
// text, which still filters the list.
void RelationsSection::openLinking() {
    fillCandidates();
    // Below the button, kept on the screen.
    QPoint at = m_linkButton->mapToGlobal(QPoint(0, m_linkButton->height() + 4));
    if (const QScreen* screen = m_linkButton->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the right edge on the screen: with a room from 0 to 1919 and a width of 352, a
        // button at 1700 moves the popover to 1567. The inner max matters on a screen narrower
        // than the popover, because std::clamp needs an upper bound no lower than the left one.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_popover->width())));
    }
    m_popover->move(at);
    m_popover->show();
    m_queryField->setFocus();
    // The list store then holds issues to choose from; a failure shows what it holds.
    if (m_stores && m_stores->issues())
        m_stores->issues()->reload(); // not kept: the list store guards itself
}

// Runs on opening, on each change of the query and on each itemsChanged, even while the popover is
// hidden. Clearing first also leaves the list empty when there is no issue store.
void RelationsSection::fillCandidates() {
    m_candidateList->clear();
    if (!m_stores || !m_stores->issues())
        return;
    for (const IssueListItem& item :
         candidates(m_stores->issues()->items(), m_store->issueId(), m_queryField->text())) {
        // Passing the list as parent appends the entry and hands it over, so clear() deletes it
        // later.
        auto* entry =
            new QListWidgetItem(item.issue.identifier + u"  "_s + item.issue.title, m_candidateList);
        entry->setData(issueIdRole, item.issue.id);
        entry->setToolTip(item.issue.title);
    }
}

void RelationsSection::pickCandidate(const QString& issueId) {
    m_popover->hide();
    const int index = m_relationPicker->currentIndex();
    // A combo box without a selection reports index -1, which falls back to relatesTo.
    const IssueRelationType kind = index >= 0 && index < offeredKinds().size()
                                       ? offeredKinds().at(index)
                                       : IssueRelationType(IssueRelationType::relatesTo);
    runLink(m_app, m_store, issueId, kind); // not kept
}

void RelationsSection::removeRelation(const QString& relationId) {
    runRemove(m_app, m_store, relationId); // not kept
}

// Static and given everything by value, so a link under way does not depend on this section still
// existing: the coroutine shares ownership of the store and checks `app` before showing a failure.
QCoro::Task<void> RelationsSection::runLink(QPointer<AppModel> app, std::shared_ptr<IssueDetailStore> store,
                                            QString targetId, IssueRelationType relation) {
    std::exception_ptr failure;
    try {
        co_await store->linkRelation(std::move(targetId), relation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

QCoro::Task<void> RelationsSection::runRemove(QPointer<AppModel> app, std::shared_ptr<IssueDetailStore> store,
                                              QString relationId) {
    std::exception_ptr failure;
    try {
        // Removes by the relation's own id, not the other issue's, so two relations to the same
        // issue stay distinct.
        co_await store->removeRelation(std::move(relationId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

} // namespace orvane
