/*
 * Runs work tools by name through a real dispatcher and the full catalogue, where the other work
 * tests call a tool type directly. A read tool answers at once, while a write tool gives a plan
 * that changes something only when its confirmation is executed.
 */
#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/tools/AssistantToolCatalogue.h"

#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// The catalogue's entries of the work tools decode the model's arguments and reach the
// tools' steps through a dispatcher.
class CatalogueEntriesTest : public WorkToolTest {
protected:
    std::shared_ptr<AssistantToolDispatcher> dispatcher() {
        // Copied here, so a later change to meta doesn't reach this dispatcher. The clock is
        // different: it reads the fixture's now at each call.
        const AssistantWorkspaceContext facts = meta;
        return AssistantToolDispatcher::create(
            api,
            [facts]() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
                std::optional<AssistantWorkspaceContext> copy = facts;
                co_return copy;
            },
            AssistantToolCatalogue::all(), std::make_shared<ConfirmBroker>(), [this] { return now; }, false);
    }
};

TEST_F(CatalogueEntriesTest, ReadAndWriteToolsRunThroughTheirEntries) {
    auto d = dispatcher();
    const auto labels = await(d->runTool("list_labels", "{}"));
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->json, R"({"labels":["Bug","Frontend","Urgent fix"]})");

    IssueDetail detail;
    detail.issue = makeIssue("i1", "ENG-1", "Login");
    api->details.insert("i1", detail);
    // Registering the handle lets "eng-1" lead to i1 whatever its case. The label "bug" is
    // likewise sent in its stored spelling, "Bug".
    d->identifiers()->registerHandle("ENG-1", "i1");
    const auto plan = await(d->planTool("update_issue", R"({"issue":"eng-1","labels":["bug"]})"));
    ASSERT_TRUE(plan && plan->isConfirm());
    const ToolResult applied = await(plan->confirmation()->execute());
    EXPECT_EQ(applied.json, R"({"status":"updated","id":"ENG-1","changed":["labels"]})");
    EXPECT_EQ(api->requests.last(), R"(updateIssue i1 {"labels":["Bug"]})");

    EXPECT_FALSE(await(d->planTool("list_labels", "{}"))) << "a read tool makes no plan";
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
