/*
 * Builds the form that creates or edits one deal and turns it into store writes. Its fields write
 * into m_draft as the person changes them, so the create and update inputs are made from the
 * draft, not from the widgets. prepare() commits the money text and names the first problem, and
 * write() then works from the draft as it stands. Names of related records arrive later through
 * m_names, whose signal refills the company and people pickers, while the initiative picker
 * follows its own store. Both refills keep the choice held in the draft.
 */
#include "app/clients/DealFormSheet.h"
#include "kit/stores/FormChanges.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

#include "app/clients/RelatedNames.h"
#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "design/fields/CrmFields.h"
#include "design/page/FormSheetChrome.h"
#include "design/page/SheetOverlay.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// A picker whose rows carry record ids; `none`, when given, is a first row meaning no record.
QComboBox* idPicker(const std::optional<QString>& none, const QList<std::pair<QString, QString>>& rows,
                    const std::optional<QString>& current,
                    std::function<void(std::optional<QString>)> changed) {
    auto* box = new QComboBox;
    // This row is added without item data, and that absence is how the handler below tells it from
    // a record's row.
    if (none)
        box->addItem(*none);
    for (const auto& [id, label] : rows)
        box->addItem(label, id);
    // A current id with no row shows nothing selected rather than another record.
    box->setCurrentIndex(current ? box->findData(*current) : (none ? 0 : -1));
    // `activated` is emitted for a choice the person makes and not for setCurrentIndex(), so
    // selecting a row from code never writes to the draft through `changed`.
    QObject::connect(box, &QComboBox::activated, box, [box, changed = std::move(changed)](int index) {
        const QVariant data = box->itemData(index);
        changed(data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt);
    });
    return box;
}

// The text over an empty editor, which a plain text edit shows only in its own font and colour.
// Drawn on the viewport rather than held by a label there: a label inside the styled editor
// took the editor's text colour and read as typed text.
class ScopeEditor : public QPlainTextEdit {
public:
    explicit ScopeEditor(const QString& text)
        : QPlainTextEdit(text) {}
    static QString hint() { return u"What the customer agreed to, exclusions, and handoff notes"_s; }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class paints first, so the hint lies over the finished background of the
        // editor.
        QPlainTextEdit::paintEvent(event);
        // A document holding even one space is not empty, so the hint goes away with the first
        // character of any kind.
        if (!document()->isEmpty())
            return;
        // Paint events of a scroll area are for its viewport, so the painter has to open on that
        // and not on the editor itself.
        QPainter painter(viewport());
        painter.setFont(OrvaneFont::body());
        painter.setPen(OrvaneColor::textTertiary());
        // Insets the text by 6 at the sides and 4 at top and bottom: a viewport of 300 by 96
        // leaves 288 by 88, and longer text wraps inside it.
        const QRect area = viewport()->rect().adjusted(6, 4, -6, -4);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, hint());
    }
};

} // namespace

QList<DealStage> DealFormSheet::stageOptions(const QList<DealStage>& stages) {
    QList<DealStage> live;
    for (const DealStage& stage : stages) {
        if (!stage.archivedAt)
            live.append(stage);
    }
    // The sort has to be stable for ties: A at 2, B at 1 and C at 1 come out as B, C, A.
    std::stable_sort(live.begin(), live.end(),
                     [](const DealStage& a, const DealStage& b) { return a.position < b.position; });
    return live;
}

// Walks the sorted live stages, so a won stage at position 0 is passed over for an open one at
// position 1. With no live open stage the result is empty, and a new deal starts with no stage
// selected.
std::optional<QString> DealFormSheet::defaultStageId(const QList<DealStage>& stages) {
    for (const DealStage& stage : stageOptions(stages)) {
        if (stage.kind == DealStageKind::open)
            return stage.id;
    }
    return std::nullopt;
}

DealFormSheet::DealFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                             std::optional<Deal> existing, std::optional<QString> companyId,
                             std::optional<QString> contactId, std::function<void(const Deal&)> onSaved,
                             QWidget* parent)
    : ClientFormSheet(std::move(stores), app, router, parent)
    , m_existing(std::move(existing))
    , m_onSaved(std::move(onSaved)) {
    setObjectName(u"DealFormSheet"_s);
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    const QList<DealStage> stages = clients ? clients->stages() : QList<DealStage>();
    // An existing deal fills the whole draft by itself; `companyId` and `contactId` count only for
    // a new one.
    if (m_existing) {
        m_draft = DealDraft(*m_existing);
    } else {
        // A new deal belongs to the signed-in user. Without a workspace, a session or a user in
        // it, the owner stays empty and the picker shows "No owner".
        std::optional<QString> owner;
        const SessionStore* session = workspace ? workspace->session() : nullptr;
        if (const auto current = session ? session->state().session() : std::nullopt;
            current && current->user)
            owner = current->user->id;
        m_draft = DealDraft(defaultStageId(stages), owner, companyId,
                            contactId ? QList<QString>{*contactId} : QList<QString>());
    }
    // Has to exist before the pickers are filled, because the initiative rows, the company picker
    // and rebuildPeople() all read names from it.
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::unheld, this);
    // Kept apart from the draft, whose companyId moves with the picker, so later refills can still
    // offer the company the sheet opened with.
    m_openedCompanyId = m_draft.companyId;
    // Without a workspace the form takes the widest shape: companies are tracked, the initiative
    // row is shown and the noun is that of deals.
    const bool tracksCompanies = !workspace || workspace->tracksCompanies();
    const PipelineNoun pipeline = workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);
    const QString noun = pipeline.title().toLower();

    auto* form = new QWidget;
    auto* fields = new QFormLayout(form);
    m_name = new QLineEdit(m_draft.name);
    m_name->setPlaceholderText(u"Roof replacement \u2014 "_s +
                               (tracksCompanies ? u"Harbour Bakery"_s : u"Maya Lindqvist"_s));
    // The draft takes the text before refreshCanSave(), since canSave() asks the draft.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.name = text;
        refreshCanSave();
    });
    fields->addRow(u"Name"_s, m_name);

    // An archived stage has no row here. A deal that sits in one opens with nothing selected, yet
    // m_draft.stageId keeps its id until the person picks another stage.
    QList<std::pair<QString, QString>> stageRows;
    for (const DealStage& stage : stageOptions(stages))
        stageRows.append({stage.id, stage.name});
    m_stage = idPicker(std::nullopt, stageRows, m_draft.stageId,
                       [this](std::optional<QString> id) { m_draft.stageId = std::move(id); });
    fields->addRow(u"Stage"_s, m_stage);

    QList<std::pair<QString, QString>> owners;
    if (workspace) {
        // A user without a name is listed by email, so no row is left blank.
        for (const User& user : workspace->lookup().users())
            owners.append({user.id, user.name.value_or(user.email)});
    }
    m_owner = idPicker(u"No owner"_s, owners, m_draft.ownerId,
                       [this](std::optional<QString> id) { m_draft.ownerId = std::move(id); });
    fields->addRow(u"Owner"_s, m_owner);

    if (!workspace || workspace->showInitiatives()) {
        // The deal's own initiative first, by its own name; the initiatives' list offers the rest.
        const auto initiativeRows = [this, opened = m_draft.initiativeId] {
            // `opened` is a copy made with the lambda, so refills go on passing the initiative the
            // sheet opened with, even after another one is picked.
            QList<RecordChoice> listed;
            InitiativeStore* initiatives = m_stores ? m_stores->initiatives() : nullptr;
            for (const Initiative& initiative :
                 initiatives ? initiatives->initiatives() : QList<Initiative>())
                listed.append({initiative.id, initiative.name});
            const QStringList chosen = opened ? QStringList{*opened} : QStringList();
            QList<std::pair<QString, QString>> rows;
            for (const RecordChoice& choice :
                 choicesKeeping(listed, m_names->given(RelatedNames::Kind::initiative, chosen), chosen))
                rows.append({choice.id, choice.label});
            return rows;
        };
        m_initiative = idPicker(u"None"_s, initiativeRows(), m_draft.initiativeId,
                                [this](std::optional<QString> id) { m_draft.initiativeId = std::move(id); });
        fields->addRow(u"Initiative"_s, m_initiative);
        if (InitiativeStore* initiatives = m_stores ? m_stores->initiatives() : nullptr) {
            // The list may arrive while the sheet is open: rows follow it, the choice stays.
            connect(initiatives, &InitiativeStore::changed, this, [this, initiativeRows] {
                // Keeps the box silent while its rows are taken out and put back, when its current
                // index passes through values nobody chose.
                const QSignalBlocker blocker(m_initiative);
                // Row 0 is "None" and stays. The rows below move up after each removal, so index 1
                // is removed again and again: four rows take three passes.
                while (m_initiative->count() > 1)
                    m_initiative->removeItem(1);
                for (const auto& [id, label] : initiativeRows())
                    m_initiative->addItem(label, id);
                // Selects by id, since the refilled rows may stand in another order. An id that
                // has no row gives -1, which shows nothing selected and leaves the draft as it
                // was.
                m_initiative->setCurrentIndex(
                    m_draft.initiativeId ? m_initiative->findData(*m_draft.initiativeId) : 0);
            });
        }
    }

    auto* scopeTitle =
        new TokenLabel(u"Agreed scope"_s, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); });
    fields->addRow(scopeTitle);
    m_scope = new ScopeEditor(m_draft.scopeMd);
    m_scope->setMinimumHeight(96);
    // Tab moves on to the next field here and does not type a tab into the scope.
    m_scope->setTabChangesFocus(true);
    // The visible title is a separate row with no tie to the editor, so assistive tools need the
    // name set on the editor itself.
    m_scope->setAccessibleName(u"Agreed scope"_s);
    connect(m_scope, &QPlainTextEdit::textChanged, this,
            [this] { m_draft.scopeMd = m_scope->toPlainText(); });
    fields->addRow(m_scope);

    fields->addRow(
        new TokenLabel(u"Value"_s, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); }));
    m_value = new MacMoneyField(u"Value"_s, m_draft.valueCurrency, m_draft.valueAmount);
    // Runs before the connections below, so filling in the opening amount does not reach the draft
    // as an edit.
    m_value->setAmount(m_draft.valueAmount);
    connect(m_value, &MacMoneyField::amountChanged, this,
            [this](const std::optional<QString>& amount) { m_draft.valueAmount = amount; });
    // Text that does not parse blocks saving in canSave(), so a change of that state has to
    // refresh the button.
    connect(m_value, &MacMoneyField::unparsedChanged, this, [this] { refreshCanSave(); });
    // `textEdited` comes from typing and not from setText(), so text set by code does not set off
    // a commit. Typing commits with true; leaving the field, and prepare(), commit with false.
    connect(m_value->edit(), &QLineEdit::textEdited, this, [this] { m_value->commit(true); });
    connect(m_value->edit(), &QLineEdit::editingFinished, this, [this] { m_value->commit(false); });
    fields->addRow(m_value);

    fields->addRow(
        new TokenLabel(u"Associations"_s, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); }));
    if (tracksCompanies) {
        // The picker starts without records and is filled by fillCompanyPicker(), the same call
        // that refills it when names arrive. A pick stores the company first, because
        // rebuildPeople() filters by m_draft.companyId.
        m_company = idPicker(u"None"_s, {}, std::nullopt, [this](std::optional<QString> id) {
            m_draft.companyId = std::move(id);
            rebuildPeople();
        });
        fillCompanyPicker(m_company, m_names, m_openedCompanyId, m_draft.companyId);
        fields->addRow(u"Company"_s, m_company);
    }
    // The form row holds this fixed container, so rebuildPeople() can swap the menu inside it
    // without touching the form. It must be in place before the first rebuildPeople() call.
    auto* people = new QWidget;
    m_peopleHolder = new QHBoxLayout(people);
    m_peopleHolder->setContentsMargins(0, 0, 0, 0);
    fields->addRow(u"People"_s, people);
    rebuildPeople();
    // The chosen records' own names arrive after the sheet opens.
    connect(m_names, &RelatedNames::changed, this, [this] {
        fillCompanyPicker(m_company, m_names, m_openedCompanyId, m_draft.companyId);
        rebuildPeople();
    });

    // With the noun "deal" a new form is titled "New deal" and its button reads "Create deal"; an
    // existing one gives "Edit deal" and "Save changes". The last argument tells whether the deal
    // is archived now.
    finish((m_existing ? u"Edit "_s : u"New "_s) + noun, m_existing ? u"Save changes"_s : u"Create "_s + noun,
           form, noun, m_existing && m_existing->archivedAt);

    // Comes last, when the picker and its `changed` connection exist. The task starts at once and
    // is not awaited; its result reaches the form through that signal.
    if (workspace && workspace->showInitiatives())
        loadInitiatives(this);
}

// Makes the people menu anew from the store's contacts and the draft. With company A in the draft
// it lists contacts of A and contacts of no company, but not those of B; with no company it lists
// all that are not archived.
void DealFormSheet::rebuildPeople() {
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    QList<RecordChoice> listed;
    for (const Contact& contact : clients ? clients->contacts() : QList<Contact>()) {
        if (contact.archivedAt)
            continue;
        // People of another company are not offered; those already chosen stay chosen.
        if (m_draft.companyId && contact.companyId && *contact.companyId != *m_draft.companyId)
            continue;
        listed.append({contact.id, contact.name});
    }
    QList<MultiSelectMenu::Option> options;
    // The chosen ids go into choicesKeeping() with their names from m_names, because the filter
    // above may have left some of them out of `listed`.
    const QStringList& chosen = m_draft.contactIds;
    for (const RecordChoice& choice :
         choicesKeeping(listed, m_names->given(RelatedNames::Kind::contact, chosen), chosen))
        options.append({choice.id, choice.label});
    if (m_people) {
        m_peopleHolder->removeWidget(m_people);
        // deleteLater() leaves the old menu alive until control is back in the event loop, so it
        // is hidden now and does not show beside the new one.
        m_people->hide();
        m_people->deleteLater();
    }
    // The selection is read from the draft, which is what carries it over from the menu just
    // replaced.
    m_people = new MultiSelectMenu(u"People"_s, options, m_draft.contactIds);
    connect(m_people, &MultiSelectMenu::selectedChanged, this,
            [this](const QStringList& selected) { m_draft.contactIds = selected; });
    m_peopleHolder->addWidget(m_people);
}

// Static and given a QPointer because the sheet may close during the wait. `self` is used only
// before the co_await, and nothing touches the sheet after it.
QCoro::Task<void> DealFormSheet::loadInitiatives(QPointer<DealFormSheet> self) {
    QPointer<InitiativeStore> initiatives = self && self->m_stores ? self->m_stores->initiatives() : nullptr;
    if (initiatives)
        co_await initiatives->restoreAndRefresh();
}

ContentSelection::Kind DealFormSheet::recordKind() const {
    return ContentSelection::Kind::deal;
}

bool DealFormSheet::canSave() const {
    // m_value is null until the constructor has built the field, so an earlier call rests on the
    // draft alone.
    return m_draft.canSave() && !(m_value && m_value->hasUnparsedText());
}

std::optional<QString> DealFormSheet::prepare() {
    // The commit comes first because it can change both the draft's amount and whether unparsed
    // text remains; the checks below depend on the two.
    m_value->commit(false);
    if (m_value->hasUnparsedText())
        return QString::fromUtf16(FieldRules::amountMessage);
    // Only the first problem is returned, so several are met one save at a time. An empty result
    // means nothing was found to stop the save.
    const QStringList problems = m_draft.problems();
    return problems.isEmpty() ? std::nullopt : std::optional(problems.first());
}

QCoro::Task<SavedRecord> DealFormSheet::write() {
    QPointer<ClientsStore> clients = m_stores->clients();
    const auto onSaved = m_onSaved; // the sheet may close while the write runs
    Deal saved;
    if (!m_existing) {
        const CreateDealInput input = m_draft.createInput();
        // Hands over the input and the deals known before the request. This has to precede the
        // co_await, since madeDespite() settles a failure against the store's later list.
        m_creation.sending(input, clients->deals());
        saved = co_await clients->createDeal(input);
    } else {
        m_lastUpdate = m_draft.updateInput(*m_existing);
        // No co_await inside a conditional expression: g++ 12 destroys its temporaries twice.
        if (m_lastUpdate->isEmpty()) {
            // Nothing changed, so no request is sent, and the deal as opened is passed on as the
            // saved one.
            saved = *m_existing;
        } else {
            // A field the person changed that changed elsewhere too since the sheet opened is
            // refused rather than overwritten.
            refuseChangedElsewhere(*m_lastUpdate, *m_existing, recordWithId(clients->deals(), m_existing->id),
                                   u"The deal \u201c%1\u201d"_s.arg(m_existing->name));
            saved = co_await clients->updateDeal(m_existing->id, *m_lastUpdate);
        }
    }
    co_return savedRecord(saved, onSaved);
}

// Asks m_creation, primed by write(), whether the store now holds the deal although the create
// call failed. If so it is reported as a saved record, `onSaved` included; an empty result leaves
// the failure standing.
std::optional<SavedRecord> DealFormSheet::madeDespite(const std::exception_ptr& failure) {
    const auto made = m_creation.settle(failure, m_stores->clients()->deals(), madeByName<Deal>);
    if (!made)
        return std::nullopt;
    return savedRecord(*made, m_onSaved);
}

bool DealFormSheet::offersCreate() const {
    // The input is made afresh on each call, so the answer follows edits made after an earlier
    // attempt.
    return m_creation.offers(m_draft.createInput());
}

// Needs an existing deal, as its id is read without a check; a new deal has nothing to archive.
QCoro::Task<SavedRecord> DealFormSheet::writeArchived(bool archived) {
    QPointer<ClientsStore> clients = m_stores->clients();
    const auto onSaved = m_onSaved;
    // Only the flag: edits not yet saved are dropped.
    UpdateDealInput input;
    input.archived = archived;
    const Deal saved = co_await clients->updateDeal(m_existing->id, input);
    co_return savedRecord(saved, onSaved);
}

DealFormSheet* openDealForm(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                            QWidget* parent, std::optional<Deal> existing, std::optional<QString> companyId,
                            std::optional<QString> contactId, std::function<void(const Deal&)> onSaved) {
    auto* sheet = new DealFormSheet(std::move(stores), app, router, std::move(existing), std::move(companyId),
                                    std::move(contactId), std::move(onSaved), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    SheetOverlay::present(sheet, parent);
    // The pointer is good only until the sheet closes and deletes itself; a caller that keeps it
    // should hold it in a QPointer.
    return sheet;
}

} // namespace orvane
