/*
 * Checks how the contact tools list, create and update contacts, using the fake service and the
 * plan-then-apply steps of the fixture. Listing tests fix the row limit, the shortening of names
 * and the fields that are left out. Creating and updating tests compare the card with the input
 * the fake recorded, since the two may differ in spacing. Stored contacts are edited directly in
 * the fake when a test needs a change to happen between plan and apply.
 */
#include "tests/ai/tools/crm/CrmToolsFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class ContactToolsTest : public CrmToolsTest {};

TEST_F(ContactToolsTest, ListingShowsFiveRowsInTheServicesOrderAndSaysWhenThereIsMore) {
    // One character over the limit for a listed name: 61 letters come back as 59 plus an ellipsis,
    // 60 characters in all, while the 60-letter name below stays whole.
    const QString longName = QString(61, QLatin1Char('n'));
    struct Case {
        qsizetype count;
        QString query;
        QString json;
    } cases[] = {
        {8, "   ",
         R"({"contacts":[{"name":"C0"},{"name":"C1"},{"name":"C2"},{"name":"C3"},{"name":"C4"}],"more":true})"},
        {5, " ana ",
         R"({"contacts":[{"name":"C0"},{"name":"C1"},{"name":"C2"},{"name":"C3"},{"name":"C4"}]})"},
    };
    // Eight contacts give C0 to C4 and "more":true; exactly five give the same rows with no "more"
    // field.
    for (const Case& c : cases) {
        api->contacts.clear();
        // The fake appends to this list on each call, so without clearing it the second case would
        // find two queries and fail the size check.
        api->contactQueries.clear();
        for (qsizetype i = 0; i < c.count; ++i)
            api->contacts.append(contact(QStringLiteral("c%1").arg(i), QStringLiteral("C%1").arg(i)));
        const ToolResult result = run("list_contacts", QStringLiteral(R"({"query":"%1"})").arg(c.query));
        EXPECT_EQ(result.json, c.json);
        ASSERT_EQ(api->contactQueries.size(), 1);
        EXPECT_EQ(api->contactQueries.first(),
                  c.query.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(c.query.trimmed()));
        EXPECT_TRUE(result.chips.isEmpty());
    }

    Contact full = contact("c1", longName, {"ana@example.com", "second@example.com"}, {"+1 555"});
    full.lastHeardFromAt = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
    // The empty email string of the second contact is treated like a missing one: its row holds
    // the name alone.
    api->contacts = {full, contact("c2", QString(60, QLatin1Char('s')), {""}, {})};
    // The reply gives the local date, so the expected text goes through the same conversion and
    // holds in whatever time zone the test runs.
    const QString heard = full.lastHeardFromAt->toLocalTime().date().toString(Qt::ISODate);
    EXPECT_EQ(run("list_contacts", "{}").json,
              QStringLiteral(R"({"contacts":[{"name":"%1…","email":"ana@example.com","phone":"+1 555",)"
                             R"("lastHeardFrom":"%2"},{"name":"%3"}]})")
                  .arg(QString(59, QLatin1Char('n')), heard, QString(60, QLatin1Char('s'))));
}

TEST_F(ContactToolsTest, CreatingShowsTheCardAndSendsTheTrimmedValues) {
    api->companies = {company("co1", "Acme")};
    ToolPlan card =
        plan("create_contact", R"({"name":" Ana Lima ","email":" Ana@Example.com ","phone":" +1 555 ",)"
                               R"("jobTitle":" Owner ","company":"Acme"})");
    // The name line shows the typed spaces, hence two after the colon, while email, phone and
    // title are already trimmed on the card. The email keeps its capitals.
    EXPECT_EQ(lines(card), (QStringList{"Name:  Ana Lima ", "Email: Ana@Example.com", "Phone: +1 555",
                                        "Title: Owner", "Company: Acme"}));
    // Planning must not write anything; the contact is sent when the card is applied.
    EXPECT_TRUE(api->createdContacts.isEmpty());
    const ToolResult result = apply(card);
    ASSERT_EQ(api->createdContacts.size(), 1);
    EXPECT_EQ(api->createdContacts.first(),
              (AssistantContactInput{QString("Ana Lima"), QList<QString>{"Ana@Example.com"},
                                     QList<QString>{"+1 555"}, QString("co1"), QString("Owner")}));
    EXPECT_EQ(result.json, R"({"status":"created","contact":"Ana Lima"})");
    EXPECT_EQ(result.chips,
              (QList<SuggestionChip>{SuggestionChip::open("Ana Lima", "/contacts/new-contact")}));
}

TEST_F(ContactToolsTest, TheCompanyIsAskedAboutOnlyWhereCompaniesAreKept) {
    EXPECT_EQ(question(plan("create_contact", R"({"name":"Ana","company":"Nowhere"})")),
              clarification("There is no company named “Nowhere”."));
    // With companies not tracked, the same unknown name raises no question: the argument is
    // dropped from both the card and the input.
    meta.companiesTracked = false;
    ToolPlan card = plan("create_contact", R"({"name":"Ana","company":"Nowhere"})");
    EXPECT_EQ(lines(card), QStringList{"Name: Ana"});
    apply(card);
    EXPECT_EQ(api->createdContacts.last().companyId, std::nullopt);
}

TEST_F(ContactToolsTest, AnUpdateOnlyAddsWhatDiffers) {
    Contact ana = contact("c1", "Ana Lima", {"ana@example.com", "ana@work.com"}, {"+1 555"});
    ana.companyId = "co1";
    api->contacts = {ana};
    api->companies = {company("co1", "Acme")};
    const QString nothing = clarification("Nothing to change on Ana Lima — it already matches.");
    // Each of these three requests repeats stored values, so no card is made. Ana is enough to
    // find Ana Lima, and the name is compared after trimming.
    EXPECT_EQ(question(plan("update_contact", R"({"contact":"Ana","email":"ana@example.com"})")), nothing);
    EXPECT_EQ(question(plan("update_contact", R"({"contact":"Ana","name":" Ana Lima "})")), nothing);
    EXPECT_EQ(question(plan("update_contact", R"({"contact":"Ana","company":"Acme","phone":"+1 555"})")),
              nothing);
    EXPECT_EQ(question(plan("update_contact", R"({"contact":"Nobody","name":"X"})")),
              clarification("There is no contact named “Nobody”."));

    ToolPlan card = plan("update_contact", R"({"contact":"Ana","email":"ANA@example.com","name":"Ana L."})");
    EXPECT_EQ(lines(card),
              (QStringList{"Contact: Ana Lima", "Name: Ana Lima → Ana L.", "Email: ANA@example.com"}));
    const ToolResult result = apply(card);
    ASSERT_EQ(api->contactUpdates.size(), 1);
    EXPECT_EQ(api->contactUpdates.first().first, "c1");
    // Emails go out as the full list, whereas phones, company and title stay nullopt because the
    // request did not mention them.
    EXPECT_EQ(api->contactUpdates.first().second,
              (AssistantContactInput{QString("Ana L."),
                                     QList<QString>{"ana@example.com", "ana@work.com", "ANA@example.com"},
                                     std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(result.json, R"({"status":"updated","contact":"Ana L.","changed":["name","email"]})");
    EXPECT_EQ(result.chips, (QList<SuggestionChip>{SuggestionChip::open("Ana L.", "/contacts/c1")}));
}

TEST_F(ContactToolsTest, AnAddressAddedWhileTheCardWaitedIsKept) {
    api->contacts = {contact("c1", "Ana Lima", {"ana@example.com"}, {"+1 555"})};
    ToolPlan card = plan("update_contact", R"({"contact":"Ana","email":"new@example.com","phone":"+1 777"})");
    // Someone else adds an address and a number before the card is applied.
    api->contacts[0].emails.append("other@example.com");
    // Both lists must be merged with the contact as it is at apply time. Sending the list seen
    // while planning would drop +1 666 and the other address.
    api->contacts[0].phones.append("+1 666");
    apply(card);
    ASSERT_EQ(api->contactUpdates.size(), 1);
    EXPECT_EQ(api->contactUpdates.first().second.emails,
              (QList<QString>{"ana@example.com", "other@example.com", "new@example.com"}));
    EXPECT_EQ(api->contactUpdates.first().second.phones, (QList<QString>{"+1 555", "+1 666", "+1 777"}));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
