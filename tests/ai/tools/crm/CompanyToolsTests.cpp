/*
 * Drives the company tools through the fixture's fake service, from JSON arguments to the exact
 * JSON reply. Listing runs at once, while creating and updating first give a plan, whose question
 * or card lines are checked, and then send their input when the plan is applied. The fake records
 * what was sent, so the tests compare both the reply and the recorded input.
 */
#include "tests/ai/tools/crm/CrmToolsFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class CompanyToolsTest : public CrmToolsTest {};

TEST_F(CompanyToolsTest, ListingShowsTheNameAndTheFirstDomain) {
    api->companies = {company("co1", "Acme", {"acme.com", "acme.org"}), company("co2", "Bare")};
    // A blank query counts as no query, so the service gets nullopt. Bare has no domains, and its
    // row leaves the field out.
    EXPECT_EQ(run("list_companies", R"({"query":" "})").json,
              R"({"companies":[{"name":"Acme","domain":"acme.com"},{"name":"Bare"}]})");
    EXPECT_EQ(api->companyQueries, QList<std::optional<QString>>{std::nullopt});
}

TEST_F(CompanyToolsTest, CreatingSendsTheDomainTrimmedAndInLowerCase) {
    ToolPlan card = plan("create_company", R"({"name":"Acme","domain":"  Acme.COM "})");
    EXPECT_EQ(lines(card), (QStringList{"Name: Acme", "Domain: acme.com"}));
    const ToolResult result = apply(card);
    EXPECT_EQ(api->createdCompanies,
              (QList<AssistantCompanyInput>{{QString("Acme"), QList<QString>{"acme.com"}, std::nullopt}}));
    EXPECT_EQ(result.json, R"({"status":"created","company":"Acme"})");
    EXPECT_EQ(result.chips, (QList<SuggestionChip>{SuggestionChip::open("Acme", "/companies/new-company")}));
}

TEST_F(CompanyToolsTest, AnUpdateAddsADomainOnlyWhenItIsNotStoredAlready) {
    api->companies = {company("co1", "Acme", {"acme.com", "Acme.org"})};
    EXPECT_EQ(question(plan("update_company", R"({"company":"Acme","domain":"ACME.com"})")),
              clarification("Nothing to change on Acme — it already matches."));
    EXPECT_EQ(question(plan("update_company", R"({"company":"Globex","domain":"g.com"})")),
              clarification("There is no company named “Globex”."));

    // The typed Acme.org becomes acme.org, which differs in case from the stored Acme.org, so it
    // is appended. The update carries the whole domain list, old entries included.
    ToolPlan card = plan("update_company", R"({"company":"Acme","domain":"Acme.org"})");
    EXPECT_EQ(lines(card), (QStringList{"Company: Acme", "Domain: acme.org"}));
    const ToolResult result = apply(card);
    EXPECT_EQ(api->companyUpdates.first().second.domains,
              (QList<QString>{"acme.com", "Acme.org", "acme.org"}));
    EXPECT_EQ(result.json, R"({"status":"updated","company":"Acme","changed":["domain"]})");
}

TEST_F(CompanyToolsTest, ADomainAddedWhileTheCardWaitedIsKept) {
    api->companies = {company("co1", "Acme", {"acme.com"})};
    ToolPlan card = plan("update_company", R"({"company":"Acme","domain":"acme.io","name":"Acme Inc"})");
    EXPECT_EQ(lines(card), (QStringList{"Company: Acme", "Name: Acme → Acme Inc", "Domain: acme.io"}));
    // Changes the record between planning and applying. The sent list holds acme.net, so applying
    // must read the company again and add acme.io to what it finds then.
    api->companies[0].domains.append("acme.net");
    const ToolResult result = apply(card);
    EXPECT_EQ(api->companyUpdates.first().second,
              (AssistantCompanyInput{QString("Acme Inc"), QList<QString>{"acme.com", "acme.net", "acme.io"},
                                     std::nullopt}));
    EXPECT_EQ(result.json, R"({"status":"updated","company":"Acme Inc","changed":["name","domain"]})");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
