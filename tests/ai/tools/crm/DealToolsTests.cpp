/*
 * Tests the deal tools at two levels: the amount and link helpers are called directly, and the
 * tools run through the catalogue by name. Stages and members come from the workspace facts, while
 * deals, companies and contacts come from the fake service. Names in the arguments are resolved to
 * ids during planning, where an unclear one gives a question in place of a card. Applying the card
 * then sends an input whose unsaid or unchanged fields stay empty.
 */
#include "ai/tools/crm/DealTools.h"

#include "tests/ai/tools/crm/CrmToolsFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class DealToolsTest : public CrmToolsTest {
protected:
    void SetUp() override {
        // The base must run first: it creates the api that the lines below write to.
        CrmToolsTest::SetUp();
        meta.dealStages = {stage("s1", "Lead", DealStageKind::open, 1),
                           stage("s2", "Won", DealStageKind::won, 2)};
        api->companies = {company("co1", "Acme")};
        api->contacts = {contact("c1", "Cara Diaz")};
    }
};

TEST_F(DealToolsTest, AmountsAreWrittenInTheRecordsOwnCurrency) {
    // Whole amounts lose their decimals (5000.00 gives $5,000) and others show two (1200.5 gives
    // $1,200.50). The currency code may be in lower case. With no currency, an unrecognised one or
    // text that is not a number, the amount comes back as it was.
    struct Case {
        const char* amount;
        std::optional<QString> currency;
        QString text;
    } cases[] = {
        {"12000", QString("USD"), "$12,000"},
        {"1200.5", QString("USD"), "$1,200.50"},
        {"0", QString("USD"), "$0"},
        {"5000.00", QString("usd"), "$5,000"},
        {"1200.5", QString("EUR"), "€1,200.50"},
        {"1200", QString("GBP"), "£1,200"},
        {"1200.5", std::nullopt, "1200.5"},
        {"1200.5", QString("XQZ"), "1200.5"},
        {"1200.5", QString("points"), "1200.5"},
        {"abc", QString("USD"), "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DealTools::formatAmount(QString::fromLatin1(c.amount), c.currency), c.text) << c.amount;
}

TEST_F(DealToolsTest, LinksResolveOwnerCompanyAndContactInOrderAndStopAtTheFirstQuestion) {
    // A member without a name, whose line on the card must fall back to the email address.
    meta.users.append(crmUser("u3", std::nullopt, "cy@example.com"));
    auto links = await(DealTools::resolveLinks(QString("Ben"), QString("Acme"), QString("Cara"), context()));
    ASSERT_TRUE(links.isFound());
    EXPECT_EQ(links.record(),
              (DealTools::Links{
                  QString("u2"),
                  QString("co1"),
                  QString("c1"),
                  {{"Owner", "Ben Ode", {}}, {"Company", "Acme", {}}, {"Contact", "Cara Diaz", {}}}}));

    links = await(DealTools::resolveLinks(QString("cy@example.com"), {}, {}, context()));
    EXPECT_EQ(links.record().lines, (QList<ConfirmLine>{{"Owner", "cy@example.com", {}}}));

    // Cleared so that the check below proves the company was never looked up: the unknown owner
    // Zed ends the work first.
    api->companyQueries.clear();
    links = await(DealTools::resolveLinks(QString("Zed"), QString("Acme"), {}, context()));
    EXPECT_EQ(links.clarification()->json, clarification("No member here is called “Zed”."));
    EXPECT_TRUE(api->companyQueries.isEmpty());

    // Takes effect on the next call because context() copies meta again. The company is then
    // skipped with no id, line, question or lookup.
    meta.companiesTracked = false;
    links = await(DealTools::resolveLinks({}, QString("Acme"), {}, context()));
    EXPECT_EQ(links.record(), DealTools::Links{});
    EXPECT_TRUE(api->companyQueries.isEmpty());
}

TEST_F(DealToolsTest, StagesAreListedInPipelineOrderWithTheWorkspacesWord) {
    // Listed out of order on purpose: positions 1, 1, 3, 4 must come out as New, Won, Proposal,
    // Odd. New and Won share a position, and New stays ahead as it is here.
    meta.dealStages = {stage("a", "Proposal", DealStageKind::open, 3),
                       stage("b", "New", DealStageKind::open, 1), stage("c", "Won", DealStageKind::won, 1),
                       stage("d", "Odd", DealStageKind::unknown, 4)};
    // A kind the program does not know keeps its wire word, so the stage reads "Odd (paused)".
    meta.dealStages[3].kind = DealStageKind::fromWire("paused");
    meta.pipelineNoun = PipelineNoun::leads;
    EXPECT_EQ(run("list_deal_stages", "{}").json,
              R"j({"pipelineWord":"Lead","companiesTracked":true,"stages":["New (open)","Won (won)",)j"
              R"j("Proposal (open)","Odd (paused)"]})j");
    // The facts held usable stages, so no request was needed.
    EXPECT_EQ(api->stageRequests, 0);

    // Every stage the facts hold is archived: the service is asked, and its archived ones go too.
    for (DealStage& s : meta.dealStages)
        s.archivedAt = now;
    api->stages = {stage("x", "Fresh", DealStageKind::open, 1), stage("y", "Gone", DealStageKind::lost, 2)};
    api->stages[1].archivedAt = now;
    // A noun outside the known set is shown as written with its first letter raised, whereas leads
    // above became the singular Lead.
    meta.pipelineNoun = PipelineNoun::fromWire("client projects");
    meta.companiesTracked = false;
    EXPECT_EQ(run("list_deal_stages", "{}").json,
              R"j({"pipelineWord":"Client projects","companiesTracked":false,"stages":["Fresh (open)"]})j");
    // A failed stage request must not fail the tool: the word and the company flag still come
    // back, with an empty stage list.
    api->stagesFail = true;
    EXPECT_EQ(run("list_deal_stages", "{}").json,
              R"({"pipelineWord":"Client projects","companiesTracked":false,"stages":[]})");
}

TEST_F(DealToolsTest, DealsAreListedUnderThePipelineNounWithValueAndOwner) {
    meta.pipelineNoun = PipelineNoun::leads;
    Deal owned = deal("d1", QString(61, QLatin1Char('x')), "s2", QString("1200.5"), QString("EUR"));
    owned.ownerId = "u2";
    // Neither the stage "gone" nor the owner u9 exists in the facts. The stage is shown as
    // Unknown, but the owner field is left out.
    Deal stranger = deal("d2", "Roof", "gone");
    stranger.ownerId = "u9";
    // Six deals, one over the five-row limit, so the reply ends with "more":true. The fake ignores
    // the stage filter, which is why Lead rows appear in a request for won.
    api->deals = {owned,
                  stranger,
                  deal("d3", "C", "s1"),
                  deal("d4", "D", "s1"),
                  deal("d5", "E", "s1"),
                  deal("d6", "F", "s1")};
    EXPECT_EQ(
        run("list_deals", R"({"query":"  ","stage":"won"})").json,
        QStringLiteral(R"({"leads":[{"name":"%1…","stage":"Won","value":"€1,200.50","owner":"Ben Ode"},)"
                       R"({"name":"Roof","stage":"Unknown"},{"name":"C","stage":"Lead"},)"
                       R"({"name":"D","stage":"Lead"},{"name":"E","stage":"Lead"}],"more":true})")
            .arg(QString(59, QLatin1Char('x'))));
    // The stage word became the id s2 before the request, and the blank query became nullopt.
    EXPECT_EQ(api->dealQueries.last(),
              (std::pair<std::optional<QString>, std::optional<QString>>{std::nullopt, QString("s2")}));

    api->dealQueries.clear();
    // An empty stage is not the same as none: it is looked up, matches nothing and leads to a
    // question before deals are requested.
    EXPECT_EQ(run("list_deals", R"({"stage":""})").json,
              clarification("No stage called “”. Available: Lead, Won."));
    EXPECT_TRUE(api->dealQueries.isEmpty());

    api->deals.clear();
    // The noun is also the key of the reply, so even an empty list is found under "jobs".
    meta.pipelineNoun = PipelineNoun::fromWire("jobs");
    EXPECT_EQ(run("list_deals", "{}").json, R"({"jobs":[]})");
}

TEST_F(DealToolsTest, MovingADealShowsTheStageChangeAndLetsTheServicePlaceIt) {
    api->deals = {deal("d1", "Roof", "s1"), deal("d2", "Porch", "lost-stage")};
    meta.pipelineNoun = PipelineNoun::opportunities;
    EXPECT_EQ(question(plan("move_deal", R"({"deal":"Roof","stageName":"Lead"})")),
              clarification("Roof is already in Lead."));
    EXPECT_EQ(question(plan("move_deal", R"({"deal":"Attic","stageName":"Won"})")),
              clarification("There is no opportunity named “Attic”."));
    // Porch sits in a stage missing from the facts. It can still be moved, with Unknown shown as
    // the old stage, and "won" matches Won despite the case.
    EXPECT_EQ(lines(plan("move_deal", R"({"deal":"Porch","stageName":"won"})")),
              (QStringList{"Opportunity: Porch", "Stage: Unknown → Won"}));

    ToolPlan card = plan("move_deal", R"({"deal":"Roof","stageName":"Won"})");
    EXPECT_EQ(lines(card), (QStringList{"Opportunity: Roof", "Stage: Lead → Won"}));
    const ToolResult result = apply(card);
    ASSERT_EQ(api->moves.size(), 1);
    EXPECT_EQ(api->moves.first().first, "d1");
    EXPECT_EQ(api->moves.first().second.stageId, "s2");
    // Absent means the request says nothing about the rank, so the service decides where the deal
    // goes in its new stage.
    EXPECT_TRUE(api->moves.first().second.sortRank.isAbsent());
    EXPECT_EQ(result.json, R"({"status":"moved","deal":"Roof","stage":"Won"})");
    EXPECT_EQ(result.chips, (QList<SuggestionChip>{SuggestionChip::open("Roof", "/deals/d1")}));
}

TEST_F(DealToolsTest, CreatingADealResolvesEveryNameAndSendsOnlyWhatWasSaid) {
    ToolPlan bare = plan("create_deal", R"({"name":" Roof "})");
    // As with contacts, the card shows the name with its spaces and the sent input has it trimmed.
    EXPECT_EQ(lines(bare), QStringList{"Deal:  Roof "});
    apply(bare);
    EXPECT_EQ(api->createdDeals.last(), (AssistantDealInput{QString("Roof"), {}, {}, {}, {}, {}}));

    // One request using all the fields: "$1,200" is read as 1200, "me" becomes u1 and the
    // remaining names become co1, c1 and s2. The card shows names, the input carries ids.
    ToolPlan card = plan("create_deal", R"({"name":"Porch","value":"$1,200","owner":"me","company":"Acme",)"
                                        R"("contact":"Cara","stage":"won"})");
    EXPECT_EQ(lines(card), (QStringList{"Deal: Porch", "Value: 1200", "Owner: Ana Lima", "Company: Acme",
                                        "Contact: Cara Diaz", "Stage: Won"}));
    const ToolResult result = apply(card);
    EXPECT_EQ(api->createdDeals.last(),
              (AssistantDealInput{QString("Porch"), QString("1200"), QString("u1"), QString("co1"),
                                  QList<QString>{"c1"}, QString("s2")}));
    EXPECT_EQ(result.json, R"({"status":"created","deal":"Porch"})");

    // Both the amount and the owner are wrong here. The amount is asked about, which fixes the
    // order of the checks.
    EXPECT_EQ(question(plan("create_deal", R"({"name":"Porch","value":"lots","owner":"Zed"})")),
              clarification("I couldn’t read the amount “lots”. How much?"));
    EXPECT_EQ(question(plan("create_deal", R"({"name":"Porch","contact":"Nobody"})")),
              clarification("There is no contact named “Nobody”."));
}

TEST_F(DealToolsTest, UpdatingADealChangesOnlyWhatDiffersAndKeepsItsCurrency) {
    meta.pipelineNoun = PipelineNoun::leads;
    Deal roof = deal("d1", "Roof", "s1", QString("5000.00"), QString("EUR"));
    roof.ownerId = "u1";
    roof.companyId = "co1";
    api->deals = {roof};
    const QString nothing = clarification("Nothing to change on Roof — it already matches.");
    EXPECT_EQ(question(plan("update_deal", R"({"deal":"Roof"})")), nothing);
    // The name matches after trimming, "me" is the stored owner u1 and Acme is the stored co1, so
    // nothing is left to change.
    EXPECT_EQ(
        question(plan("update_deal", R"({"deal":"Roof","name":" Roof ","owner":"me","company":"Acme"})")),
        nothing);
    api->dealQueries.clear();
    EXPECT_EQ(question(plan("update_deal", R"({"deal":"Roof","value":"lots","owner":"Zed"})")),
              clarification("I couldn’t read the amount “lots”. How much?"));

    // Amounts compare as text: 5k differs from the stored 5000.00.
    ToolPlan card =
        plan("update_deal", R"({"deal":"Roof","name":"roof","value":"5k","owner":"Ben","company":"Acme"})");
    // The card lists Acme although it is already the deal's company. The input below leaves that
    // field empty and "changed" does not name it.
    EXPECT_EQ(lines(card), (QStringList{"Lead: Roof", "Name: Roof → roof", "Value: €5,000 → €5,000",
                                        "Owner: Ben Ode", "Company: Acme"}));
    const ToolResult result = apply(card);
    // "5k" is sent as 5000. The euro sign on the card comes from the stored deal, as the request
    // named no currency.
    EXPECT_EQ(api->dealUpdates.last().second,
              (AssistantDealInput{QString("roof"), QString("5000"), QString("u2"), {}, {}, {}}));
    EXPECT_EQ(result.json, R"({"status":"updated","deal":"roof","changed":["name","value","owner"]})");
    EXPECT_EQ(result.chips, (QList<SuggestionChip>{SuggestionChip::open("roof", "/deals/d1")}));

    // The fake did not store the rename, so the deal is still found as Roof. With no old amount
    // the card shows a dash, and 7.5k becomes €7,500 in the currency the deal still has.
    api->deals[0].valueAmount.reset();
    EXPECT_EQ(lines(plan("update_deal", R"({"deal":"Roof","value":"7.5k"})")),
              (QStringList{"Lead: Roof", "Value: — → €7,500"}));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
