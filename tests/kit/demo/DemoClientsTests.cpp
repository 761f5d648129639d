/*
 * Checks the demo client for companies, contacts, deals and notes against the backend that stores
 * them. Calls made through clients() return results that run waits for, and the tests then compare
 * those with the backend's lists and with the activity events appended along the way. advance
 * moves the clock between calls, so a timestamp that was renewed can be told from one that was
 * kept. The rules for missing, empty and null input differ between record types, and much of the
 * code pins down those differences.
 */
#include "tests/kit/demo/DemoRecordsFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using DemoClients = DemoRecordsTest;

QStringList namesOf(const QList<Company>& companies) {
    QStringList names;
    for (const Company& company : companies)
        names.append(company.name);
    return names;
}

// Returns a reference into the backend's list, so use it before the next call that changes the
// deals. An unknown id throws, which fails the test instead of handing back a made-up deal.
const Deal& storedDeal(const DemoBackend& backend, const QString& id) {
    for (const Deal& deal : backend.deals) {
        if (deal.id == id)
            return deal;
    }
    throw std::runtime_error("no such deal");
}

TEST_F(DemoClients, CreateCompanyKeepsTheNameAndDerivesTheSlug) {
    CreateCompanyInput input;
    // The name is stored with its outer spaces. In the slug each space becomes one hyphen and
    // letters are lower-cased, so two leading spaces give two hyphens and the trailing one gives
    // one.
    input.name = QStringLiteral("  Harbour Lane Bakery ");
    input.domains = {QStringLiteral("b.example"), QStringLiteral("b.example")};
    const Company company = run(clients().createCompany(input));

    EXPECT_TRUE(isShortIdentifier(company.id, QStringLiteral("company"))) << company.id.toStdString();
    EXPECT_EQ(company.name, input.name);
    EXPECT_EQ(company.slug, QStringLiteral("--harbour-lane-bakery-"));
    // The repeated domain is kept; the list is not made unique.
    EXPECT_EQ(company.domains.size(), 2);
    // No connection strength was given, so the mode stays automatic; the next test gives one and
    // gets manual.
    EXPECT_EQ(company.signalMode, SignalMode(SignalMode::automatic));
    EXPECT_EQ(company.recentInteractionCount, 0);
    EXPECT_EQ(company.createdAt, now());
    // New companies go to the front of their list, while activity events go to the end of theirs.
    EXPECT_EQ(backend->companies.first(), company);

    const ActivityEvent& event = backend->activity.last();
    EXPECT_TRUE(isLowerUUID(event.id)) << event.id.toStdString();
    EXPECT_EQ(event.entityType, ActivityEntityType(ActivityEntityType::company));
    EXPECT_EQ(event.eventType, QStringLiteral("company.created"));
    EXPECT_EQ(event.summary, QStringLiteral("created ") + input.name);
    EXPECT_EQ(event.actorId, DemoData::currentUserID);
}

TEST_F(DemoClients, BlankNamesAreRefusedButALineBreakIsContent) {
    const qsizetype events = backend->activity.size();
    // Covers a null string, plain spaces with a tab, and two Unicode spaces, the no-break space
    // and the em space. All of them count as blank.
    for (const QString& blank : {QString(), QStringLiteral(" \t "), QStringLiteral("\u00a0\u2003")}) {
        CreateCompanyInput company;
        company.name = blank;
        expectFailure(clients().createCompany(company), 400, QStringLiteral("A company needs a name."));
        CreateContactInput contact;
        contact.name = blank;
        expectFailure(clients().createContact(contact), 400, QStringLiteral("A contact needs a name."));
        CreateDealInput deal;
        deal.name = blank;
        expectFailure(clients().createDeal(deal), 400, QStringLiteral("A deal needs a name."));
    }
    // Refused input must not leave an activity event behind.
    EXPECT_EQ(backend->activity.size(), events);

    CreateContactInput lineBreak;
    // A line break is not counted as blank, so the contact is created and its name is kept as it
    // is.
    lineBreak.name = QStringLiteral("\n");
    lineBreak.connectionStrength = ConnectionStrength::strong;
    const Contact contact = run(clients().createContact(lineBreak));
    EXPECT_EQ(contact.name, QStringLiteral("\n"));
    EXPECT_EQ(contact.signalMode, SignalMode(SignalMode::manual));
    EXPECT_EQ(contact.recentInteractionCount, 0);
}

TEST_F(DemoClients, ListsMatchTextKeepArchivedOutAndPage) {
    CreateCompanyInput input;
    input.name = QStringLiteral("Quiet Corner");
    const Company created = run(clients().createCompany(input));
    UpdateCompanyInput archive;
    archive.archived = true;
    // The company created above sits at index 0, so index 1 is a seeded company.
    run(clients().updateCompany(backend->companies.at(1).id, archive));

    const QList<Company> all = run(clients().listCompanies(std::nullopt, true, OffsetPage{100, 0}));
    EXPECT_EQ(all.size(), backend->companies.size());
    const QList<Company> live = run(clients().listCompanies(std::nullopt, false, OffsetPage{100, 0}));
    // One less because exactly one company is archived, so this relies on the seed holding no
    // archived companies.
    EXPECT_EQ(live.size(), all.size() - 1);
    EXPECT_EQ(live.first(), created);
    // The archived company still opens.
    EXPECT_NO_THROW(run(clients().getCompany(backend->companies.at(1).id)));

    EXPECT_EQ(namesOf(run(clients().listCompanies(QStringLiteral("QUIET"), true, OffsetPage{100, 0}))),
              QStringList{QStringLiteral("Quiet Corner")});
    // The query is not trimmed: a single space is searched for literally and finds only names that
    // contain one. The empty string below means no filter at all.
    for (const Company& company : run(clients().listCompanies(QStringLiteral(" "), true, OffsetPage{100, 0})))
        EXPECT_TRUE(company.name.contains(u' ')) << company.name.toStdString();
    EXPECT_EQ(run(clients().listCompanies(QString(), true, OffsetPage{100, 0})).size(), all.size());

    // Limit 2 and offset 1 give the second and third companies. An offset equal to the list's size
    // gives an empty page, not an error.
    EXPECT_EQ(run(clients().listCompanies(std::nullopt, true, OffsetPage{2, 1})), all.mid(1, 2));
    EXPECT_TRUE(run(clients().listCompanies(std::nullopt, true, OffsetPage{10, all.size()})).isEmpty());

    const QList<Contact> quillhaven =
        run(clients().listContacts(std::nullopt, DemoData::quillhavenCompanyID, true, OffsetPage{100, 0}));
    ASSERT_FALSE(quillhaven.isEmpty());
    for (const Contact& contact : quillhaven)
        EXPECT_EQ(contact.companyId, DemoData::quillhavenCompanyID);
}

TEST_F(DemoClients, UpdatesFollowPatchRulesAndRefuseEmptyInput) {
    const QString id = DemoData::odileContactID;
    // The record is looked up before the input is checked: this input is empty as well, yet the
    // answer is not found and not 400.
    expectNotFound(clients().updateContact(QStringLiteral("contact-nobody"), UpdateContactInput{}),
                   QStringLiteral("Contact"));
    expectFailure(clients().updateContact(id, UpdateContactInput{}), 400,
                  QStringLiteral("At least one field is required."));

    const Contact before = run(clients().getContact(id)).contact;
    advance(60);
    UpdateContactInput input;
    // A null patch clears the field, while a field left unset keeps its value, as the e-mails do
    // below.
    input.jobTitle = Patch<QString>::null();
    input.name = QStringLiteral("Odile P.");
    const Contact after = run(clients().updateContact(id, input));
    EXPECT_FALSE(after.jobTitle.has_value());
    EXPECT_EQ(after.name, QStringLiteral("Odile P."));
    EXPECT_EQ(after.emails, before.emails);
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.updatedAt, now());
    EXPECT_EQ(after.signalMode, before.signalMode);
    // The event is written after the change, so it carries the new name.
    EXPECT_EQ(backend->activity.last().summary, QStringLiteral("updated Odile P."));

    // Archiving twice keeps the first time; false clears it.
    UpdateContactInput archive;
    archive.archived = true;
    // Dereferencing copies the date out before the temporary contact is gone. The clock moves on
    // before the second archiving, so a fresh stamp would show up as a difference.
    const QDateTime firstArchive = *run(clients().updateContact(id, archive)).archivedAt;
    advance(60);
    EXPECT_EQ(run(clients().updateContact(id, archive)).archivedAt, firstArchive);
    archive.archived = false;
    EXPECT_FALSE(run(clients().updateContact(id, archive)).archivedAt.has_value());
}

TEST_F(DemoClients, InteractionTimesMakeAContactManualButNotACompany) {
    UpdateContactInput contactInput;
    // Even clearing an interaction time counts as setting it by hand and turns the contact manual.
    contactInput.lastEmailInteractionAt = Patch<QDateTime>::null();
    const QString contactId = DemoData::corwinContactID;
    EXPECT_EQ(run(clients().updateContact(contactId, contactInput)).signalMode,
              SignalMode(SignalMode::manual));

    const QString companyId = DemoData::pennickCompanyID;
    const std::optional<SignalMode> stored = run(clients().getCompany(companyId)).company.signalMode;
    UpdateCompanyInput companyInput;
    // For a company an interaction time leaves the mode alone, and only the connection strength
    // set afterwards makes it manual.
    companyInput.lastEmailInteractionAt = now();
    EXPECT_EQ(run(clients().updateCompany(companyId, companyInput)).signalMode, stored);
    companyInput.connectionStrength = ConnectionStrength::weak;
    EXPECT_EQ(run(clients().updateCompany(companyId, companyInput)).signalMode,
              SignalMode(SignalMode::manual));
}

TEST_F(DemoClients, ContactDealIdsRelinkDeals) {
    const QString contactId = DemoData::odileContactID;
    QList<Deal> linked;
    for (const Deal& deal : backend->deals) {
        if (deal.contactIds.contains(contactId))
            linked.append(deal);
    }
    // Without a linked deal the loop below would prove nothing about unlinking.
    ASSERT_FALSE(linked.isEmpty());
    // A snapshot by value; later changes to the backend's list do not reach it, so old and new
    // deals can be compared by index.
    const QList<Deal> dealsBefore = backend->deals;

    advance(30);
    UpdateContactInput input;
    // An empty list is a value, unlike an unset field, and unlinks the contact from every deal.
    input.dealIds = QList<QString>();
    run(clients().updateContact(contactId, input));
    for (qsizetype i = 0; i < dealsBefore.size(); ++i) {
        const Deal& before = dealsBefore.at(i);
        const Deal& after = backend->deals.at(i);
        if (before.contactIds.contains(contactId)) {
            EXPECT_FALSE(after.contactIds.contains(contactId));
            // Unlinking edits the deal itself, so its revision goes up by one, with a missing
            // revision counted as 0. Deals that never held the contact must stay identical.
            EXPECT_EQ(after.revision, before.revision.value_or(0) + 1);
            EXPECT_EQ(after.updatedAt, now());
        } else {
            EXPECT_EQ(after, before);
        }
    }

    // The unknown id is skipped without an error. The contact goes to the end of the known deal's
    // list, and that is the one deal it then has.
    input.dealIds = QList<QString>{linked.first().id, QStringLiteral("deal-missing")};
    run(clients().updateContact(contactId, input));
    EXPECT_EQ(storedDeal(*backend, linked.first().id).contactIds.last(), contactId);
    EXPECT_EQ(run(clients().getContact(contactId)).deals.size(), 1);
}

TEST_F(DemoClients, CompanyDealIdsMoveDealsBetweenCompanies) {
    const QString company = DemoData::quillhavenCompanyID;
    const QString other = DemoData::repaintDealID;
    // The deal has to start outside the company, or moving it would show nothing.
    ASSERT_NE(storedDeal(*backend, other).companyId, company);
    // Collected before the update, because afterwards these deals can no longer be found by their
    // company.
    QList<QString> ownDeals;
    for (const Deal& deal : backend->deals) {
        if (deal.companyId == company)
            ownDeals.append(deal.id);
    }
    ASSERT_FALSE(ownDeals.isEmpty());

    UpdateCompanyInput input;
    // The list replaces the company's deals as a whole: the named deal is taken over from wherever
    // it was, and the company's earlier deals end up with no company.
    input.dealIds = QList<QString>{other};
    run(clients().updateCompany(company, input));
    EXPECT_EQ(storedDeal(*backend, other).companyId, company);
    for (const QString& id : ownDeals)
        EXPECT_FALSE(storedDeal(*backend, id).companyId.has_value()) << id.toStdString();
}

TEST_F(DemoClients, CompanyActivityIsBuiltFromRecordsNewestFirst) {
    CreateCompanyInput companyInput;
    companyInput.name = QStringLiteral("Feed Co");
    const Company company = run(clients().createCompany(companyInput));
    for (const QString& name : {QStringLiteral("Ana"), QStringLiteral("Bo")}) {
        // Ten seconds between the contacts give each link its own time, so the expected order does
        // not depend on ties.
        advance(10);
        CreateContactInput contact;
        contact.name = name;
        contact.companyId = company.id;
        run(clients().createContact(contact));
    }

    const ActivityPage two = run(clients().listCompanyActivity(company.id, std::nullopt, 2));
    ASSERT_EQ(two.activity.size(), 2);
    // The feed has three entries, Bo, Ana and the creation, so a limit of 2 leaves one over.
    EXPECT_TRUE(two.hasMore);
    EXPECT_EQ(two.activity.at(0).summary, QStringLiteral("Linked the contact “Bo”."));
    // The id joins the company's id, the word contact and the contact's id. That last id itself
    // starts with "contact-", hence the doubled word.
    EXPECT_TRUE(two.activity.at(0).id.startsWith(QStringLiteral("activity-") + company.id +
                                                 QStringLiteral("-contact-contact-")));
    EXPECT_EQ(two.activity.at(0).eventType, QStringLiteral("company.updated"));

    const ActivityPage all =
        run(clients().listCompanyActivity(company.id, HistoryCursor{now(), QStringLiteral("ignored")}, 3));
    ASSERT_EQ(all.activity.size(), 3);
    EXPECT_FALSE(all.hasMore);
    EXPECT_EQ(all.activity.last().id, QStringLiteral("activity-") + company.id + QStringLiteral("-created"));
    EXPECT_EQ(all.activity.last().summary, QStringLiteral("Created this company."));

    const ActivityPage none = run(clients().listCompanyActivity(company.id, std::nullopt, 0));
    EXPECT_TRUE(none.activity.isEmpty());
    // A limit of 0 returns nothing but still reports more, since all the entries remain.
    EXPECT_TRUE(none.hasMore);
    expectNotFound(clients().listCompanyActivity(QStringLiteral("company-none"), std::nullopt, 5),
                   QStringLiteral("Company"));
}

TEST_F(DemoClients, CreateDealResolvesStageAndDefaults) {
    CreateDealInput input;
    input.name = QStringLiteral("Porch");
    // Creating a deal with an unknown stage falls back to the lead stage, whereas updating or
    // moving to one is refused as not found.
    input.stageId = QStringLiteral("stage-nowhere");
    input.valueAmount = QStringLiteral("1200");
    const Deal deal = run(clients().createDeal(input));
    EXPECT_TRUE(isShortIdentifier(deal.id, QStringLiteral("deal")));
    EXPECT_EQ(deal.stageId, DemoData::StageID::lead);
    EXPECT_FALSE(deal.closedAt.has_value());
    EXPECT_EQ(deal.scopeMd, QString());
    EXPECT_TRUE(deal.contactIds.isEmpty());
    // An amount without a currency gets USD.
    EXPECT_EQ(deal.valueCurrency, QStringLiteral("USD"));
    EXPECT_EQ(deal.revision, 1);
    EXPECT_EQ(deal.stageEnteredAt, now());
    EXPECT_EQ(backend->deals.first(), deal);

    input.stageId = DemoData::StageID::won;
    // Without an amount the given EUR is dropped, so a currency is stored only beside an amount.
    // Starting in the won stage also stamps closedAt at once.
    input.valueAmount.reset();
    input.valueCurrency = QStringLiteral("EUR");
    const Deal won = run(clients().createDeal(input));
    EXPECT_EQ(won.closedAt, now());
    EXPECT_FALSE(won.valueCurrency.has_value());
}

TEST_F(DemoClients, UpdateDealStageCurrencyAndRank) {
    const Deal deal = backend->deals.first();
    advance(60);
    UpdateDealInput sameStage;
    // Naming the stage the deal is already in still counts as an edit and raises the revision, but
    // the entry and closing times stay.
    sameStage.stageId = deal.stageId;
    const Deal unchanged = run(clients().updateDeal(deal.id, sameStage));
    EXPECT_EQ(unchanged.revision, deal.revision.value_or(0) + 1);
    EXPECT_EQ(unchanged.stageEnteredAt, deal.stageEnteredAt);
    EXPECT_EQ(unchanged.closedAt, deal.closedAt);

    UpdateDealInput unknownStage;
    unknownStage.stageId = QStringLiteral("stage-gone");
    expectNotFound(clients().updateDeal(deal.id, unknownStage), QStringLiteral("Stage"));
    expectFailure(clients().updateDeal(deal.id, UpdateDealInput{}), 400,
                  QStringLiteral("At least one field is required."));

    UpdateDealInput amount;
    amount.valueAmount = QStringLiteral("99");
    amount.sortRank = QStringLiteral("a1");
    const Deal priced = run(clients().updateDeal(deal.id, amount));
    // A new amount keeps the deal's own currency and falls back to USD only if there was none.
    EXPECT_EQ(priced.valueCurrency, deal.valueCurrency.value_or(QStringLiteral("USD")));
    EXPECT_EQ(priced.sortRank, QStringLiteral("a1"));

    UpdateDealInput clear;
    // Clearing the amount takes the currency with it, although the input does not mention the
    // currency.
    clear.valueAmount = Patch<QString>::null();
    clear.sortRank = Patch<QString>::null();
    const Deal cleared = run(clients().updateDeal(deal.id, clear));
    EXPECT_FALSE(cleared.valueAmount.has_value());
    EXPECT_FALSE(cleared.valueCurrency.has_value());
    EXPECT_FALSE(cleared.sortRank.has_value());
    EXPECT_EQ(backend->activity.last().eventType, QStringLiteral("deal.updated"));
}

TEST_F(DemoClients, MoveDealRestampsAndKeepsRankUnlessGiven) {
    CreateDealInput input;
    input.name = QStringLiteral("Shed");
    input.stageId = DemoData::StageID::won;
    const Deal deal = run(clients().createDeal(input));
    // The deal needs a rank before the move, so that keeping it can be told from having none. This
    // update also brings the revision to 2.
    UpdateDealInput rank;
    rank.sortRank = QStringLiteral("m");
    run(clients().updateDeal(deal.id, rank));

    advance(120);
    MoveDealInput move;
    move.stageId = DemoData::StageID::inProgress;
    // In a move a null rank means keep the present one, while in an update it clears the rank.
    move.sortRank = Patch<QString>::null();
    const Deal moved = run(clients().moveDeal(deal.id, move));
    EXPECT_EQ(moved.stageId, DemoData::StageID::inProgress);
    // Leaving the won stage removes the closing time that creation had set.
    EXPECT_FALSE(moved.closedAt.has_value());
    EXPECT_EQ(moved.sortRank, QStringLiteral("m"));
    EXPECT_EQ(moved.stageEnteredAt, now());
    // Creation gave 1, the rank update 2 and this move 3.
    EXPECT_EQ(moved.revision, 3);
    EXPECT_EQ(backend->activity.last().summary, QStringLiteral("moved Shed to In Progress"));
    EXPECT_EQ(backend->activity.last().eventType, QStringLiteral("deal.moved"));

    advance(5);
    move.sortRank = QStringLiteral("b");
    // The target stage is the one the deal is already in. A move restamps the entry time even so,
    // unlike an update with the same stage.
    const Deal again = run(clients().moveDeal(deal.id, move));
    EXPECT_EQ(again.stageEnteredAt, now());
    EXPECT_EQ(again.sortRank, QStringLiteral("b"));
    EXPECT_EQ(again.revision, 4);

    // The trailing space is part of the id, so it matches no stage; ids are compared as they
    // stand.
    move.stageId = QStringLiteral("stage-lead ");
    expectNotFound(clients().moveDeal(deal.id, move), QStringLiteral("Stage"));
    // The stage in this input is still the bad one, so the answer shows that the deal is looked up
    // first.
    expectNotFound(clients().moveDeal(QStringLiteral("deal-none"), move), QStringLiteral("Deal"));
}

TEST_F(DemoClients, ListDealsFiltersInStoredOrder) {
    const QList<Deal> byCompany = run(clients().listDeals(
        std::nullopt, std::nullopt, DemoData::quillhavenCompanyID, std::nullopt, true, OffsetPage{100, 0}));
    ASSERT_FALSE(byCompany.isEmpty());
    // Built by walking the backend's own list, so the comparison checks the order as well as the
    // filter.
    QList<Deal> expected;
    for (const Deal& deal : backend->deals) {
        if (deal.companyId == DemoData::quillhavenCompanyID)
            expected.append(deal);
    }
    EXPECT_EQ(byCompany, expected);
    EXPECT_EQ(run(clients().listDealStages()), DemoData::dealStages());
}

TEST_F(DemoClients, NotesListByUpdateTimeAndMatchBodies) {
    CreateNoteInput first;
    // A note may have an empty title, where companies, contacts and deals refuse an empty name.
    first.title = QString();
    first.dealId = DemoData::kitchenDealID;
    const Note empty = run(clients().createNote(first));
    EXPECT_TRUE(isShortIdentifier(empty.id, QStringLiteral("note")));
    EXPECT_EQ(empty.bodyMd, QString());
    EXPECT_FALSE(empty.isFavorite);
    CreateNoteInput second;
    second.title = QStringLiteral("Site visit");
    second.bodyMd = QStringLiteral("The BACK gate sticks.");
    const Note visit = run(clients().createNote(second));

    // Created in the same instant: the later one comes first.
    const QList<Note> listed = run(clients().listNotes(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt, false, OffsetPage{2, 0}));
    EXPECT_EQ(listed, (QList<Note>{visit, empty}));
    // Only the body holds these words, and in another case, so this finds the note through its
    // text and not its title.
    EXPECT_EQ(run(clients().listNotes(QStringLiteral("back gate"), std::nullopt, std::nullopt, std::nullopt,
                                      std::nullopt, false, OffsetPage{10, 0})),
              QList<Note>{visit});

    run(clients().setNoteFavorite(empty.id, true));
    // The true near the end asks for favourites only, so the note marked just above has to be
    // among them.
    const QList<Note> favourites = run(clients().listNotes(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, OffsetPage{10, 0}));
    ASSERT_FALSE(favourites.isEmpty());
    EXPECT_EQ(favourites.first().updatedAt, empty.updatedAt);

    advance(10);
    // An update with no fields set is accepted for a note, unlike for contacts and deals. It
    // renews updatedAt and keeps the deal link.
    UpdateNoteInput keep;
    const Note touched = run(clients().updateNote(empty.id, keep));
    EXPECT_EQ(touched.dealId, DemoData::kitchenDealID);
    EXPECT_EQ(touched.updatedAt, now());
    UpdateNoteInput clear;
    clear.dealId = Patch<QString>::null();
    clear.archived = true;
    const Note cleared = run(clients().updateNote(empty.id, clear));
    EXPECT_FALSE(cleared.dealId.has_value());
    // Archived notes are still listed.
    EXPECT_EQ(run(clients().listNotes(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      false, OffsetPage{1, 0}))
                  .first()
                  .id,
              empty.id);
    expectNotFound(clients().getNote(QStringLiteral("note-none")), QStringLiteral("Note"));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
