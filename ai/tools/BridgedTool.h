#pragma once

#include "ai/dispatch/ToolResult.h"
#include "ai/providers/OnDeviceModel.h"
#include "ai/tools/arguments/ArgumentForm.h"
#include "ai/tools/GenerationSchema.h"
#include "ai/tools/ToolGroup.h"

#include <exception>
#include <functional>
#include <optional>
#include <QByteArray>
#include <QString>

namespace orvane {

class AssistantToolContext;
class MissingWorkspace;
[[noreturn]] void throwMissingWorkspace();
[[noreturn]] void throwNotAvailable(const QString& toolName);

// A read tool asked to plan, or a write tool asked to run.
class ToolMisuse : public std::exception {
public:
    ToolMisuse(QString tool, QString expected);
    // "create_issue is a write tool"
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

    QString tool;
    QString expected; // "write" or "read": what the tool really is

    friend bool operator==(const ToolMisuse& a, const ToolMisuse& b) {
        return a.tool == b.tool && a.expected == b.expected;
    }

private:
    QByteArray m_what;
};

// A tool type: a namespace-like struct with its wire name, group, description, kind and
// argument record.
template <class T>
concept BridgedToolDefinition = ArgumentRecord<typename T::Arguments> && requires {
    { T::name } -> std::convertible_to<const char*>;
    { T::group } -> std::convertible_to<ToolGroup>;
    { T::description } -> std::convertible_to<const char*>;
    { T::isWrite } -> std::convertible_to<bool>;
};

// Whether a write tool settles a retry of a write whose answer was lost itself, by sending it
// under the same key or by looking first; the others are held once instead of sent again.
template <class T>
inline constexpr bool toolSettlesOwnRetry = false;

// What a tool type does when asked for the other kind of call.
template <BridgedToolDefinition T>
[[noreturn]] void defaultRun() {
    throw ToolMisuse(QString::fromLatin1(T::name), QStringLiteral("write"));
}
template <BridgedToolDefinition T>
[[noreturn]] void defaultPlan() {
    throw ToolMisuse(QString::fromLatin1(T::name), QStringLiteral("read"));
}

// A finished result the model reads when a tool fails: {"status":"failed","error":…,
// "code":…} with the keys in that order.
class ToolCallFailure : public std::exception {
public:
    explicit ToolCallFailure(QString message, std::optional<QString> code = std::nullopt);
    QString json;
    QString message;
    const char* what() const noexcept override { return m_what.constData(); }
    friend bool operator==(const ToolCallFailure& a, const ToolCallFailure& b) {
        return a.json == b.json && a.message == b.message;
    }

private:
    QByteArray m_what;
};

// A JSON string literal with "/" left as it is.
QString toolJSONString(const QString& text);
// The same literal written onto the end of `out`.
void appendToolJSONString(QString& out, QStringView text);

// A tool defined at run time asked for the step it does not have.
class RuntimeToolMisuse : public std::exception {
public:
    RuntimeToolMisuse(QString tool, QString expected);
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }
    QString tool;
    QString expected;
    friend bool operator==(const RuntimeToolMisuse& a, const RuntimeToolMisuse& b) {
        return a.tool == b.tool && a.expected == b.expected;
    }

private:
    QByteArray m_what;
};

// A tool defined at run time from a JSON Schema text.
struct RuntimeToolSpec {
    QString name;
    ToolGroup group = ToolGroup::work;
    QString description;
    bool isWrite = false;
    QString jsonSchema;                                   // for server models, as is
    std::optional<GenerationSchema> foundationParameters; // none: not offered on the device
    std::function<void(const QString& argumentsJSON)> validate;
    // What the tool does; a read tool's plan and a write tool's run stay empty.
    std::function<QCoro::Task<ToolResult>(QString argumentsJSON)> run;
    std::function<QCoro::Task<ToolPlan>(QString argumentsJSON)> plan;
    bool settlesOwnRetry = false;
};

// One tool as the dispatcher and the model back ends see it; its identity is its name.
struct BridgedTool {
    QString name;
    ToolGroup group = ToolGroup::work;
    QString description;
    bool isWrite = false;
    QString jsonSchema;
    bool requiresWorkspace = true;
    // A write that settles its own retry after a lost answer (by its key, or by looking first).
    bool settlesOwnRetry = false;
    // Throws DecodingError when the arguments do not decode into the tool's record.
    std::function<void(const QString& argumentsJSON)> validate;
    // The on-device form of the tool for one conversation; empty when it has none.
    std::function<OnDeviceTool(const ToolBinding&)> makeFoundationTool;
    // Decode the arguments, check the workspace, then run (read tools) or plan (write
    // tools). The context is null for a tool that needs no workspace.
    std::function<QCoro::Task<ToolResult>(QString argumentsJSON, const AssistantToolContext* context)>
        runJSON;
    std::function<QCoro::Task<ToolPlan>(QString argumentsJSON, const AssistantToolContext* context)> planJSON;

    template <BridgedToolDefinition T>
    static BridgedTool fromDefinition() {
        using Arguments = typename T::Arguments;
        BridgedTool tool;
        tool.name = QString::fromLatin1(T::name);
        tool.group = T::group;
        tool.description = QString::fromUtf8(T::description);
        tool.isWrite = T::isWrite;
        tool.jsonSchema = toolJSONSchema<Arguments>();
        tool.requiresWorkspace = true;
        tool.settlesOwnRetry = toolSettlesOwnRetry<T>;
        tool.validate = [](const QString& json) { (void)decodeArguments<Arguments>(json); };
        const QString description = tool.description;
        const JSONValue parameters = JSONValue::fromQJsonValue(Arguments::generationSchema().toJSONSchema());
        tool.makeFoundationTool = [description, parameters](const ToolBinding& binding) {
            return makeBridgedTool(binding, description, parameters);
        };
        tool.runJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolResult> {
            const Arguments arguments = decodeArguments<Arguments>(json);
            if (!context)
                throwMissingWorkspace();
            if constexpr (!T::isWrite && requires { T::run(arguments, *context); })
                co_return co_await T::run(arguments, *context);
            else if constexpr (T::isWrite)
                defaultRun<T>();
            else
                throwNotAvailable(QString::fromLatin1(T::name));
            co_return ToolResult{};
        };
        tool.planJSON = [](QString json, const AssistantToolContext* context) -> QCoro::Task<ToolPlan> {
            const Arguments arguments = decodeArguments<Arguments>(json);
            if (!context)
                throwMissingWorkspace();
            if constexpr (T::isWrite && requires { T::plan(arguments, *context); })
                co_return co_await T::plan(arguments, *context);
            else if constexpr (!T::isWrite)
                defaultPlan<T>();
            else
                throwNotAvailable(QString::fromLatin1(T::name));
            co_return ToolPlan::clarify(ToolResult{});
        };
        return tool;
    }

    static BridgedTool fromRuntimeSpec(const RuntimeToolSpec& spec);
};

} // namespace orvane
