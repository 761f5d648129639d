/*
 * Declares an AssistantAPI that works on fixed data and therefore needs neither a session nor a
 * network. The static accessors expose the very data the overrides answer from, so a caller can
 * compare an answer with its source.
 */
#pragma once

#include "ai/dispatch/AssistantAPI.h"
#include "ai/dispatch/AssistantWorkspaceContext.h"

#include <exception>

namespace orvane {

// The assistant's self-test workspace: one person, one team, one status and three issues,
// readable by the issue tools; every write refused.
class DiagnosticsAssistantAPI : public AssistantAPI {
public:
    // Thrown by the three writes: createIssue, updateIssue and addComment.
    class ReadOnly : public std::exception {
    public:
        const char* what() const noexcept override { return "DiagnosticsAssistantAPI.ReadOnly"; }
    };
    // Thrown by fetchIssue when no issue has the id asked for; the listing and search methods do
    // not use it.
    class NotFound : public std::exception {
    public:
        const char* what() const noexcept override { return "DiagnosticsAssistantAPI.NotFound"; }
    };

    static const QString meId;
    static const QString teamId;
    static const QString teamKey;
    static QDateTime referenceDate();
    static const AssistantWorkspaceContext& workspace();
    // Returns a reference to one shared list; listIssues hands its caller a copy of it.
    static const QList<IssueListItem>& issues();

    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query) override;
    QCoro::Task<IssueDetail> fetchIssue(QString issueId) override;
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid idempotencyKey) override;
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input) override;
    QCoro::Task<void> addComment(QString issueId, QString bodyMd) override;
    QCoro::Task<SearchResultsPage> search(QString query, QList<SearchEntityType> types, qint64 offset,
                                          qint64 limit) override;
    QCoro::Task<QList<Project>> listProjects(std::optional<QString> teamKey,
                                             CancellationToken cancel = {}) override;
};

} // namespace orvane
