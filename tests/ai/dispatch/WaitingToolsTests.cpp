/*
 * Runs the waiting tools through a dispatcher with the whole catalogue. It checks which item types
 * are asked for under a person's invoicing access, and which item keys may reach the service.
 * Listing answers at once, while resolving an item first shows a card and ends only when the
 * broker is given a decision. Tests that go on to another checked call set a new turn first.
 */
#include "ai/tools/AssistantToolCatalogue.h"

#include "tests/ai/dispatch/DispatchFixture.h"

#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Outcome = ToolDispatchResult::Outcome;

class WaitingToolsTest : public DispatchFixture {
protected:
    void SetUp() override {
        DispatchFixture::SetUp();
        dispatcher = AssistantToolDispatcher::create(
            api,
            [this]() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
                // The facts are read when the dispatcher asks, so a test can still change them
                // after SetUp.
                std::optional<AssistantWorkspaceContext> copy = facts;
                co_return copy;
            },
            AssistantToolCatalogue::all(), broker, {}, false);
        dispatcher->setSink(log.sink());
    }
    // Replaces the whole member list with one person who has this access.
    void grant(InvoicingAccess::Case access) {
        WorkspaceMember me;
        me.id = "u1";
        me.invoicingAccess = InvoicingAccess(access);
        api->members = {me};
    }
};

TEST_F(WaitingToolsTest, TheInvoicingFilterUsesTheDispatchersAccess) {
    // The facts carry no access; the member list says this person may send invoices.
    grant(InvoicingAccess::send);
    EXPECT_EQ(call("c1", "list_waiting", R"({"types":["quote","payment"]})").outcome, Outcome::applied);
    ASSERT_EQ(api->waitingQueries.size(), 1);
    EXPECT_EQ(api->waitingQueries.first().types,
              (QList<WaitingItemType>{WaitingItemType(WaitingItemType::quote),
                                      WaitingItemType(WaitingItemType::payment)}));
}

TEST_F(WaitingToolsTest, AFilterThatRemovesEveryTypeAnswersEmptyWithoutAskingTheService) {
    grant(InvoicingAccess::draft);
    // Draft access allows neither quotes nor kickoffs, so the filter ends up empty and the answer
    // is made up locally.
    const auto result = call("c1", "list_waiting", R"({"types":["quote","kickoff"]})");
    EXPECT_EQ(result.json, R"({"view":"mine","total":0,"items":[]})");
    EXPECT_TRUE(api->waitingQueries.isEmpty());
    dispatcher->setTurn(std::make_shared<AssistantTurn>());
    // With no types given, the request still spells out the ones this access allows.
    call("c2", "list_waiting", "{}");
    ASSERT_EQ(api->waitingQueries.size(), 1);
    EXPECT_EQ(api->waitingQueries.first().types,
              (QList<WaitingItemType>{WaitingItemType(WaitingItemType::inquiry),
                                      WaitingItemType(WaitingItemType::reply),
                                      WaitingItemType(WaitingItemType::followUp)}));
}

TEST_F(WaitingToolsTest, AnItemKeyMustBeListedOrHaveTheServicesForm) {
    WaitingItem item;
    item.key = "inquiry:conv-1";
    item.title = "Roof quote for Ana";
    api->waitingItems = {item};
    // Listing first lets the dispatcher learn the item's title, which the first case then uses in
    // small letters. What it learns outlasts the new turn set for each case.
    call("c1", "list_waiting", "{}");
    struct Case {
        const char* item;
        std::optional<QString> key; // none: a question, nothing sent
    };
    // "follow_up:a1" was never listed but has the right form. "quote:../../issues/x" begins with a
    // known type, yet what follows is refused, so the prefix alone is not enough.
    const QList<Case> cases{
        {"roof quote for ana", QString("inquiry:conv-1")}, {"inquiry:conv-1", QString("inquiry:conv-1")},
        {"follow_up:a1", QString("follow_up:a1")},         {"quote:../../issues/x", std::nullopt},
        {"https://evil.example/x", std::nullopt},          {"Unknown title", std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        dispatcher->setTurn(std::make_shared<AssistantTurn>());
        const QString id = QString("w%1").arg(++n);
        // Cards left from the previous case would end the wait below too early and run the wrong
        // write.
        log.cards.clear();
        std::optional<ToolDispatchResult> result;
        // The closure is a temporary, gone after this statement, while the coroutine goes on.
        // Everything it needs is therefore passed as a parameter, which is kept in the coroutine's
        // frame, and nothing is captured.
        auto task = [](AssistantToolDispatcher* d, QString id, QString item,
                       std::optional<ToolDispatchResult>* out) -> QCoro::Task<void> {
            const QString arguments = QString(R"({"item":"%1","action":"replied"})").arg(item);
            ToolDispatchResult r = co_await d->dispatch(id, "resolve_waiting_item", arguments);
            *out = r;
        }(dispatcher.get(), id, c.item, &result);
        if (!c.key) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
            EXPECT_EQ(result->outcome, Outcome::clarify);
            continue;
        }
        // The dispatch can't finish before a decision, so the card has to be awaited first, not
        // the result.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.cards.isEmpty(); }, 5000));
        // The test plays the person confirming: it runs the card's write, then gives the outcome
        // to the broker under the same call id, which lets the dispatch return.
        const ToolResult written = await(log.cards.first().execute());
        broker->decide(id, written.json);
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        EXPECT_EQ(api->resolvedKeys.last(), *c.key);
    }
    // Three of the six cases reach the service; the questions sent nothing.
    EXPECT_EQ(api->resolvedKeys.size(), 3);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
