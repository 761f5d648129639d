/*
 * Checks how CRM drafts for companies, contacts and deals become create and update inputs. The
 * update tests build a stored record, make a draft from it, edit a few fields, then hand a record
 * back to updateInput, which fills in only the fields that differ. Each field of an update can be
 * left out, set, or in many cases sent as null to clear it, and wire() encodes the input to JSON
 * so the tests can tell these apart. Records linked to a company or contact are passed beside the
 * record, since the draft needs them as a baseline too.
 */
#include "api/core/OrvaneCoding.h"
#include "kit/crm/CompanyDraft.h"
#include "kit/crm/ContactDraft.h"
#include "kit/crm/CrmValidation.h"
#include "kit/crm/DealDraft.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Passing a zone explicitly keeps the expected days and instants independent of the machine
// running the tests. Berlin is one hour ahead of UTC on the March dates used here, so local noon
// is 11:00 UTC.
const QTimeZone kZone("Europe/Berlin");

// The trailing Z in the callers' strings makes the result UTC. A string that does not parse gives
// an invalid QDateTime rather than an error, so the literals must be well formed.
QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The keys an update puts on the wire, with their values.
template <class Input>
QJsonObject wire(const Input& input) {
    // QJsonObject keeps its keys sorted, so tests comparing keys() must list the names
    // alphabetically, whatever order the fields were set in.
    return QJsonDocument::fromJson(OrvaneCoding::encode(input)).object();
}

// The texts are already trimmed and the amount has its currency, so a draft made from this record
// produces an empty update until a test edits something.
Company storedCompany() {
    Company company;
    company.id = "c1";
    company.workspaceId = "w1";
    company.name = "Alder Works";
    company.descriptionMd = "Builders";
    company.domains = {"alder.example", "alder.test"};
    company.categories = {"construction", "roofing"};
    // The parts are positional: here the first, third and sixth are set and the others are absent.
    company.primaryLocation = CrmLocation{QString("1 Main St"), {}, QString("Leeds"), {}, {}, QString("UK")};
    company.linkedin = "company/alder";
    company.fundingRaisedAmount = "1200.50";
    company.fundingRaisedCurrency = "USD";
    company.connectionStrength = ConnectionStrength::strong;
    company.createdAt = company.updatedAt = at("2026-01-01T00:00:00Z");
    return company;
}

// Two emails give the ordering test something to swap. Only the email interaction has a date, so a
// calendar day set on a draft counts as a new value.
Contact storedContact() {
    Contact contact;
    contact.id = "p1";
    contact.workspaceId = "w1";
    contact.name = "Ada";
    contact.emails = {"ada@example.com", "ada@work.example"};
    contact.phones = {"555 1234"};
    contact.jobTitle = "Surveyor";
    contact.connectionStrength = ConnectionStrength::weak;
    // 23:30 in Berlin on 4 March.
    contact.lastEmailInteractionAt = at("2026-03-04T22:30:00Z");
    contact.createdAt = contact.updatedAt = at("2026-01-01T00:00:00Z");
    return contact;
}

// Stage and owner are both set so that clearing each can be compared, and the two contacts allow a
// reordering that must not count as a change.
Deal storedDeal() {
    Deal deal;
    deal.id = "d1";
    deal.workspaceId = "w1";
    deal.stageId = "s1";
    deal.ownerId = "u1";
    deal.name = "Extension";
    deal.scopeMd = "Two rooms";
    deal.valueAmount = "5000.00";
    deal.valueCurrency = "USD";
    deal.contactIds = {"p1", "p2"};
    deal.createdAt = deal.updatedAt = at("2026-01-01T00:00:00Z");
    return deal;
}

} // namespace

TEST(CrmDraftsTest, ANewCompanyDraftAndItsCreateInput) {
    CompanyDraft draft;
    EXPECT_EQ(draft.fundingRaisedCurrency, "USD");
    EXPECT_FALSE(draft.connectionStrength);
    EXPECT_FALSE(draft.primaryLocation);
    // The name is the only thing a blank company must have; the other empty fields raise no
    // problem.
    EXPECT_EQ(draft.problems(), QStringList{CrmValidation::nameMessage});
    EXPECT_FALSE(draft.canSave());

    draft.name = "  Alder Works \n";
    // Text made only of blanks counts as no text, so the create input leaves the description out.
    draft.descriptionMd = " \n ";
    draft.socials.x = "@alder";
    draft.socials.facebook = "  https://example.com/alder  ";
    CreateCompanyInput input = draft.createInput();
    EXPECT_EQ(input.name, "Alder Works");
    EXPECT_FALSE(input.descriptionMd);
    EXPECT_FALSE(input.connectionStrength);
    // The list of deals is sent even when empty, unlike the optional fields around it, which leave
    // no key at all.
    EXPECT_EQ(input.dealIds, QList<QString>{});
    // The draft holds USD from the start, but the currency goes out only beside an amount.
    EXPECT_FALSE(input.fundingRaisedCurrency);
    EXPECT_EQ(input.x, "alder");
    EXPECT_EQ(input.facebook, "https://example.com/alder"); // another site: as typed, trimmed
    const QJsonObject json = wire(input);
    EXPECT_FALSE(json.contains("connectionStrength"));
    EXPECT_EQ(json.value("dealIds").toArray().size(), 0);
    // The size check above would also pass for a missing key, because toArray() then gives an
    // empty array. This line proves that the key is there.
    EXPECT_TRUE(json.contains("dealIds"));

    draft.fundingRaisedAmount = "100.00";
    EXPECT_EQ(draft.createInput().fundingRaisedCurrency, "USD");
}

TEST(CrmDraftsTest, ProblemsComeInOrderOnePerList) {
    ContactDraft contact;
    // Two bad emails still give one message: problems() reports once per list, in the order name,
    // emails, phones.
    contact.emails = {"bad", "worse"};
    contact.phones = {"12"};
    EXPECT_EQ(contact.problems(), (QStringList{CrmValidation::nameMessage, CrmValidation::emailMessage,
                                               CrmValidation::phoneMessage}));

    CompanyDraft company;
    company.name = "A";
    company.domains = {"ok.example", "Not A Domain", "also bad"};
    EXPECT_EQ(company.problems(), QStringList{CrmValidation::domainMessage});

    // A deal started in a stage lacks only its name, so setting one is enough to make it savable.
    DealDraft deal(QString("s1"));
    EXPECT_EQ(deal.problems(), QStringList{CrmValidation::nameMessage});
    deal.name = "x";
    EXPECT_TRUE(deal.canSave());
}

TEST(CrmDraftsTest, AnUntouchedDraftUpdatesNothing) {
    const Company company = storedCompany();
    // The linked deal ids go in twice: once to fill the draft and once as the stored state to
    // compare with. Passing different lists would look like an edit.
    EXPECT_TRUE(CompanyDraft(company, {"d1"}).updateInput(company, {"d1"}).isEmpty());
    const Contact contact = storedContact();
    EXPECT_TRUE(ContactDraft(contact, {}, kZone).updateInput(contact, {}, kZone).isEmpty());
    const Deal deal = storedDeal();
    EXPECT_TRUE(DealDraft(deal).updateInput(deal).isEmpty());
}

TEST(CrmDraftsTest, CompanyUpdatesCarryOnlyTheChangedFields) {
    const Company company = storedCompany();
    CompanyDraft draft(company, {"d1", "d2"});
    // For a company, emptied text becomes an explicit null, which clears the stored description;
    // leaving the key out would keep it.
    draft.descriptionMd = "";
    // Repeats are ignored as well as order: three entries here still match the stored two.
    draft.dealIds = {"d2", "d1", "d2"}; // reordered: no change
    // Categories hold the same two values in a new order, and that does count as a change.
    draft.categories = {"roofing", "construction"};
    const UpdateCompanyInput update = draft.updateInput(company, {"d1", "d2"});
    const QJsonObject json = wire(update);
    EXPECT_EQ(json.keys(), (QStringList{"categories", "descriptionMd"}));
    EXPECT_TRUE(json.value("descriptionMd").isNull());

    // A stored description with blanks around it goes back trimmed, untouched or not.
    Company padded = company;
    padded.descriptionMd = "  Builders \n";
    EXPECT_EQ(wire(CompanyDraft(padded, {}).updateInput(padded, {})).value("descriptionMd").toString(),
              "Builders");

    // Blank location parts clear the stored location.
    CompanyDraft blankLocation(company, {});
    // Every part given here trims to nothing, so the whole location counts as absent. The stored
    // company has one, which turns the difference into a null.
    blankLocation.primaryLocation = CrmLocation{" ", "", "", {}, {}, "\n"};
    const QJsonObject cleared = wire(blankLocation.updateInput(company, {}));
    EXPECT_EQ(cleared.keys(), QStringList{"primaryLocation"});
    EXPECT_TRUE(cleared.value("primaryLocation").isNull());
}

// A strength goes out only once the person picked one: sending one for a record that never had
// any would make the service stop inferring it.
TEST(CrmDraftsTest, AConnectionStrengthIsSentOnlyWhenPicked) {
    CompanyDraft newCompany;
    newCompany.name = "Alder";
    newCompany.connectionStrength = ConnectionStrength::noCommunication;
    EXPECT_EQ(wire(newCompany.createInput()).value("connectionStrength").toString(), "no_communication");
    ContactDraft newContact;
    newContact.name = "Ada";
    EXPECT_FALSE(wire(newContact.createInput(kZone)).contains("connectionStrength"));

    Company unratedCompany = storedCompany();
    unratedCompany.connectionStrength.reset();
    Contact unratedContact = storedContact();
    unratedContact.connectionStrength.reset();
    CompanyDraft company(unratedCompany, {});
    ContactDraft contact(unratedContact, {}, kZone);
    // The draft has to keep "no strength" as it is. Falling back to some default would differ from
    // the record and be sent on the next save.
    EXPECT_FALSE(company.connectionStrength);
    EXPECT_TRUE(company.updateInput(unratedCompany, {}).isEmpty());
    EXPECT_TRUE(contact.updateInput(unratedContact, {}, kZone).isEmpty());
    company.connectionStrength = ConnectionStrength::noCommunication;
    contact.connectionStrength = ConnectionStrength::veryStrong;
    // Comparing the whole object also shows that no other field travels with the strength.
    EXPECT_EQ(wire(company.updateInput(unratedCompany, {})),
              (QJsonObject{{"connectionStrength", "no_communication"}}));
    EXPECT_EQ(wire(contact.updateInput(unratedContact, {}, kZone)),
              (QJsonObject{{"connectionStrength", "very_strong"}}));

    // A held strength: a change is sent, the same value is not, and none cannot take it back
    // (the service offers no clear for it), so nothing goes out.
    const Company rated = storedCompany();
    CompanyDraft changed(rated, {});
    EXPECT_EQ(changed.connectionStrength, ConnectionStrength::strong);
    changed.connectionStrength = ConnectionStrength::weak;
    EXPECT_EQ(changed.updateInput(rated, {}).connectionStrength, ConnectionStrength::weak);
    changed.connectionStrength = ConnectionStrength::strong;
    EXPECT_TRUE(changed.updateInput(rated, {}).isEmpty());
    changed.connectionStrength.reset();
    EXPECT_FALSE(wire(changed.updateInput(rated, {})).contains("connectionStrength"));
}

TEST(CrmDraftsTest, ACompanyFundingCurrencyChangeIsSent) {
    const Company company = storedCompany();
    CompanyDraft draft(company, {});
    draft.fundingRaisedCurrency = "EUR";
    const UpdateCompanyInput update = draft.updateInput(company, {});
    EXPECT_FALSE(update.isEmpty());
    EXPECT_EQ(update.fundingRaisedCurrency, "EUR");
    // The amount did not change, so it stays out and the currency goes alone. Absent differs from
    // null, which would clear the amount.
    EXPECT_TRUE(update.fundingRaisedAmount.isAbsent());

    // A new amount brings its currency; a cleared amount sends null and no currency.
    draft.fundingRaisedCurrency = "USD";
    draft.fundingRaisedAmount = "99.00";
    const UpdateCompanyInput changed = draft.updateInput(company, {});
    EXPECT_EQ(changed.fundingRaisedAmount, Patch<QString>(QString("99.00")));
    // USD equals the stored currency but is sent all the same, because the amount moved from
    // 1200.50 to 99.00 and the two travel together.
    EXPECT_EQ(changed.fundingRaisedCurrency, "USD");
    draft.fundingRaisedAmount.reset();
    const UpdateCompanyInput removed = draft.updateInput(company, {});
    EXPECT_TRUE(removed.fundingRaisedAmount.isNull());
    EXPECT_FALSE(removed.fundingRaisedCurrency);

    // Without an amount, a currency means nothing and is not sent.
    Company unfunded = company;
    // With no amount in the record or in the draft, changing USD to EUR must leave the update
    // empty.
    unfunded.fundingRaisedAmount.reset();
    CompanyDraft currencyOnly(unfunded, {});
    currencyOnly.fundingRaisedCurrency = "EUR";
    EXPECT_TRUE(currencyOnly.updateInput(unfunded, {}).isEmpty());
}

TEST(CrmDraftsTest, ListsOfValuesCompareInOrderLinkedRecordsAsSets) {
    const Company company = storedCompany();
    CompanyDraft domains(company, {"d1"});
    // The order of domains is part of their value, so swapping the two sends the full list in its
    // new order.
    domains.domains = {"alder.test", "alder.example"};
    // The input carries the complete new set of deals, not additions and removals: d1 is dropped
    // simply by not being listed.
    domains.dealIds = {"d9"};
    const UpdateCompanyInput update = domains.updateInput(company, {"d1"});
    EXPECT_EQ(update.domains, (QList<QString>{"alder.test", "alder.example"}));
    EXPECT_EQ(update.dealIds, QList<QString>{"d9"});

    const Contact contact = storedContact();
    ContactDraft emails(contact, {"d1", "d2"}, kZone);
    emails.emails = {"ada@work.example", "ada@example.com"};
    // Reordered deals are no change, so only the emails key is expected below.
    emails.dealIds = {"d2", "d1"};
    EXPECT_EQ(wire(emails.updateInput(contact, {"d1", "d2"}, kZone)).keys(), QStringList{"emails"});

    const Deal deal = storedDeal();
    DealDraft contacts(deal);
    contacts.contactIds = {"p2", "p1"};
    EXPECT_TRUE(contacts.updateInput(deal).isEmpty());
    // Removing p1 does change the set, and what goes out is the list that remains.
    contacts.contactIds = {"p2"};
    EXPECT_EQ(contacts.updateInput(deal).contactIds, QList<QString>{"p2"});
}

TEST(CrmDraftsTest, ContactDaysCompareByLocalDayAndGoOutAsNoon) {
    const Contact contact = storedContact();
    ContactDraft draft(contact, {}, kZone);
    // The next line dereferences the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(draft.lastEmailInteractionAt);
    EXPECT_EQ(*draft.lastEmailInteractionAt, (CalendarDay{2026, 3, 4})); // Berlin's day, not UTC's

    Contact sameDay = contact;
    // 05:00 UTC is 06:00 in Berlin, still 4 March. The instant is 17.5 hours earlier than the one
    // the draft was made from, but the day is the same, so nothing is sent.
    sameDay.lastEmailInteractionAt = at("2026-03-04T05:00:00Z");
    EXPECT_TRUE(draft.updateInput(sameDay, {}, kZone).lastEmailInteractionAt.isAbsent());

    draft.lastEmailInteractionAt = CalendarDay{2026, 3, 6};
    // The stored contact has no calendar interaction, so any day set here is a change.
    draft.lastCalendarInteractionAt = CalendarDay{2026, 3, 7};
    const UpdateContactInput moved = draft.updateInput(contact, {}, kZone);
    // A day has no time of its own, so it goes out as local noon. That leaves twelve hours on
    // either side, and a reader in a zone less than twelve hours away still sees 6 March.
    EXPECT_EQ(moved.lastEmailInteractionAt,
              Patch<QDateTime>(QDateTime(QDate(2026, 3, 6), QTime(12, 0), kZone)));
    EXPECT_TRUE(moved.lastCalendarInteractionAt.hasValue());

    // Clearing a day the record holds sends null, whereas a day never set on a new contact is left
    // out of the create input, as checked below.
    draft.lastEmailInteractionAt.reset();
    EXPECT_TRUE(draft.updateInput(contact, {}, kZone).lastEmailInteractionAt.isNull());

    ContactDraft fresh;
    fresh.name = "Bo";
    fresh.lastCalendarInteractionAt = CalendarDay{2026, 3, 6};
    const CreateContactInput input = fresh.createInput(kZone);
    EXPECT_EQ(input.lastCalendarInteractionAt, QDateTime(QDate(2026, 3, 6), QTime(12, 0), kZone));
    EXPECT_FALSE(input.lastEmailInteractionAt);
    EXPECT_FALSE(input.jobTitle);
}

TEST(CrmDraftsTest, DealUpdates) {
    const Deal deal = storedDeal();
    DealDraft draft(deal);
    draft.scopeMd = "  ";
    const UpdateDealInput cleared = draft.updateInput(deal);
    EXPECT_EQ(cleared.scopeMd, QString("")); // cleared scope: empty text, not null
    EXPECT_EQ(wire(cleared).keys(), QStringList{"scopeMd"});

    DealDraft currency(deal);
    // The stored deal has an amount, so a changed currency is worth sending by itself, just as for
    // company funding.
    currency.valueCurrency = "EUR";
    const UpdateDealInput currencyOnly = currency.updateInput(deal);
    EXPECT_EQ(currencyOnly.valueCurrency, "EUR");
    EXPECT_EQ(wire(currencyOnly).keys(), QStringList{"valueCurrency"});

    DealDraft unstaged(deal);
    // The two resets act differently: an emptied owner is sent as null, while an emptied stage
    // sends nothing and the deal stays where it is.
    unstaged.stageId.reset();
    unstaged.ownerId.reset();
    const QJsonObject json = wire(unstaged.updateInput(deal));
    EXPECT_EQ(json.keys(), QStringList{"ownerId"}); // no stage means no stage change
    EXPECT_TRUE(json.value("ownerId").isNull());

    DealDraft placed(QString("s2"), QString("u1"), QString("c1"), {"p1"});
    placed.name = " Loft ";
    placed.valueAmount = "10.00";
    const CreateDealInput input = placed.createInput();
    EXPECT_EQ(input.name, "Loft");
    EXPECT_EQ(input.stageId, "s2");
    // No currency was chosen, so the draft's default goes out beside the amount.
    EXPECT_EQ(input.valueCurrency, "USD");
    // On create, an unset scope is left out; the empty text above is used only when an update
    // clears a stored one.
    EXPECT_FALSE(input.scopeMd);
}

} // namespace orvane::ORVANE_TEST_FILE
