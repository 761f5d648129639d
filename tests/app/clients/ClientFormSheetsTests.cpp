/*
 * Drives the form sheets for contacts, companies, deals, notes, follow-ups, initiatives, cycles
 * and milestones, and checks what each sends, shows and does when its write is held, refused or
 * left without an answer. ClientFormsBackend passes calls on to the demo backend and records the
 * inputs of contact, deal and company-edit writes; the fixture installs it before its base is set
 * up and then loads the stores. A typical test opens a sheet on a stored record or on nothing,
 * edits it through its fields or its draft, saves, waits until isSaving() turns false, and only
 * then reads the recorded inputs, the toasts and the store. Stage choices and the day picker are
 * checked without the fixture.
 */
#include "api/core/WriteEndpoints.h"
#include "app/clients/ClientFormSheets.h"
#include "app/clients/ContactsTableView.h"
#include "app/clients/DealFormSheet.h"
#include "app/notes/NoteComposerSheet.h"
#include "app/planning/CycleFormSheet.h"
#include "app/planning/InitiativeFormSheet.h"
#include "app/planning/ProjectSheets.h"
#include "app/work/FollowUpFormSheet.h"
#include "design/fields/CrmFields.h"
#include "design/page/FormSheetChrome.h"
#include "design/views/TokenLabel.h"
#include "kit/demo/DemoData.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/FormChanges.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/stores/ProjectStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Client writes held at their gates and recorded.
class ClientFormsBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;

    // The input is recorded before the gate is entered, so a call that is still held, or that ends
    // in an error, already counts as an attempt. Tests that look for a second write rely on this
    // order.
    QCoro::Task<Contact> createContact(CreateContactInput input, CancellationToken cancel) override {
        contactCreates.append(input);
        co_await enter(QStringLiteral("createContact"));
        // Throws here when the answer is to be lost without a record being made, so the demo
        // backend never sees the call.
        loseBefore(QStringLiteral("createContact"));
        Contact contact = co_await DemoBackend::createContact(input, cancel);
        // By now the demo backend holds the contact. The sheet gets the same connection error as
        // in the case above and can tell the two apart only by reading the list again.
        loseAfter(QStringLiteral("createContact"));
        co_return contact;
    }
    // The update overrides have no lost-answer steps, so naming one of them in `answerLost`
    // changes nothing.
    QCoro::Task<Contact> updateContact(QString id, UpdateContactInput input,
                                       CancellationToken cancel) override {
        contactUpdates.append(input);
        co_await enter(QStringLiteral("updateContact"));
        Contact contact = co_await DemoBackend::updateContact(id, input, cancel);
        co_return contact;
    }
    // No input is kept for this creation; the test that uses it judges by the number of companies
    // in the store.
    QCoro::Task<Company> createCompany(CreateCompanyInput input, CancellationToken cancel) override {
        co_await enter(QStringLiteral("createCompany"));
        loseBefore(QStringLiteral("createCompany"));
        Company company = co_await DemoBackend::createCompany(input, cancel);
        loseAfter(QStringLiteral("createCompany"));
        co_return company;
    }
    QCoro::Task<Company> updateCompany(QString id, UpdateCompanyInput input,
                                       CancellationToken cancel) override {
        companyUpdates.append(input);
        co_await enter(QStringLiteral("updateCompany"));
        Company company = co_await DemoBackend::updateCompany(id, input, cancel);
        co_return company;
    }

    QCoro::Task<Deal> createDeal(CreateDealInput input, CancellationToken cancel) override {
        dealCreates.append(input);
        co_await enter(QStringLiteral("createDeal"));
        loseBefore(QStringLiteral("createDeal"));
        Deal deal = co_await DemoBackend::createDeal(input, cancel);
        loseAfter(QStringLiteral("createDeal"));
        co_return deal;
    }
    // Recorded on entry, so a refused update is counted too: the deal archiving test expects two
    // entries after one refusal and one success.
    QCoro::Task<Deal> updateDeal(QString id, UpdateDealInput input, CancellationToken cancel) override {
        dealUpdates.append(input);
        co_await enter(QStringLiteral("updateDeal"));
        Deal deal = co_await DemoBackend::updateDeal(id, input, cancel);
        co_return deal;
    }

    // The switch can only turn companies off; left at true, the demo's own setting stands. It
    // takes effect when the metadata is fetched, so a test that flips it must refresh the metadata
    // afterwards.
    QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken cancel) override {
        WorkspaceMeta meta = co_await DemoBackend::getWorkspaceMeta(cancel);
        if (!tracksCompanies && meta.workspace)
            meta.workspace->crmCompanies = false;
        co_return meta;
    }

    // This override and the four creations below add only the lost-answer steps: they record no
    // input and do not call `enter`.
    QCoro::Task<Note> createNote(CreateNoteInput input, CancellationToken cancel) override {
        loseBefore(QStringLiteral("createNote"));
        Note note = co_await DemoBackend::createNote(input, cancel);
        loseAfter(QStringLiteral("createNote"));
        co_return note;
    }

    QCoro::Task<CrmActivity> createActivity(ActivityInput input, CancellationToken cancel) override {
        loseBefore(QStringLiteral("createActivity"));
        CrmActivity activity = co_await DemoBackend::createActivity(input, cancel);
        loseAfter(QStringLiteral("createActivity"));
        co_return activity;
    }

    QCoro::Task<Initiative> createInitiative(CreateInitiativeInput input, CancellationToken cancel) override {
        loseBefore(QStringLiteral("createInitiative"));
        Initiative initiative = co_await DemoBackend::createInitiative(input, cancel);
        loseAfter(QStringLiteral("createInitiative"));
        co_return initiative;
    }

    QCoro::Task<Cycle> createCycle(CreateCycleInput input, CancellationToken cancel) override {
        loseBefore(QStringLiteral("createCycle"));
        Cycle cycle = co_await DemoBackend::createCycle(input, cancel);
        loseAfter(QStringLiteral("createCycle"));
        co_return cycle;
    }

    QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input,
                                                  CancellationToken cancel) override {
        loseBefore(QStringLiteral("createMilestone"));
        ProjectMilestone milestone = co_await DemoBackend::createMilestone(projectId, input, cancel);
        loseAfter(QStringLiteral("createMilestone"));
        co_return milestone;
    }

    // A creation named in `answerLost` loses its answer: after the demo made the record when
    // `madeWhenLost`, before it otherwise.
    void loseBefore(const QString& name) const {
        // The result of declaredWrite is dereferenced unchecked, so the name handed in must be
        // that of a declared write.
        namesWrite(declaredWrite(name)->kind); // as the service's request would, lost or not
        // With `madeWhenLost` true this lets the call through and loseAfter throws instead. For
        // example, `answerLost` = {"createDeal"} with true adds a deal and then fails; with false
        // it fails and adds none.
        if (answerLost.contains(name) && !madeWhenLost)
            throw APIError::transport(URLError{URLError::networkConnectionLost});
    }
    // Has no need to look at `madeWhenLost`: when that is false, loseBefore has already thrown for
    // the same name and this point is not reached.
    void loseAfter(const QString& name) const {
        if (answerLost.contains(name))
            throw APIError::transport(URLError{URLError::networkConnectionLost});
    }

    // Holds write names spelled exactly as the overrides pass them. A name stays in force until a
    // test removes it, so later calls of that write lose their answers too.
    QSet<QString> answerLost;
    // Matters only for names in `answerLost`.
    bool madeWhenLost = false;
    bool tracksCompanies = true;
    // These lists hold attempts in call order, refused ones included. A test that makes a write of
    // its own as preparation clears the list afterwards, so that only the sheet's writes are
    // counted.
    QList<CreateDealInput> dealCreates;
    QList<UpdateDealInput> dealUpdates;
    QList<CreateContactInput> contactCreates;
    QList<UpdateContactInput> contactUpdates;
    QList<UpdateCompanyInput> companyUpdates;
};

class ClientFormSheetsTest : public WorkViewsFixture {
protected:
    // The stores are filled here because the tests take the first contact, company or deal without
    // checking for an empty list.
    void SetUp() override {
        // The lambda reads the fixture's clock at each call, so a later change of `clock` is seen
        // by the backend.
        forms = std::make_shared<ClientFormsBackend>([this] { return clock; });
        // Must come before the base SetUp, so that whatever the base sets up around `backend` gets
        // this one and not another.
        backend = forms;
        WorkViewsFixture::SetUp();
        signIn();
        await(stores->clients()->refresh());
        await(stores->actions()->refresh());     // where a follow-up made is looked for
        await(stores->initiatives()->refresh()); // where an initiative made is looked for
        await(stores->cycles()->refresh());      // where a cycle made is looked for
    }

    // The same object as `backend`, kept under its own type so that tests can reach the recorded
    // inputs and the switches.
    std::shared_ptr<ClientFormsBackend> forms;
};

TEST_F(ClientFormSheetsTest, SaveCannotCreateTwiceWhileItsWriteRuns) {
    ContactFormSheet sheet(stores, app.get(), router.get(), std::nullopt);
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled()); // no name yet
    sheet.nameField()->setText("Ines Varga");
    ASSERT_TRUE(sheet.chrome()->saveButton()->isEnabled());

    // The hold comes before the click, otherwise the write could finish before the further tries
    // below and they would prove nothing.
    backend->gate.hold("createContact");
    sheet.chrome()->saveButton()->click();
    EXPECT_TRUE(sheet.isSaving());
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    sheet.save(); // Command-Return while the write runs
    sheet.chrome()->saveButton()->click();
    backend->gate.release("createContact");
    // Waiting this way runs the event loop, which the write needs in order to finish; after five
    // seconds the test gives up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    // Save was triggered three times, by click, by call and by click again, and one input reached
    // the backend.
    EXPECT_EQ(forms->contactCreates.size(), 1);
    EXPECT_EQ(toastTitles(), QStringList{"Created Ines Varga"});
    ASSERT_FALSE(router->path().isEmpty());
    EXPECT_EQ(router->path().last().kind, ContentSelection::Kind::contact);
    // A created contact is expected at the front of the store's list.
    EXPECT_EQ(stores->clients()->contacts().first().name, "Ines Varga");
}

TEST_F(ClientFormSheetsTest, AnEditSendsOnlyWhatThePersonChanged) {
    // A stored contact the service never gave a connection strength.
    Contact stored = stores->clients()->contacts().first();
    // Only this local copy loses its strength; the contact in the store is left as it was.
    stored.connectionStrength.reset();
    ContactFormSheet sheet(stores, app.get(), router.get(), stored);
    EXPECT_EQ(sheet.activityField()->currentText(), "No activity");

    // Nothing changed: nothing is sent and it counts as saved.
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_TRUE(forms->contactUpdates.isEmpty());
    ASSERT_TRUE(sheet.lastUpdate());
    // An update that is present but empty tells a save that found nothing to change from a sheet
    // that has not saved yet.
    EXPECT_TRUE(sheet.lastUpdate()->isEmpty());

    // A fresh sheet is used because the first one has already finished as saved.
    ContactFormSheet renamed(stores, app.get(), router.get(), stored);
    renamed.nameField()->setText(stored.name + " Jr");
    renamed.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renamed.isSaving(); }, 5000));
    ASSERT_EQ(forms->contactUpdates.size(), 1);
    const UpdateContactInput& sent = forms->contactUpdates.first();
    EXPECT_EQ(sent.name, stored.name + " Jr");
    // Plain optional fields have two states here: empty means the field is left out of the
    // request, and a value means it is sent.
    EXPECT_FALSE(sent.connectionStrength);
    EXPECT_FALSE(sent.emails);
    // A Patch field has three states: absent leaves the stored value alone, null clears it, and a
    // value replaces it. The title was not touched, so it has to be absent; a null here would wipe
    // it.
    EXPECT_TRUE(sent.jobTitle.isAbsent());

    // Picking a strength sends it; clearing the title sends an explicit null. The sheet opens on the
    // contact as the store holds it: a strength it holds but the sheet's copy lacks would be one
    // changed elsewhere.
    const Contact current = *recordWithId(stores->clients()->contacts(), stored.id);
    ContactFormSheet picked(stores, app.get(), router.get(), current);
    // Picks an entry that differs from the one shown, so there is surely a change to send: if
    // index 3 is showing it takes 2, otherwise 3.
    const int pick = picked.activityField()->currentIndex() == 3 ? 2 : 3;
    picked.activityField()->setCurrentIndex(pick);
    // QComboBox emits `activated` only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand to stand for the person's pick.
    Q_EMIT picked.activityField()->activated(pick);
    picked.draft().jobTitle.clear();
    picked.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picked.isSaving(); }, 5000));
    ASSERT_EQ(forms->contactUpdates.size(), 2);
    EXPECT_TRUE(forms->contactUpdates.last().connectionStrength);
    // A null is expected only when there was a title to clear; emptying a title that was already
    // empty is no change.
    if (stored.jobTitle) {
        EXPECT_TRUE(forms->contactUpdates.last().jobTitle.isNull());
    }
}

// Every creation sheet after "Change not confirmed": when the list read again holds the record, the
// sheet closes on it; when it does not, the sheet offers no second Create of the same input until
// the person changes something.
TEST_F(ClientFormSheetsTest, ACreationSheetAfterAnUnconfirmedCreateOffersNoSecondCreate) {
    // The milestone sheet works on a project's detail, which has to be loaded first; without it
    // the milestone row's count would be -1.
    const std::shared_ptr<ProjectDetailStore> project =
        stores->projects()->detailStore(DemoData::kitchenProjectID);
    await(project->refresh());
    // One row of the table below. The sheets share only QDialog as the type handled here, so each
    // row brings its own functions to open, name, check and save its sheet.
    struct Sheet {
        const char* name;
        QString create; // the write
        std::function<QDialog*()> open;
        // Types the given text into the field that names the record, which for some sheets is a
        // title and for others a name.
        std::function<void(QDialog*, const QString&)> name_;
        std::function<bool(QDialog*)> canCreate;
        std::function<bool(QDialog*)> saving;
        std::function<void(QDialog*)> save;
        // Counts records in the store and not calls to the backend, so it also shows whether the
        // list was read again after the lost answer.
        std::function<qsizetype()> listed;
    };
    // Builds the rows for sheets derived from ClientFormSheet, which share their name field, Save
    // button and save call. The static casts hold only as long as `open` returns such a sheet.
    const auto clientSheet = [this](const char* name, const QString& create, std::function<QDialog*()> open,
                                    std::function<qsizetype()> listed) {
        return Sheet{name,
                     create,
                     std::move(open),
                     [](QDialog* sheet, const QString& text) {
                         static_cast<ClientFormSheet*>(sheet)->nameField()->setText(text);
                     },
                     [](QDialog* sheet) {
                         return static_cast<ClientFormSheet*>(sheet)->chrome()->saveButton()->isEnabled();
                     },
                     [](QDialog* sheet) { return static_cast<ClientFormSheet*>(sheet)->isSaving(); },
                     [](QDialog* sheet) { static_cast<ClientFormSheet*>(sheet)->save(); },
                     std::move(listed)};
    };
    const QList<Sheet> sheets = {
        clientSheet(
            "company", "createCompany",
            [this] { return new CompanyFormSheet(stores, app.get(), router.get(), std::nullopt); },
            [this] { return stores->clients()->companies().size(); }),
        clientSheet(
            "contact", "createContact",
            [this] { return new ContactFormSheet(stores, app.get(), router.get(), std::nullopt); },
            [this] { return stores->clients()->contacts().size(); }),
        clientSheet(
            "deal", "createDeal",
            [this] {
                // The company is looked up when the sheet is opened, not when the table is built,
                // so the id is that of a company the store holds at that moment.
                return new DealFormSheet(stores, app.get(), router.get(), std::nullopt,
                                         stores->clients()->companies().first().id);
            },
            [this] { return stores->clients()->deals().size(); }),
        Sheet{
            "note", "createNote", [this] { return new NoteComposerSheet(stores, app.get(), router.get()); },
            [](QDialog* sheet, const QString& text) {
                static_cast<NoteComposerSheet*>(sheet)->titleField()->setText(text);
            },
            [](QDialog* sheet) { return static_cast<NoteComposerSheet*>(sheet)->saveButton()->isEnabled(); },
            [](QDialog* sheet) { return static_cast<NoteComposerSheet*>(sheet)->isSaving(); },
            [](QDialog* sheet) { static_cast<NoteComposerSheet*>(sheet)->save(); },
            [this] { return stores->clients()->notes().size(); }},
        Sheet{"follow-up", "createActivity",
              [this] {
                  return new FollowUpFormSheet(stores, app.get(), std::nullopt,
                                               stores->clients()->contacts().first().id, std::nullopt);
              },
              [](QDialog* sheet, const QString& text) {
                  static_cast<FollowUpFormSheet*>(sheet)->titleField()->setText(text);
              },
              [](QDialog* sheet) {
                  return static_cast<FollowUpFormSheet*>(sheet)->chrome()->saveButton()->isEnabled();
              },
              [](QDialog* sheet) { return static_cast<FollowUpFormSheet*>(sheet)->isSaving(); },
              [](QDialog* sheet) { static_cast<FollowUpFormSheet*>(sheet)->save(); },
              // The follow-ups the actions list shows, where its read-back looks.
              [this] {
                  // The follow-ups are spread over sections that can also hold other kinds of
                  // waiting item, so they are counted by their subject kind across the sections.
                  qsizetype count = 0;
                  for (const ActionSection& section : stores->actions()->sections())
                      count += std::count_if(
                          section.items.cbegin(), section.items.cend(),
                          [](const WaitingItem& item) { return item.subjectKind == u"follow_up"; });
                  return count;
              }},
        Sheet{"initiative", "createInitiative",
              [this] { return new InitiativeFormSheet(app.get(), router.get(), stores, std::nullopt); },
              [](QDialog* sheet, const QString& text) {
                  static_cast<InitiativeFormSheet*>(sheet)->nameField()->setText(text);
              },
              [](QDialog* sheet) {
                  return static_cast<InitiativeFormSheet*>(sheet)->chrome()->saveButton()->isEnabled();
              },
              [](QDialog* sheet) { return static_cast<InitiativeFormSheet*>(sheet)->isSaving(); },
              [](QDialog* sheet) { static_cast<InitiativeFormSheet*>(sheet)->save(); },
              [this] { return stores->initiatives()->initiatives().size(); }},
        Sheet{"cycle", "createCycle", [this] { return new CycleFormSheet(app.get(), stores, std::nullopt); },
              [](QDialog* sheet, const QString& text) {
                  static_cast<CycleFormSheet*>(sheet)->nameField()->setText(text);
              },
              [](QDialog* sheet) {
                  return static_cast<CycleFormSheet*>(sheet)->chrome()->saveButton()->isEnabled();
              },
              [](QDialog* sheet) { return static_cast<CycleFormSheet*>(sheet)->isSaving(); },
              [](QDialog* sheet) { static_cast<CycleFormSheet*>(sheet)->save(); },
              [this] { return stores->cycles()->cycles().size(); }},
        Sheet{"milestone", "createMilestone", [project] { return new MilestoneSheet(project, std::nullopt); },
              [](QDialog* sheet, const QString& text) {
                  static_cast<MilestoneSheet*>(sheet)->nameField()->setText(text);
              },
              [](QDialog* sheet) {
                  return static_cast<MilestoneSheet*>(sheet)->chrome()->saveButton()->isEnabled();
              },
              [](QDialog* sheet) { return static_cast<MilestoneSheet*>(sheet)->isSaving(); },
              [](QDialog* sheet) { static_cast<MilestoneSheet*>(sheet)->save(); },
              [project] { return project->detail() ? project->detail()->milestones.size() : qsizetype(-1); }},
    };
    // Every plain creation the service declares has a sheet here, but a project's, which no sheet
    // makes (the assistant does, and looks before it makes a second).
    for (const WriteEndpoint& declared : writeEndpoints()) {
        // Selects declared writes that are sent once, land in a list and have a name beginning
        // with "create". A newly declared creation of that sort makes this test fail until it gets
        // a row above.
        if (declared.repeat != WriteRepeat::sendOnce || declared.landing != WriteLanding::list ||
            !declared.name.startsWith(u"create") || declared.name == u"createProject")
            continue;
        // EXPECT and not ASSERT, so one run names each creation that lacks a row.
        EXPECT_TRUE(
            std::ranges::any_of(sheets, [&](const Sheet& row) { return row.create == declared.name; }))
            << "no sheet row for " << declared.name.toString().toStdString();
    }
    for (const Sheet& row : sheets) {
        // Each sheet goes through both outcomes, the made one first; with eight rows that gives
        // sixteen passes.
        for (const bool made : {true, false}) {
            SCOPED_TRACE(std::string(row.name) +
                         (made ? ": the service made it" : ": the service did not make it"));
            // Set again in each pass, because the part for a record that was not made empties it
            // halfway.
            forms->answerLost = {row.create};
            forms->madeWhenLost = made;
            // Taken anew each time, since the passes in which the record is made leave it in the
            // store.
            const qsizetype before = row.listed();
            std::unique_ptr<QDialog> sheet(row.open());
            // The name differs for each row and outcome, for example "Lost answer deal made" and
            // "Lost answer deal not made", so a record left by an earlier pass cannot pass for
            // this one.
            const QString name = QStringLiteral("Lost answer ") + row.name + (made ? " made" : " not made");
            row.name_(sheet.get(), name);
            ASSERT_TRUE(row.canCreate(sheet.get()));
            row.save(sheet.get());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !row.saving(sheet.get()); }, 5000));
            // With n records before, the store must show n + 1 if the service made the record,
            // although the sheet was never told so, and n if it did not.
            EXPECT_EQ(row.listed(), before + (made ? 1 : 0));
            if (made) {
                EXPECT_EQ(sheet->result(), QDialog::Accepted);
                continue;
            }
            EXPECT_NE(sheet->result(), QDialog::Accepted);
            EXPECT_FALSE(row.canCreate(sheet.get()));
            // From here on a write would be answered and would add a record, so the unchanged
            // count below shows that the second save sent nothing.
            forms->answerLost.clear();
            row.save(sheet.get()); // pressed anyway: nothing is sent
            // Gives a send that was wrongly queued the chance to start before the checks.
            QCoreApplication::processEvents();
            EXPECT_FALSE(row.saving(sheet.get()));
            EXPECT_EQ(row.listed(), before);
            // The block belongs to the input and not to the sheet: a changed name turns Create on
            // again, and typing the refused name back turns it off once more.
            row.name_(sheet.get(), name + " again");
            EXPECT_TRUE(row.canCreate(sheet.get()));
            row.name_(sheet.get(), name);
            EXPECT_FALSE(row.canCreate(sheet.get()));
        }
    }
    forms->answerLost.clear();
}

// A field the person changed that changed elsewhere too since the sheet opened is refused with
// nothing sent; one changed only elsewhere is left as the service holds it.
TEST_F(ClientFormSheetsTest, AnEditOfAFieldChangedElsewhereSinceTheSheetOpenedIsRefused) {
    for (const bool sameField : {false, true}) {
        SCOPED_TRACE(sameField ? "the same field changed elsewhere" : "another field changed elsewhere");
        // Read anew in each pass, because the first pass leaves the contact with another name and
        // job title.
        const Contact opened = stores->clients()->contacts().first();
        ContactFormSheet sheet(stores, app.get(), router.get(), opened);
        // Stands for another person's edit. It goes through the same store after the sheet was
        // built, so the sheet's copy is now older than the store's.
        UpdateContactInput elsewhere;
        elsewhere.jobTitle = Patch<QString>(sameField ? QString("Theirs") : QString("Changed elsewhere"));
        await(stores->clients()->updateContact(opened.id, elsewhere));
        // The other person's write was recorded as well; dropping it leaves only what the sheet
        // sends.
        forms->contactUpdates.clear();
        // With the same field there are three differing titles: the one the sheet opened on,
        // "Theirs" in the store and "Mine" in the draft. Otherwise the sheet changes the name
        // while the title changed elsewhere.
        if (sameField)
            sheet.draft().jobTitle = "Mine";
        else
            sheet.nameField()->setText(opened.name + " Jr");
        sheet.save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
        const Contact now = *recordWithId(stores->clients()->contacts(), opened.id);
        if (sameField) {
            // The conflict is found before the write, so the backend is not called at all and
            // "Theirs" stays in place.
            EXPECT_TRUE(forms->contactUpdates.isEmpty());
            EXPECT_TRUE(sheet.chrome()->errorLabel()->text().contains("changed elsewhere"))
                << sheet.chrome()->errorLabel()->text().toStdString();
            EXPECT_EQ(now.jobTitle, QString("Theirs"));
            continue;
        }
        ASSERT_EQ(forms->contactUpdates.size(), 1);
        EXPECT_EQ(forms->contactUpdates.first().name, opened.name + " Jr");
        // The sheet still holds the old title; sending it along with the name would undo the
        // change made elsewhere.
        EXPECT_TRUE(forms->contactUpdates.first().jobTitle.isAbsent());
        EXPECT_EQ(now.jobTitle, QString("Changed elsewhere"));
    }
}

TEST_F(ClientFormSheetsTest, AFailedWriteKeepsTheSheetOpenWithTheMessage) {
    const Company stored = stores->clients()->companies().first();
    CompanyFormSheet sheet(stores, app.get(), router.get(), stored);
    sheet.nameField()->setText("Renamed Cafe");
    // The refusal is used up by one call, which is why the second save below goes through without
    // it being taken out.
    backend->failures.insert("updateCompany", serverRefusal("Name taken."));
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_EQ(sheet.chrome()->errorLabel()->text(), "Name taken.");
    EXPECT_TRUE(toastTitles().isEmpty());
    EXPECT_EQ(sheet.nameField()->text(), "Renamed Cafe");
    // Zero is also what a dialog reports before it has finished, so this shows that the sheet was
    // not accepted.
    EXPECT_EQ(sheet.result(), 0);

    // The message stays while the next try runs.
    backend->gate.hold("updateCompany");
    // The gate keeps this second try in flight long enough to read the error label while it runs.
    sheet.save();
    EXPECT_TRUE(sheet.isSaving());
    EXPECT_EQ(sheet.chrome()->errorLabel()->text(), "Name taken.");
    backend->gate.release("updateCompany");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    // The comparison is with the whole list, so it also shows that the refused try raised no
    // toast.
    EXPECT_EQ(toastTitles(), QStringList{"Saved Renamed Cafe"});
}

// The row titles of a sheet's form, in order; rows without a title are left out.
QStringList rowTitles(const QWidget& sheet) {
    QStringList titles;
    // A sheet may be made of several form layouts, so its whole tree of children is searched and
    // the titles are joined into one list.
    for (const QFormLayout* form : sheet.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // A row that spans both columns has no item in the label place, and itemAt returns
            // null for it; a label that is not a QLabel is skipped by the cast below.
            if (const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole)) {
                if (const auto* label = qobject_cast<const QLabel*>(item->widget()))
                    titles.append(label->text());
            }
        }
    }
    return titles;
}

TEST_F(ClientFormSheetsTest, TheContactSheetShowsItsRowsAndTheCompanyPickerOnlyWhenCompaniesAreTracked) {
    const QString companyId = stores->clients()->companies().first().id;
    {
        // The company is handed in as the starting value, which both halves of this test then
        // follow: first through the picker, then without one.
        ContactFormSheet sheet(stores, app.get(), router.get(), std::nullopt, companyId);
        // The first five titles are checked in order and "Phone numbers" only for being there, so
        // rows added further down do not break the test.
        EXPECT_EQ(rowTitles(sheet).mid(0, 5),
                  (QStringList{"Name", "Email addresses", "Company", "Job title", "Description"}));
        EXPECT_TRUE(rowTitles(sheet).contains("Phone numbers"));
        EXPECT_EQ(sheet.nameField()->placeholderText(), "Full name");
        EXPECT_EQ(sheet.jobTitleField()->placeholderText(), u"Owner, Estimator, Office manager\u2026"_qs);
        // The field is null in a workspace that does not track companies, so it has to be checked
        // before it is used.
        ASSERT_TRUE(sheet.companyField());
        EXPECT_EQ(sheet.companyField()->itemText(0), "None");
        // The shown text is the company's name, but the entry's data carries the id.
        EXPECT_EQ(sheet.companyField()->currentData().toString(), companyId);
    }

    // A workspace without companies: no Company row, and the seeded company still goes out.
    forms->tracksCompanies = false;
    // The override applies the switch only when metadata is fetched; without this refresh the
    // workspace would go on tracking companies.
    await(workspace->refreshMeta());
    ASSERT_FALSE(workspace->tracksCompanies());
    ContactFormSheet sheet(stores, app.get(), router.get(), std::nullopt, companyId);
    EXPECT_FALSE(sheet.companyField());
    EXPECT_FALSE(rowTitles(sheet).contains("Company"));
    sheet.nameField()->setText("Noor Haddad");
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    ASSERT_EQ(forms->contactCreates.size(), 1);
    // This sheet has no picker to read, so the id can only come from the one passed to the
    // constructor.
    EXPECT_EQ(forms->contactCreates.first().companyId, companyId);
}

TEST_F(ClientFormSheetsTest, TheContactSheetOffersTheDealsOfItsCompanyAndFollowsThePicker) {
    // Reads the names from the button's menu, so it shows what a person would be offered and not
    // what the draft holds.
    const auto offered = [](const ContactFormSheet& sheet) {
        QStringList names;
        for (const QAction* action : sheet.dealsField()->button()->menu()->actions())
            names.append(action->text());
        return names;
    };
    // States the rule apart from the sheet: a deal is offered if it is not archived and either no
    // company is chosen, the deal has no company, or the two companies match.
    const auto expected = [&](const std::optional<QString>& companyId) {
        QStringList names;
        for (const Deal& deal : stores->clients()->deals()) {
            // With "company-quillhaven" chosen, a deal without a company stays in, a deal of
            // another company drops out, and an archived one is left out even if its company
            // matches.
            if (!deal.archivedAt && (!companyId || !deal.companyId || deal.companyId == companyId))
                names.append(deal.name);
        }
        return names;
    };
    const QString companyId = "company-quillhaven";
    ContactFormSheet sheet(stores, app.get(), router.get(), std::nullopt, companyId);
    // If both lists were equal, the check after the picker changes could pass without the menu
    // having followed it.
    ASSERT_NE(expected(companyId), expected(std::nullopt)); // the seed has deals of other companies
    EXPECT_EQ(offered(sheet), expected(companyId));

    // A chosen deal of that company stays chosen when the person picks no company.
    std::optional<Deal> own;
    for (const Deal& deal : stores->clients()->deals()) {
        // Takes the first live deal that truly belongs to the company. One without a company would
        // be offered too, but would not show that a company's own deal stays chosen.
        if (!own && !deal.archivedAt && deal.companyId == companyId)
            own = deal;
    }
    ASSERT_TRUE(own);
    sheet.dealsField()->toggle(own->id);
    // Index 0 is the "None" entry. Setting it does not emit `activated`, hence the signal sent by
    // hand after it.
    sheet.companyField()->setCurrentIndex(0);
    Q_EMIT sheet.companyField()->activated(0);
    EXPECT_EQ(offered(sheet), expected(std::nullopt));
    // The draft is what gets sent and the field is what is shown; both must keep the deal.
    EXPECT_EQ(sheet.draft().dealIds, QList<QString>{own->id});
    EXPECT_EQ(sheet.dealsField()->selected(), QStringList{own->id});
}

TEST_F(ClientFormSheetsTest, AFailedArchiveStaysInTheSheetAndASuccessClosesIt) {
    const Contact contact = stores->clients()->contacts().first();
    const Company company = stores->clients()->companies().first();
    // Both sheets are opened before either record is archived, so the company sheet has been open
    // throughout the contact's case.
    ContactFormSheet contactSheet(stores, app.get(), router.get(), contact);
    CompanyFormSheet companySheet(stores, app.get(), router.get(), company);
    struct Case {
        ClientFormSheet* sheet;
        const char* call;
        QString name;
    };
    for (const Case& c : {Case{&contactSheet, "updateContact", contact.name},
                          Case{&companySheet, "updateCompany", company.name}}) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(c.sheet->archiveControls());
        // Toasts pile up over the two cases, so the refused archive is measured against the count
        // at its start and not against zero.
        const qsizetype toasts = toastTitles().size();
        // The refusal and the hold are used together: the hold gives time to look at the running
        // sheet, and the release lets the call go on to be refused.
        backend->failures.insert(c.call, serverRefusal("Archiving is off."));
        backend->gate.hold(c.call);
        c.sheet->setArchived(true);
        EXPECT_TRUE(c.sheet->isSaving());
        // Archiving and saving write to the same record, so while one runs neither button may
        // start another.
        EXPECT_FALSE(c.sheet->archiveControls()->button()->isEnabled());
        EXPECT_FALSE(c.sheet->chrome()->saveButton()->isEnabled());
        backend->gate.release(c.call);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.sheet->isSaving(); }, 5000));
        EXPECT_EQ(c.sheet->chrome()->errorLabel()->text(), "Archiving is off.");
        EXPECT_EQ(toastTitles().size(), toasts);
        EXPECT_EQ(c.sheet->result(), 0);

        // The refusal was used up by the first try, so the same call now succeeds and the sheet
        // closes.
        c.sheet->setArchived(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.sheet->isSaving(); }, 5000));
        EXPECT_EQ(toastTitles().last(), "Archived " + c.name);
        EXPECT_EQ(c.sheet->result(), int(QDialog::Accepted));
    }
}

TEST_F(ClientFormSheetsTest, TheCompanySheetEditsCategoriesFundingSocialAndDeals) {
    const Company stored = *stores->clients()->company(QStringLiteral("company-quillhaven"));
    // Collected in the store's order, which matters because the lists below are compared entry by
    // entry.
    QStringList linked;
    for (const Deal& deal : stores->clients()->deals()) {
        if (deal.companyId == stored.id)
            linked.append(deal.id);
    }
    // Opened and saved untouched: none of the new fields is written.
    {
        CompanyFormSheet sheet(stores, app.get(), router.get(), stored);
        // Its deals are offered once the sheet has read the company's own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.dealsField()->isEnabled(); }, 5000));
        EXPECT_EQ(sheet.dealsField()->selected(), linked);
        sheet.save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
        // The deals read by the sheet itself must not count as a change by the person, or the
        // update would not be empty.
        ASSERT_TRUE(sheet.lastUpdate());
        EXPECT_TRUE(sheet.lastUpdate()->isEmpty());
    }
    CompanyFormSheet sheet(stores, app.get(), router.get(), stored);
    sheet.categoriesField()->toggle(QStringLiteral("roofing"));
    // An amount that cannot be read keeps Save off until it is mended.
    QTest::keyClicks(sheet.fundingField()->edit(), "12,5,0");
    sheet.fundingField()->commit(false);
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    sheet.fundingField()->edit()->setText("250000");
    sheet.fundingField()->commit(false);
    EXPECT_TRUE(sheet.chrome()->saveButton()->isEnabled());
    QLineEdit* linkedin = sheet.socialFields()->networkEdit(FieldRules::SocialNetwork::linkedin);
    // Selecting first makes the typed text replace whatever the field held; otherwise it would be
    // mixed with a stored value.
    linkedin->selectAll();
    QTest::keyClicks(linkedin, "quillhaven");
    QTest::keyClick(linkedin, Qt::Key_Return);
    // The deal must not be linked yet, because toggling a linked one would take it off instead of
    // adding it.
    const QString other = stores->clients()->deals().last().id;
    ASSERT_FALSE(linked.contains(other));
    // This is a second sheet with its own read of the company's deals, so the wait in the block
    // above does not cover it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.dealsField()->isEnabled(); }, 5000));
    sheet.dealsField()->toggle(other);
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    ASSERT_FALSE(forms->companyUpdates.isEmpty());
    // A reference into the recorded list, good only while no further company update is added.
    const UpdateCompanyInput& sent = forms->companyUpdates.last();
    // The whole list is sent, old entries first and the new one last, not just the addition.
    EXPECT_EQ(sent.categories, (QList<QString>(stored.categories) << "roofing"));
    ASSERT_TRUE(sent.fundingRaisedAmount.hasValue());
    // Typed as "250000", sent as text with two decimals.
    EXPECT_EQ(sent.fundingRaisedAmount.value(), "250000.00");
    EXPECT_TRUE(sent.fundingRaisedCurrency);
    ASSERT_TRUE(sent.linkedin.hasValue());
    EXPECT_EQ(sent.linkedin.value(), "quillhaven");
    // As with the categories, the deals go out as the full new set; sending the new deal alone
    // would drop the ones already linked.
    EXPECT_EQ(sent.dealIds, (QList<QString>(linked) << other));
    // Fields that were not edited stay out of the update even though others in the same form
    // changed.
    EXPECT_TRUE(sent.lastEmailInteractionAt.isAbsent());
    EXPECT_FALSE(sent.domains);
}

TEST_F(ClientFormSheetsTest, TheContactSheetSetsAndClearsInteractionDays) {
    Contact stored = stores->clients()->contacts().first();
    // The copy is given a known start: no email day and a calendar day of 3 February 2026, so one
    // toggle has a day to clear and the other has one to set.
    stored.lastEmailInteractionAt.reset();
    stored.lastCalendarInteractionAt = QDateTime(QDate(2026, 2, 3), QTime(11, 0));
    ContactFormSheet sheet(stores, app.get(), router.get(), stored);
    ASSERT_TRUE(sheet.lastCalendarField()->day());
    // Unchecking an existing day is a wish to clear it, so it goes out as null and not as absent.
    sheet.lastCalendarField()->toggle()->setChecked(false);
    sheet.lastEmailField()->toggle()->setChecked(true);
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    ASSERT_EQ(forms->contactUpdates.size(), 1);
    const UpdateContactInput& sent = forms->contactUpdates.first();
    EXPECT_TRUE(sent.lastCalendarInteractionAt.isNull());
    // Only the presence of a day is checked here; which day a freshly checked picker gives is
    // covered by the OptionalDayPicker test.
    ASSERT_TRUE(sent.lastEmailInteractionAt.hasValue());
    EXPECT_FALSE(sent.dealIds);
    EXPECT_TRUE(sent.linkedin.isAbsent());
}

// A stage of the given kind and position, for the stage choices.
DealStage stageOf(const QString& id, DealStageKind kind, qint64 position, bool archived = false) {
    DealStage stage;
    stage.id = id;
    stage.kind = kind;
    stage.position = position;
    // The time given is the present one and is not compared by the test; the stage just has to
    // carry an archive date.
    if (archived)
        stage.archivedAt = QDateTime::currentDateTimeUtc();
    return stage;
}

TEST(DealFormStagesTest, ANewDealStartsOnTheFirstLiveOpenStageByPosition) {
    // The positions are out of order on purpose of the cases: an archived open stage and a won
    // stage both stand at 0, ahead of the live open ones, and two open stages share position 1.
    const QList<DealStage> stages{
        stageOf("won", DealStageKind::won, 0),    stageOf("three", DealStageKind::open, 3),
        stageOf("one-a", DealStageKind::open, 1), stageOf("gone", DealStageKind::open, 0, true),
        stageOf("one-b", DealStageKind::open, 1), stageOf("lost", DealStageKind::lost, 2),
    };
    // "won" at 0 is not open and "gone" at 0 is archived. Of the live open stages at 3, 1 and 1
    // the lowest is 1, and the tie goes to the one listed first, "one-a".
    EXPECT_EQ(DealFormSheet::defaultStageId(stages), "one-a");
    QStringList offered;
    for (const DealStage& stage : DealFormSheet::stageOptions(stages))
        offered.append(stage.id);
    // Won and lost stages can be chosen and only the archived one is left out. Sorted by position
    // this gives 0, 1, 1, 2, 3, with the two at 1 kept in list order.
    EXPECT_EQ(offered, (QStringList{"won", "one-a", "one-b", "lost", "three"}));
    // These are "won", "gone" and "lost": no stage among them is both open and live, so there is
    // no default.
    EXPECT_FALSE(DealFormSheet::defaultStageId({stages[0], stages[3], stages[5]}));
}

TEST_F(ClientFormSheetsTest, ADealFromAContactIsSeededAndCreatedOnce) {
    const Contact contact = *stores->clients()->contact(QStringLiteral("contact-odile"));
    // The company is needed as the deal's starting value, and the comparison with the draft below
    // would mean little without one.
    ASSERT_TRUE(contact.companyId);
    // Collects the deals passed to the sheet's callback, to show that it runs once and for which
    // record.
    QList<Deal> told;
    DealFormSheet sheet(stores, app.get(), router.get(), std::nullopt, contact.companyId, contact.id,
                        [&told](const Deal& deal) { told.append(deal); });
    EXPECT_EQ(sheet.windowTitle(), "New deal");
    EXPECT_EQ(sheet.draft().companyId, contact.companyId);
    EXPECT_EQ(sheet.draft().contactIds, QList<QString>{contact.id});
    EXPECT_EQ(sheet.draft().ownerId, DemoData::currentUserID);
    EXPECT_EQ(sheet.draft().stageId, DealFormSheet::defaultStageId(stores->clients()->stages()));
    // People of other companies are not offered.
    EXPECT_TRUE(sheet.peopleField()->summary().contains(contact.name));

    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    // The spaces around the name are there to show that they are trimmed from both the request and
    // the toast.
    sheet.nameField()->setText("  Porch rebuild  ");
    backend->gate.hold("createDeal");
    sheet.chrome()->saveButton()->click();
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    // A direct call gets round the disabled button, so the sheet itself has to refuse a second
    // write while the first runs.
    sheet.save();
    backend->gate.release("createDeal");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    ASSERT_EQ(forms->dealCreates.size(), 1);
    const CreateDealInput& sent = forms->dealCreates.first();
    EXPECT_EQ(sent.name, "Porch rebuild");
    EXPECT_FALSE(sent.valueAmount);
    EXPECT_FALSE(sent.valueCurrency); // no amount, no currency
    EXPECT_FALSE(sent.scopeMd);
    EXPECT_EQ(toastTitles(), QStringList{"Created Porch rebuild"});
    ASSERT_EQ(told.size(), 1);
    ASSERT_FALSE(router->path().isEmpty());
    // The page opened has to be that of the deal the callback was given, so both are tied to one
    // record.
    EXPECT_EQ(router->path().last(), ContentSelection::of(ContentSelection::Kind::deal, told.first().id));
}

TEST_F(ClientFormSheetsTest, ADealEditSendsOnlyWhatChangedAndClearsWithNull) {
    // The service holds a value and an owner: a sheet's copy that held them while the store did
    // not would be a deal changed elsewhere.
    UpdateDealInput valued;
    valued.valueAmount = Patch<QString>(QStringLiteral("1200.00"));
    valued.valueCurrency = QStringLiteral("EUR");
    valued.ownerId = Patch<QString>(DemoData::currentUserID);
    // Uses the deal that the update returns, so the sheet's copy and the store agree; a copy taken
    // earlier would lack the new value and owner.
    const Deal stored = await(stores->clients()->updateDeal(stores->clients()->deals().first().id, valued));
    // The preparing update was recorded too and would spoil the counts below.
    forms->dealUpdates.clear();

    // Unchanged: nothing is sent, it counts as saved and no page opens.
    {
        const auto before = router->path();
        QList<Deal> told;
        DealFormSheet sheet(stores, app.get(), router.get(), stored, std::nullopt, std::nullopt,
                            [&told](const Deal& deal) { told.append(deal); });
        EXPECT_EQ(sheet.windowTitle(), "Edit deal");
        // The same people in reverse order are not a change, so this must still send nothing.
        sheet.draft().contactIds = QList<QString>(stored.contactIds.rbegin(), stored.contactIds.rend());
        sheet.save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
        EXPECT_TRUE(forms->dealUpdates.isEmpty());
        // The callback runs even though there was nothing to write, since the sheet counts as
        // saved.
        EXPECT_EQ(told.size(), 1);
        EXPECT_EQ(toastTitles().last(), "Saved " + stored.name);
        EXPECT_EQ(router->path(), before);
    }
    // Clearing the value and the owner sends explicit nulls and no currency.
    {
        DealFormSheet sheet(stores, app.get(), router.get(), stored);
        // Clearing the text alone does not hand the value over; the commit that follows does.
        sheet.valueField()->edit()->clear();
        sheet.valueField()->commit(false);
        // Index 0 stands for no owner, as the null checked below shows.
        sheet.ownerField()->setCurrentIndex(0);
        Q_EMIT sheet.ownerField()->activated(0);
        sheet.save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
        ASSERT_EQ(forms->dealUpdates.size(), 1);
        const UpdateDealInput& sent = forms->dealUpdates.last();
        EXPECT_TRUE(sent.valueAmount.isNull());
        EXPECT_TRUE(sent.ownerId.isNull());
        // A currency has no meaning once the amount is cleared, so it is left out and not sent as
        // null.
        EXPECT_FALSE(sent.valueCurrency);
        EXPECT_FALSE(sent.name);
        EXPECT_FALSE(sent.contactIds);
        EXPECT_TRUE(sent.initiativeId.isAbsent());
        EXPECT_FALSE(sent.archived);
    }
}

TEST_F(ClientFormSheetsTest, ArchivingADealSendsOnlyTheFlagAndAFailureStaysInTheSheet) {
    const Deal stored = stores->clients()->deals().first();
    DealFormSheet sheet(stores, app.get(), router.get(), stored);
    ASSERT_TRUE(sheet.archiveControls());
    // An edit left unsaved, to show that archiving does not carry it along.
    sheet.nameField()->setText("Not saved");
    backend->failures.insert("updateDeal", serverRefusal("Locked."));
    backend->gate.hold("updateDeal");
    sheet.setArchived(true);
    EXPECT_TRUE(sheet.isSaving());
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    EXPECT_FALSE(sheet.archiveControls()->button()->isEnabled());
    backend->gate.release("updateDeal");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_EQ(sheet.chrome()->errorLabel()->text(), "Locked.");
    EXPECT_TRUE(toastTitles().isEmpty());

    sheet.setArchived(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    // Both tries count, the refused one as well, because updateDeal records its input before it
    // enters the gate.
    ASSERT_EQ(forms->dealUpdates.size(), 2);
    UpdateDealInput onlyFlag;
    onlyFlag.archived = true;
    // Compares the whole input and not one field, so a name or any other field slipping into the
    // update would be noticed.
    EXPECT_EQ(forms->dealUpdates.last(), onlyFlag);
    // The toast names the deal as stored, not by the text typed into the field.
    EXPECT_EQ(toastTitles(), QStringList{"Archived " + stored.name});
    EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
}

TEST(OptionalDayPickerTest, CheckingSetsTheShownDayAndAPickedDayComesBack) {
    // A fixed time makes the day shown by an empty picker predictable.
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    // Starts without a day: the box is unchecked and the date field is disabled, though it already
    // shows the day of `now`.
    OptionalDayPicker picker(std::nullopt, now);
    EXPECT_FALSE(picker.toggle()->isChecked());
    EXPECT_FALSE(picker.picker()->isEnabled());
    picker.toggle()->setChecked(true);
    ASSERT_TRUE(picker.day());
    EXPECT_EQ(picker.day()->isoString(), "2026-03-10");
    picker.picker()->setDate(QDate(2026, 4, 2));
    // Setting the date in code is not a choice by the user, so the signal for one is sent by hand.
    Q_EMIT picker.picker()->userDateChanged(QDate(2026, 4, 2));
    EXPECT_EQ(picker.day()->isoString(), "2026-04-02");
    picker.toggle()->setChecked(false);
    // Unchecked means no day at all, whatever the date field still shows.
    EXPECT_FALSE(picker.day());
    picker.toggle()->setChecked(true);
    // The picker kept the chosen 2 April while unchecked; it does not fall back to 10 March, the
    // day it began with.
    EXPECT_EQ(picker.day()->isoString(), "2026-04-02");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
