/*
 * Sets up what a dispatcher test needs: SetUp joins an in-memory API, workspace facts, a confirm
 * broker and the test tools into one dispatcher and attaches a logging sink. A test fills the
 * API's lists or failures, runs a tool through call, then checks the result, the requests the API
 * noted and the log's lines. The facts reach the dispatcher through a callback that copies them
 * when it runs, so a test can change them after SetUp.
 */
#pragma once

// A scripted assistant API, a few tools over the tool context and a dispatcher that records
// what it reports, for the dispatcher's flows.

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "api/core/APIError.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::test {

// A transport failure, which carries no HTTP status, in contrast to serverError.
inline APIError networkError() {
    return APIError::transport(URLError{URLError::notConnectedToInternet});
}
inline APIError serverError(int status) {
    ServerFailure failure;
    failure.status = status;
    return APIError::server(failure);
}

inline Project project(const QString& id, const QString& name) {
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

inline Issue issue(const QString& id, const QString& identifier, const QString& title) {
    Issue i;
    i.id = id;
    i.identifier = identifier;
    i.title = title;
    i.statusId = QStringLiteral("s1");
    return i;
}

// Some fields are scripts a test fills in, others record what was asked. No method awaits
// anything, so a call is complete, its records included, by the time its task is returned.
class FakeAssistantAPI : public AssistantAPI {
public:
    QList<Project> projectList;
    QList<std::optional<QString>> projectRequests; // the team key of each listing
    QList<std::exception_ptr> projectFailures;     // taken one per listing
    QList<Issue> issues;
    QStringList fetched;
    QList<SearchResult> searchResults;
    // Stays in force until a test clears it, unlike projectFailures, whose entries are used up.
    std::exception_ptr updateFailure;
    QList<CreateProjectInput> created;
    int memberRequests = 0;
    QList<WorkspaceMember> members;

    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery) override {
        co_return QList<IssueListItem>();
    }
    QCoro::Task<IssueDetail> fetchIssue(QString issueId) override {
        // Noted before the lookup, so a fetch that ends in 404 is listed too.
        fetched.append(issueId);
        for (const Issue& i : issues) {
            if (i.id == issueId) {
                IssueDetail detail;
                detail.issue = i;
                co_return detail;
            }
        }
        throw serverError(404);
    }
    QCoro::Task<Issue> createIssue(CreateIssueInput, QUuid) override { co_return Issue(); }
    // The scripted failure comes before the lookup. An unknown id gives an empty Issue, not the
    // 404 of fetchIssue, and the stored issues stay unchanged.
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput) override {
        if (updateFailure)
            std::rethrow_exception(updateFailure);
        for (const Issue& i : issues) {
            if (i.id == issueId)
                co_return i;
        }
        co_return Issue();
    }
    QCoro::Task<void> addComment(QString, QString) override { co_return; }
    QCoro::Task<SearchResultsPage> search(QString, QList<SearchEntityType>, qint64, qint64) override {
        co_return SearchResultsPage{searchResults, false};
    }
    QCoro::Task<QList<Project>> listProjects(std::optional<QString> teamKey, CancellationToken) override {
        // Recorded before any failure is thrown, so a failed listing and its retry both count.
        // With one failure queued, the first listing throws and the second returns projectList.
        projectRequests.append(teamKey);
        if (!projectFailures.isEmpty())
            std::rethrow_exception(projectFailures.takeFirst());
        QList<Project> copy = projectList; // QCoro moves from a non-const lvalue
        co_return copy;
    }
    QCoro::Task<Project> createProject(CreateProjectInput input) override {
        created.append(input);
        // The id counts scripted projects too: with two in projectList the new one becomes p3. It
        // is then appended, so later listings include it.
        Project p = project(QStringLiteral("p%1").arg(projectList.size() + 1), input.name);
        projectList.append(p);
        co_return p;
    }
    QList<WaitingQuery> waitingQueries;
    QList<WaitingItem> waitingItems;
    QStringList resolvedKeys;
    QCoro::Task<WaitingList> listWaiting(WaitingQuery query) override {
        waitingQueries.append(query);
        WaitingList list;
        list.items = waitingItems;
        // The total follows the scripted items, so the two cannot disagree.
        list.counts.total = waitingItems.size();
        co_return list;
    }
    // Notes the key and echoes it in before; waitingItems keeps the item.
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString key, WaitingResolution) override {
        resolvedKeys.append(key);
        WaitingResolveResult result;
        result.before.key = key;
        co_return result;
    }
    QCoro::Task<QList<WorkspaceMember>> listMembers(CancellationToken) override {
        // Lets a test tell a member list that was reused from one loaded again.
        ++memberRequests;
        QList<WorkspaceMember> copy = members;
        co_return copy;
    }
};

// What the sink heard, one line per report.
struct SinkLog {
    QStringList lines;
    QList<PendingToolCard> cards;
    // The callbacks capture this and append to lines in the order they are called, so the log must
    // stay at the same address while they are in use.
    AssistantToolDispatcher::Sink sink() {
        AssistantToolDispatcher::Sink s;
        // Only the number of chips is logged: two chips for call c1 give "clarified c1 2".
        s.clarified = [this](const QString& id, const QList<SuggestionChip>& chips) {
            lines.append(QStringLiteral("clarified %1 %2").arg(id).arg(chips.size()));
        };
        s.proposed = [this](const PendingToolCard& card) {
            cards.append(card);
            lines.append(QStringLiteral("proposed ") + card.callId);
        };
        s.applied = [this](const QString& id, const QList<SuggestionChip>&) {
            lines.append(QStringLiteral("applied ") + id);
        };
        s.failed = [this](const QString& id, const QString& message) {
            lines.append(QStringLiteral("failed %1 %2").arg(id, message));
        };
        s.labelled = [this](const QString& id, const ToolCardLabel& label) {
            // The question wins over the subject. With neither, the line ends in a space after the
            // id.
            lines.append(QStringLiteral("labelled %1 %2")
                             .arg(id, label.question.value_or(label.subject.value_or(QString()))));
        };
        s.folded = [this](const QString& id, const std::optional<QString>& into) {
            // A dash stands for a fold with no target, as in "folded c1 -".
            lines.append(QStringLiteral("folded %1 %2").arg(id, into.value_or(QStringLiteral("-"))));
        };
        s.presented = [this](const QString& id, const ToolPresentation&) {
            lines.append(QStringLiteral("presented ") + id);
        };
        s.withdrawn = [this](const QString& id) { lines.append(QStringLiteral("withdrawn ") + id); };
        return s;
    }
};

// Test tools over the tool context.
QList<BridgedTool> testTools();

class DispatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        api = std::make_shared<FakeAssistantAPI>();
        facts = AssistantWorkspaceContext();
        facts->teamKey = QStringLiteral("ENG");
        facts->currentUserId = QStringLiteral("u1");
        WorkflowStatus status;
        status.id = QStringLiteral("s1");
        status.name = QStringLiteral("Todo");
        facts->statuses = {status};
        broker = std::make_shared<ConfirmBroker>();
        // The clock is fixed at noon UTC on one day, so results that depend on the current time do
        // not vary between runs.
        dispatcher = AssistantToolDispatcher::create(
            api,
            [this]() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
                // Returning the member itself would let QCoro move from it and leave nothing for
                // the next read.
                std::optional<AssistantWorkspaceContext> copy = facts;
                co_return copy;
            },
            testTools(), broker, [] { return QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC); }, true);
        dispatcher->setSink(log.sink());
    }

    // Blocks until the dispatch has finished. A test that must act while a call is under way uses
    // dispatcher->dispatch directly and keeps the task.
    ToolDispatchResult call(const QString& id, const QString& name, const QString& arguments) {
        return await(dispatcher->dispatch(id, name, arguments));
    }

    std::shared_ptr<FakeAssistantAPI> api;
    // Optional so that a test can clear it and have the callback report no workspace.
    std::optional<AssistantWorkspaceContext> facts;
    // The same instance the dispatcher holds, so a test can decide or cancel calls through it.
    std::shared_ptr<ConfirmBroker> broker;
    std::shared_ptr<AssistantToolDispatcher> dispatcher;
    SinkLog log;
};

} // namespace orvane::test
