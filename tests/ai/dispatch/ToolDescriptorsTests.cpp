/*
 * Checks the token budget put round a tool call, the binding of tools to a dispatcher, and how
 * capabilities are worked out. The budget test drives budgetedInvoke with small coroutines of its
 * own; the fixture tests go through a real dispatcher.
 */
#include "ai/dispatch/ToolDescriptors.h"
#include "ai/providers/ProviderError.h"

#include "tests/ai/dispatch/DispatchFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Echoes the arguments, so the caller sets the size of the answer.
QCoro::Task<QString> answer(QString, QString arguments) {
    QString text = arguments;
    co_return text;
}

QCoro::Task<QString> fitted(int allowance, QString full, QStringList* recorded) {
    // A coroutine lambda reads its captures through the closure, which must outlive it. Here the
    // closure stays in the frame of fitted() during the co_await.
    auto remaining = [allowance]() -> QCoro::Task<int> {
        int value = allowance;
        co_return value;
    };
    auto record = [recorded](const QString&, const QString&, const QString& fit) { recorded->append(fit); };
    QString text = co_await budgetedInvoke("c1", full, answer, 512, remaining, record);
    co_return text;
}

TEST(ToolDescriptors, TheBudgetCapsTheAnswerAndRefusesBelowThirtyTwoTokens) {
    QStringList recorded;
    const QString small = R"({"ok":true})";
    EXPECT_EQ(await(fitted(100, small, &recorded)), small);
    // 31 is one below the minimum. The final count of two shows that this refusal is not recorded.
    EXPECT_THROW(await(fitted(31, small, &recorded)), ProviderError);
    // Over 512 the cap applies: a long answer is cut to 512 tokens, not to the allowance.
    const QString big = ToolJSON::renderValue(JSONValue::makeObject({{"text", QString(4000, 'x')}}));
    // At about three characters a token, 4000 letters need over 1300 tokens, which an allowance of
    // 5000 would let through. Only the cap of 512 cuts them.
    const QString cut = await(fitted(5000, big, &recorded));
    EXPECT_LE(estimatedTokens(cut), 512);
    EXPECT_GT(estimatedTokens(cut), 32);
    EXPECT_EQ(recorded.size(), 2);
}

class ToolDescriptorsTest : public DispatchFixture {};

TEST_F(ToolDescriptorsTest, BoundDescriptorsGiveTheDispatchersTextOnly) {
    api->projectList = {project("p1", "Alpha")};
    const auto descriptors = bindAll(testTools(), dispatcher);
    ASSERT_EQ(descriptors.size(), testTools().size());
    const auto* find = firstTool(descriptors, "find_project");
    ASSERT_TRUE(find);
    EXPECT_FALSE(firstTool(descriptors, "FIND_PROJECT"));
    EXPECT_EQ(await(find->invoke("c1", R"({"project":"alpha"})")), R"({"id":"p1","name":"Alpha"})");
    // Arguments that are not JSON come back as a status text, not as an exception.
    EXPECT_EQ(await(find->invoke("c2", "nope")), R"({"status":"invalid_arguments"})");
}

TEST_F(ToolDescriptorsTest, CapabilitiesComeFromTheFactsAndTheDispatcher) {
    facts->invoicingReachesWorkspace = true;
    facts->companiesTracked = false;
    facts->invoicingAccess = InvoicingAccess(InvoicingAccess::manage);
    const auto capabilities = await(resolveToolCapabilities(facts, dispatcher));
    EXPECT_TRUE(capabilities.offersInvoices());
    EXPECT_FALSE(capabilities.companiesTracked);
    // Without facts, invoices are withheld but companies count as tracked.
    const auto none = await(resolveToolCapabilities(std::nullopt, dispatcher));
    EXPECT_FALSE(none.offersInvoices());
    EXPECT_TRUE(none.companiesTracked);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
