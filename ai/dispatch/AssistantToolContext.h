#pragma once

#include "ai/dispatch/AssistantAPI.h"
#include "ai/dispatch/AssistantTurn.h"
#include "ai/dispatch/AssistantWorkspaceContext.h"
#include "ai/dispatch/IdentifierIndex.h"
#include "ai/dispatch/LostAnswer.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/dispatch/ToolResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace orvane {

// A tool that needs the workspace was called while no workspace directory is loaded.
class MissingWorkspace : public std::exception {
public:
    const char* what() const noexcept override { return "AssistantToolDispatcher.MissingWorkspace"; }
};

// A tool call's view of the workspace and the service: the facts, the shared lists, the
// conversation's handles and the turn, with the resolvers that turn spoken names into
// records or into one question for the person.
class AssistantToolContext {
public:
    // A record, or the question to answer instead.
    template <class T>
    class Match {
    public:
        static Match found(T record) { return Match(std::move(record)); }
        static Match clarify(ToolResult result) { return Match(std::move(result)); }
        bool isFound() const { return std::holds_alternative<T>(m_value); }
        const T& record() const { return std::get<T>(m_value); }
        std::optional<ToolResult> clarification() const {
            if (const auto* result = std::get_if<ToolResult>(&m_value))
                return *result;
            return std::nullopt;
        }

    private:
        explicit Match(std::variant<T, ToolResult> value)
            : m_value(std::move(value)) {}
        std::variant<T, ToolResult> m_value;
    };

    template <class T>
    using Loader = std::function<QCoro::Task<QList<T>>()>;

    std::shared_ptr<AssistantAPI> api;
    AssistantWorkspaceContext meta;
    Loader<Project> projects;
    Loader<Initiative> initiatives;
    Loader<Cycle> cycles;
    std::shared_ptr<IdentifierIndex> identifiers;
    // The conversation's writes whose answer was lost, and the keys of its creations.
    std::shared_ptr<UnsettledWrites> unsettled = std::make_shared<UnsettledWrites>();
    std::function<QDateTime()> now;
    std::shared_ptr<AssistantTurn> turn;
    bool presentationEnabled = false;
    // The person's invoicing access as the dispatcher knows it (the facts, else the member
    // list); empty in a context built by hand, which then reads the facts alone.
    std::function<QCoro::Task<InvoicingAccess>()> invoicingAccess;

    // The list loaders fail with the service's error when a list cannot be loaded, so a
    // failed load is reported instead of reading as "nothing of that name".
    QCoro::Task<Match<Project>> resolveProject(QString name) const;
    QCoro::Task<Match<Initiative>> resolveInitiative(QString name) const;
    QCoro::Task<Match<Cycle>> resolveCycle(QString name) const;
    Match<ProjectMilestone> resolveMilestone(const QString& name, const ProjectDetail& project) const;
    QCoro::Task<Match<Deal>> resolveDeal(QString name) const;
    QCoro::Task<Match<Contact>> resolveContact(QString name) const;
    QCoro::Task<Match<Company>> resolveCompany(QString name) const;
    Match<DealStage> resolveStage(const QString& name) const;
    Match<Team> resolveTeam(const std::optional<QString>& name) const;
    Match<WorkflowStatus> resolveStatus(const QString& name, const std::optional<QString>& teamId) const;
    Match<ResolvedField> resolveMember(const QString& name,
                                       const std::optional<QString>& question = {}) const;
    Match<ResolvedField> describeMatches(const QString& noun, const QString& name,
                                         const QList<ResolvedField>& candidates) const;

    // An issue key to the identifier of the issue whose key it is; nothing otherwise.
    QCoro::Task<std::optional<QString>> lookUpIssue(QString reference) const;
    QCoro::Task<Match<IssueDetail>> resolveIssue(QString reference) const;

    std::optional<QString> resolveDatePhrase(const std::optional<QString>& phrase) const;
    std::optional<CalendarDay> resolveDay(const std::optional<QString>& phrase) const;
    static std::optional<QString> parseAmount(const QString& text);
    static bool isClearingWord(const QString& text);

    // {"id","title","status"[,"assignee"][,"due"]}; registers the issue's key.
    ToolJSON issueSummary(const Issue& issue) const;
    ToolResult issueListing(const QList<Issue>& issues, const QString& listKey) const;

    // Person resolution helpers, shared with the session's replay.
    static std::optional<User> matchMember(const QString& text, const QList<User>& users);
    static QString memberLabel(const User& user, const QList<User>& users);
    static QList<ResolvedField> memberCandidates(const QList<ResolvedField>& candidates,
                                                 const QList<User>& users);

private:
    struct IssueHit {
        QString id;
        std::optional<IssueDetail> detail;
    };
    QCoro::Task<std::optional<IssueHit>> findIssue(QString reference) const;
    template <class T>
    Match<T> resolveRecord(const QString& name, const QList<T>& candidates, const QString& noun,
                           const std::function<QString(const T&)>& label,
                           const std::function<QString(const T&)>& id, const QString& missingQuestion) const;
};

} // namespace orvane
