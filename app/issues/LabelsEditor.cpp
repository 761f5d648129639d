/*
 * Shows an issue's labels as chips and turns a chip's removal or a menu choice into lists of label
 * names for IssueDetailStore::changeLabels. Sending a change alters no widget here: the chips
 * follow the store, whose detailChanged and savingChanged signals run rebuild(). The menu is
 * filled separately, each time it is about to open. A write that throws ends in
 * AppModel::showError.
 */
#include "app/issues/LabelsEditor.h"

#include "app/issues/IssueMenus.h"
#include "app/shell/AppModel.h"
#include "design/page/WrapLayout.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/TokenLabel.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace orvane {

LabelsEditor::LabelsEditor(AppModel* app, std::shared_ptr<IssueDetailStore> store, WorkspaceStore* workspace,
                           QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_store(std::move(store))
    , m_workspace(workspace) {
    setObjectName(u"LabelsEditor"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_noLabels = new TokenLabel(
        u"No labels"_s, OrvaneFont::callout(), [] { return OrvaneColor::textTertiary(); }, this);
    row->addWidget(m_noLabels, 0, Qt::AlignTop);
    m_chips = new QWidget(this);
    // The chips' own width hint is ignored, so many labels wrap within the width the row has left
    // instead of widening the editor.
    m_chips->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    new WrapLayout(4, m_chips);
    row->addWidget(m_chips, 1, Qt::AlignTop);

    m_addButton = new QToolButton(this);
    m_addButton->setAutoRaise(true);
    m_addButton->setPopupMode(QToolButton::InstantPopup);
    m_addButton->setIcon(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textSecondary()));
    m_addButton->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    m_addButton->setAccessibleName(u"Labels"_s);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_menu = new QMenu(m_addButton);
    m_addButton->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &LabelsEditor::fillMenu);
    row->addWidget(m_addButton, 0, Qt::AlignTop);

    connect(m_store.get(), &IssueDetailStore::detailChanged, this, &LabelsEditor::rebuild);
    connect(m_store.get(), &IssueDetailStore::savingChanged, this, &LabelsEditor::rebuild);
    // The icon is drawn in the colour current at that moment, so a change of appearance needs a
    // new one.
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this,
            [this] { m_addButton->setIcon(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textSecondary())); });
    rebuild();
}

// Empty both for an issue without labels and while no detail is loaded, so "No labels" shows in
// either case.
QList<Label> LabelsEditor::labels() const {
    const auto& detail = m_store->detail();
    return detail ? detail->labels : QList<Label>();
}

void LabelsEditor::rebuild() {
    const QList<Label> shown = labels();
    m_noLabels->setVisible(shown.isEmpty());
    // Set before the early return below, because savingChanged can arrive with the labels
    // unchanged.
    m_addButton->setEnabled(!m_store->saving().contains(IssueField::labels));

    // One key per label, its parts split by U+001F, so a new name, colour or order rebuilds the
    // chips too, not just a new id.
    QList<QString> ids;
    for (const Label& label : shown)
        ids.append(label.id + u'\x1f' + label.name + u'\x1f' + label.color.value_or(QString()));
    if (ids == m_shownIds)
        return;
    m_shownIds = ids;
    QLayout* layout = m_chips->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The chip whose remove control was pressed may be the one going.
            widget->hide();
            // Until the event loop deletes it, the old chip is still a child of m_chips; being
            // hidden keeps it out of chipNames().
            widget->deleteLater();
        }
        delete item;
    }
    for (const Label& label : shown) {
        const QString id = label.id;
        const QString name = label.name;
        // A label the directory could not place has no id: its chip removes it by its name.
        auto* chip = new LabelChipView(
            labelChip(label), [this, id, name] { id.isEmpty() ? removeNamed(name) : removeLabel(id); },
            m_chips);
        layout->addWidget(chip);
        chip->show();
    }
    m_chips->setVisible(!shown.isEmpty());
    m_chips->updateGeometry();
}

void LabelsEditor::fillMenu() {
    m_menu->clear();
    if (!m_workspace)
        return;
    const QList<Label> chosen = labels();
    for (const Label& label : m_workspace->lookup().labels()) {
        bool isChosen = false;
        for (const Label& own : chosen)
            isChosen = isChosen || own.id == label.id;
        QString text = label.name;
        // A single '&' would mark a keyboard mnemonic: "R&D" is passed as "R&&D" and reads "R&D"
        // in the menu.
        QAction* action = m_menu->addAction(text.replace(u'&', u"&&"_s));
        if (isChosen) {
            action->setIcon(OrvaneSymbols::icon(u"checkmark"_s, OrvaneColor::textBody()));
            action->setProperty(IssueMenus::symbolProperty, u"checkmark"_s);
        }
        connect(action, &QAction::triggered, this, [this, label] { toggleLabel(label); });
    }
}

// The write goes by name, so the id is first looked up among the issue's current labels.
void LabelsEditor::removeLabel(const QString& labelId) {
    QList<QString> removed;
    for (const Label& label : labels()) {
        if (label.id == labelId)
            removed.append(label.name);
    }
    write({}, std::move(removed));
}

void LabelsEditor::removeNamed(const QString& name) {
    write({}, {name});
}

// Whether to add or remove is decided from the store's labels at the click, not from the checkmark
// drawn when the menu opened.
void LabelsEditor::toggleLabel(const Label& toggled) {
    const QList<Label> current = labels();
    bool chosen = false;
    for (const Label& label : current)
        chosen = chosen || label.id == toggled.id;
    if (chosen) {
        removeLabel(toggled.id);
        return;
    }
    write({toggled.name}, {});
}

void LabelsEditor::write(QList<QString> added, QList<QString> removed) {
    // Not kept: it ends when the service answers.
    runWrite(m_app, m_store, std::move(added), std::move(removed));
}

// Static, with every argument held by value in the coroutine, so the write can outlive the editor.
// The shared pointer keeps the store alive, while a failure is dropped if the AppModel is gone by
// then.
QCoro::Task<void> LabelsEditor::runWrite(QPointer<AppModel> app, std::shared_ptr<IssueDetailStore> store,
                                         QList<QString> added, QList<QString> removed) {
    std::exception_ptr failure;
    try {
        co_await store->changeLabels(std::move(added), std::move(removed));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

QStringList LabelsEditor::chipNames() const {
    QStringList names;
    for (const LabelChipView* chip :
         m_chips->findChildren<LabelChipView*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!chip->isHidden())
            names.append(chip->label().name);
    }
    return names;
}

// Asks for the label's own hidden flag, so the answer holds even while the editor itself is not on
// screen.
bool LabelsEditor::showsNoLabels() const {
    return !m_noLabels->isHidden();
}

} // namespace orvane
