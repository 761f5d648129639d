/*
 * Builds the tools that the dispatcher tests call by name. Read tools fill runJSON and answer
 * directly, while write tools fill planJSON and return a plan whose execute step reaches the API
 * only when it is run. They work through the context passed at call time, so the API and workspace
 * facts a test has set up decide the outcome. A name that cannot be resolved comes back as a
 * clarification, not as an exception.
 */
#include "tests/ai/dispatch/DispatchFixture.h"

namespace orvane::test {

namespace {

// A value that is not a string reads as empty instead of failing, since validate checks only that
// the arguments form an object.
QString argument(const QString& json, const QString& key) {
    return ToolJSON::parseObject(json).value(key).stringValue().value_or(QString());
}

// Leaves both runJSON and planJSON unset; the caller fills the one that matches isWrite.
BridgedTool tool(const QString& name, bool isWrite) {
    BridgedTool t;
    t.name = name;
    t.isWrite = isWrite;
    t.validate = [](const QString& json) {
        // Text that does not parse and JSON of another shape, such as [1], are both rejected. The
        // parse result is tested first because kind() is read through it.
        if (!ToolJSON::parse(json) || ToolJSON::parse(json)->kind() != JSONValue::Kind::object)
            throw std::runtime_error("not an object");
    };
    return t;
}

} // namespace

QList<BridgedTool> testTools() {
    // find_project {"project"}: the project's id and name, or the resolver's question.
    BridgedTool find = tool(QStringLiteral("find_project"), false);
    // The lambda captures nothing and takes json by value, so the coroutine frame holds its own
    // copy across the co_await. The context is a bare pointer and must stay alive until the task
    // ends.
    find.runJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolResult> {
        if (!context)
            throw MissingWorkspace();
        const QString name = argument(json, QStringLiteral("project"));
        const auto match = co_await context->resolveProject(name);
        ToolResult result;
        // A match carries either a record or a clarification, so isFound has to be asked before
        // either is read.
        if (!match.isFound()) {
            result = *match.clarification();
        } else {
            ToolJSON out;
            out.setString(QStringLiteral("id"), match.record().id);
            out.setString(QStringLiteral("name"), match.record().name);
            result.json = out.render();
        }
        co_return result; // named: g++ 12 destroys co_return temporaries twice
    };
    // get_issue {"issue"}: the compact issue object.
    BridgedTool getIssue = tool(QStringLiteral("get_issue"), false);
    getIssue.runJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolResult> {
        const QString reference = argument(json, QStringLiteral("issue"));
        const auto match = co_await context->resolveIssue(reference);
        ToolResult result;
        if (!match.isFound())
            result = *match.clarification();
        else
            result.json = context->issueSummary(match.record().issue).render();
        co_return result;
    };
    // create_project {"name"}: a card whose write creates the project.
    BridgedTool create = tool(QStringLiteral("create_project"), true);
    create.planJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolPlan> {
        const QString name = argument(json, QStringLiteral("name"));
        // Taken out of the context now, so that the execute step does not need the context pointer
        // when it runs later.
        auto api = context->api;
        // Planning creates nothing; the project is made when this runs. The captures live in the
        // function object, not in the coroutine frame, so the Execute must be kept alive until its
        // task finishes.
        ToolPlan::Execute execute = [api, name]() -> QCoro::Task<ToolResult> {
            CreateProjectInput input;
            input.name = name;
            const Project created = co_await api->createProject(input);
            ToolResult result;
            result.json = ToolJSON::status(QStringLiteral("created"), {{QStringLiteral("id"), created.id}});
            co_return result;
        };
        QList<ConfirmLine> lines{ConfirmLine{QStringLiteral("Name"), name, std::nullopt}};
        ToolPlan plan = ToolPlan::confirm(lines, execute);
        co_return plan;
    };
    // rename_issue {"issue","title"}: a card naming the resolved issue.
    BridgedTool rename = tool(QStringLiteral("rename_issue"), true);
    rename.planJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolPlan> {
        const QString reference = argument(json, QStringLiteral("issue"));
        const auto match = co_await context->resolveIssue(reference);
        // An unresolved issue yields a question instead of a card, so there is no execute step to
        // apply.
        if (!match.isFound()) {
            ToolPlan question = ToolPlan::clarify(*match.clarification());
            co_return question;
        }
        // Copied into the execute step, so the write goes to the issue the card showed, without
        // resolving the reference again.
        const Issue found = match.record().issue;
        auto api = context->api;
        ToolPlan::Execute execute = [api, found]() -> QCoro::Task<ToolResult> {
            const QString id = found.id;
            co_await api->updateIssue(id, UpdateIssueInput());
            ToolResult result;
            result.json = ToolJSON::statusOnly(QStringLiteral("updated"));
            co_return result;
        };
        // For identifier ENG-1 and title Login the line's value reads "ENG-1 — Login".
        QList<ConfirmLine> lines{ConfirmLine{QStringLiteral("Issue"),
                                             found.identifier + QStringLiteral(" \u2014 ") + found.title,
                                             std::nullopt}};
        ToolPlan plan = ToolPlan::confirm(lines, execute);
        co_return plan;
    };
    // touch_issue {"issue"}: a read that updates through the API, to carry its failures.
    BridgedTool touch = tool(QStringLiteral("touch_issue"), false);
    // The argument goes to the API as the id, with no lookup first. Nothing is caught here, so an
    // updateFailure set on the fake leaves the tool as the exception the test chose.
    touch.runJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolResult> {
        const QString id = argument(json, QStringLiteral("issue"));
        co_await context->api->updateIssue(id, UpdateIssueInput());
        ToolResult result;
        result.json = ToolJSON::statusOnly(QStringLiteral("ok"));
        co_return result;
    };
    // pick_owner {"owner"}: member resolution.
    BridgedTool owner = tool(QStringLiteral("pick_owner"), false);
    owner.runJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolResult> {
        // Not awaited, unlike the project and issue lookups: member resolution answers
        // synchronously.
        const auto match = context->resolveMember(argument(json, QStringLiteral("owner")));
        ToolResult result;
        if (!match.isFound())
            result = *match.clarification();
        else
            result.json =
                ToolJSON::status(QStringLiteral("ok"), {{QStringLiteral("owner"), match.record().label}});
        co_return result;
    };
    return {find, getIssue, create, rename, touch, owner};
}

} // namespace orvane::test
