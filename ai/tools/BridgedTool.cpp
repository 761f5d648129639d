/*
 * Adapts tools defined at run time to the BridgedTool form, and builds the errors and JSON text
 * that tool calls use. fromRuntimeSpec wraps the spec's functions so that each tool answers only
 * to its own kind of call, run for reads and plan for writes.
 */
#include "ai/tools/BridgedTool.h"

#include "ai/dispatch/AssistantAPI.h"
#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/JSONText.h"

namespace orvane {

// description() reads tool and expected, so m_what must stay declared after them: members are
// initialised in declaration order. The bytes are stored because what() returns a pointer into
// them.
ToolMisuse::ToolMisuse(QString tool_, QString expected_)
    : tool(std::move(tool_))
    , expected(std::move(expected_))
    , m_what(description().toUtf8()) {}

QString ToolMisuse::description() const {
    return tool + QStringLiteral(" is a ") + expected + QStringLiteral(" tool");
}

// Defined here so that the header's templates can throw this error with only a forward declaration
// of its type.
void throwMissingWorkspace() {
    throw MissingWorkspace();
}

void throwNotAvailable(const QString& toolName) {
    throw AssistantAPIError(toolName);
}

RuntimeToolMisuse::RuntimeToolMisuse(QString tool_, QString expected_)
    : tool(std::move(tool_))
    , expected(std::move(expected_))
    , m_what(description().toUtf8()) {}

QString RuntimeToolMisuse::description() const {
    return tool + QStringLiteral(" is a ") + expected + QStringLiteral(" tool");
}

QString toolJSONString(const QString& text) {
    QString out;
    // Two extra characters for the quotes; escapes can still make the text grow further.
    out.reserve(text.size() + 2);
    appendToolJSONString(out, text);
    return out;
}

void appendToolJSONString(QString& out, QStringView text) {
    appendJSONString(out, text);
}

// m_what is made from the member, as message_ has already been moved from. A message "Not found"
// with code "gone" gives {"status":"failed","error":"Not found","code":"gone"}; without a code
// that key is absent.
ToolCallFailure::ToolCallFailure(QString message_, std::optional<QString> code)
    : message(std::move(message_))
    , m_what(message.toUtf8()) {
    json = QStringLiteral("{\"status\":\"failed\",\"error\":") + toolJSONString(message);
    if (code)
        json += QStringLiteral(",\"code\":") + toolJSONString(*code);
    json += QLatin1Char('}');
}

BridgedTool BridgedTool::fromRuntimeSpec(const RuntimeToolSpec& spec) {
    BridgedTool tool;
    tool.name = spec.name;
    tool.group = spec.group;
    tool.description = spec.description;
    tool.isWrite = spec.isWrite;
    tool.jsonSchema = spec.jsonSchema;
    // The runners below ignore their context argument, so it may be null.
    tool.requiresWorkspace = false;
    tool.settlesOwnRetry = spec.settlesOwnRetry;
    tool.validate = spec.validate;
    // The lambdas capture copies, because the tool can outlive the spec passed by reference.
    const QString name = spec.name;
    const bool isWrite = spec.isWrite;
    auto run = spec.run;
    auto plan = spec.plan;
    tool.runJSON = [name, isWrite, run](QString json,
                                        const AssistantToolContext*) -> QCoro::Task<ToolResult> {
        // The word in the error is the tool's real kind, not the call that was tried. The
        // arguments are passed on as text; neither runner calls validate itself.
        if (isWrite || !run)
            throw RuntimeToolMisuse(name, isWrite ? QStringLiteral("write") : QStringLiteral("read"));
        co_return co_await run(json);
    };
    tool.planJSON = [name, isWrite, plan](QString json,
                                          const AssistantToolContext*) -> QCoro::Task<ToolPlan> {
        if (!isWrite || !plan)
            throw RuntimeToolMisuse(name, isWrite ? QStringLiteral("write") : QStringLiteral("read"));
        co_return co_await plan(json);
    };
    // Without these parameters makeFoundationTool stays empty, which marks the tool as having no
    // on-device form. The schema is converted once here and not for each binding.
    if (spec.foundationParameters) {
        const QString description = spec.description;
        const JSONValue parameters = JSONValue::fromQJsonValue(spec.foundationParameters->toJSONSchema());
        tool.makeFoundationTool = [description, parameters](const ToolBinding& binding) {
            return makeBridgedTool(binding, description, parameters);
        };
    }
    return tool;
}

} // namespace orvane
