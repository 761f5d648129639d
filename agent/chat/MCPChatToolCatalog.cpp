/*
 * Decides which of the service's listed tools the chat model gets, shapes each one's schema and
 * description to the model's limits, and binds it to a runtime that carries the calls out.
 * `makeChatToolSource` drives the path: each listed tool passes through `tools`, `tool` and
 * `runtime`, and the survivors become one tool source with its instructions and reset.
 * `MCPChatToolShapes` does the costly shaping beforehand on a worker, and `runtime` falls back to
 * shaping on the spot when a lookup fails. The runtimes, their argument normalizers and the
 * source's reset share one handle table, so a handle learned from one result can be resolved in a
 * later call.
 */
#include "agent/chat/MCPChatToolCatalog.h"

#include "agent/chat/MCPArgumentNormalizer.h"
#include "agent/chat/MCPSchemaSlimmer.h"
#include "agent/chat/UnicodeOrder.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/JSONSchemaGeneration.h"
#include "api/core/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <QCalendar>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The table outlives the closure that started the reset.
QCoro::Task<void> resetHandles(std::shared_ptr<MCPHandleTable> handles) {
    // A catalogue may be built without a table; there is then nothing to reset.
    if (handles)
        handles->reset();
    co_return;
}

// What the model is told a tool does: its description, else its title, else its name.
QString describedBy(const MCPToolInfo& info) {
    return info.description.value_or(info.title.value_or(info.name));
}

// unfindableIdentifierFields, asked only of the properties slimming would keep otherwise.
MCPSchemaSlimmer::Unfindable unfindableIn(const MCPToolProfile& toolProfile) {
    // The profile is captured by reference, so the returned predicate must not outlive it. Both
    // callers pass it straight into a slimmer call.
    return [&toolProfile](const QString& name, bool declaresUUID) {
        if (!declaresUUID || name == "id"_L1)
            return false;
        // Told of the name and the tool's entity alone, and the same few names come back in
        // every listing: the kind of each is worked out once on each thread that shapes.
        using Key = std::pair<std::pair<bool, QString>, QString>;
        thread_local QHash<Key, bool> known;
        // The flag keeps a profile without an entity apart from one whose entity is an empty text;
        // both would otherwise share a key.
        const Key key{{toolProfile.entity.has_value(), toolProfile.entity.value_or(QString())}, name};
        if (const auto found = known.constFind(key); found != known.constEnd())
            return *found;
        // With no arguments passed, `referenceKind` cannot consult a sibling such as `companyType`
        // for `companyId`. The answer then rests on the name and entity alone, which is what makes
        // it fit to cache under this key.
        const bool unfindable = !MCPToolProfiles::findersByEntity().contains(
            MCPChatToolRuntime::referenceKind(name, std::nullopt, toolProfile.entity));
        // Bounds the cache: at 4096 entries it is emptied before the insert, so it restarts with
        // one entry and costs some recomputation, not wrong answers.
        if (known.size() >= 4096)
            known.clear();
        known.insert(key, unfindable);
        return unfindable;
    };
}

} // namespace

AgentCalendar MCPChatToolCatalog::currentCalendar() {
    return AgentCalendar{QCalendar(QCalendar::System::Gregorian), QTimeZone::systemTimeZone(), QLocale::c()};
}

QString MCPChatToolCatalog::modelDescription(const MCPToolInfo& info, const std::optional<QString>& note,
                                             qsizetype limit) {
    // The limit applies before the note is added, so the note survives whole. With a limit of 10,
    // a long description and a 4-character note give up to 10 + 1 + 4 = 15 characters.
    QString text = leadingCharacters(describedBy(info), limit);
    if (note)
        text += u' ' + *note;
    return text;
}

QSet<QString> MCPChatToolCatalog::unfindableIdentifierFields(const JSONValue& schema,
                                                             const std::optional<QString>& entity) {
    QSet<QString> out;
    // Indexing a value that is not an object gives an undefined value, so a malformed schema ends
    // here with an empty set, as does one without properties.
    const QJsonValue properties = schema.toQJsonValue()["properties"_L1];
    if (!properties.isObject())
        return out;
    const QJsonObject members = properties.toObject();
    const auto& finders = MCPToolProfiles::findersByEntity();
    for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
        // `id` is passed over because it names the tool's own record, whatever the finders cover.
        // Testing it first also spares converting its schema.
        if (it.key() == "id"_L1 ||
            !MCPSchemaSlimmer::declaresUUID(JSONValue::fromNormalQJsonValue(it.value())))
            continue;
        const QString key = it.key();
        const QString kind = MCPChatToolRuntime::referenceKind(key, std::nullopt, entity);
        if (!finders.contains(kind))
            out.insert(key);
    }
    return out;
}

// Fills both halves in one pass: the slimmer returns the text and writes the offered names through
// the pointer. The normalizer later gets those names as what the model was shown, so they must
// come from the same slimming as the text.
MCPChatToolSchema MCPChatToolCatalog::shapeSchema(const JSONValue& schema, const MCPToolProfile& toolProfile,
                                                  qsizetype maxProperties) {
    MCPChatToolSchema out;
    // The slimmed schema itself is made only where a tool is offered to the on-device model.
    out.text = MCPSchemaSlimmer::slimmedText(schema, maxProperties, toolProfile.mustKeep,
                                             unfindableIn(toolProfile), &out.offered);
    return out;
}

// Takes the same limit, kept names and predicate as `shapeSchema`. Change them together, or the
// structured schema and the text would describe different properties.
JSONValue MCPChatToolCatalog::slimmedSchema(const JSONValue& schema, const MCPToolProfile& toolProfile,
                                            qsizetype maxProperties) {
    return MCPSchemaSlimmer::slimWith(schema, maxProperties, toolProfile.mustKeep, unfindableIn(toolProfile));
}

std::optional<MCPChatToolCatalog::Shaped> MCPChatToolCatalog::runtime(const MCPToolInfo& info) const {
    // The input schema is required here because the code below, and `tool` after it, dereference
    // it unchecked.
    const auto toolProfile = MCPToolProfiles::profile(info.name);
    if (!toolProfile || !toolProfile->chatVisible || !info.inputSchema)
        return std::nullopt;
    // Checked before the lookup, since the shapes made ahead cover tools without asking whether
    // this model is offered them.
    if (!toolProfile->isOffered(profile))
        return std::nullopt;
    const MCPChatToolShapes::Shape* made = shapes ? shapes->find(info, profile) : nullptr;
    // A found shape is copied, because the table is shared and read-only while the members of this
    // copy are moved out below.
    MCPChatToolShapes::Shape shape =
        made ? *made
             : MCPChatToolShapes::Shape{
                   shapeSchema(info.inputSchema->value(), *toolProfile, profile.schemaLimit()),
                   modelDescription(info, toolProfile->chatNote, profile.descriptionLimit())};
    // The values are given by position, so their order must follow the runtime's members. The
    // normalizer gets the same handle table as the runtime, which is how references learned from
    // results are turned back into ids.
    MCPChatToolRuntime runtime{
        client,
        profile,
        handles,
        clientName,
        owner ? owner->email : std::nullopt,
        info,
        *toolProfile,
        info.inputSchema->value(),
        std::move(shape.schema.offered),
        MCPArgumentNormalizer{handles, now, calendar},
        road,
    };
    return Shaped{std::move(runtime), *toolProfile, std::move(shape.schema.text),
                  std::move(shape.description)};
}

std::optional<BridgedTool> MCPChatToolCatalog::tool(const MCPToolInfo& info) const {
    const auto shaped = runtime(info);
    if (!shaped)
        return std::nullopt;
    RuntimeToolSpec spec;
    spec.name = info.name;
    spec.group = shaped->toolProfile.group;
    spec.description = shaped->description;
    spec.isWrite = !info.isReadOnly();
    // The runtime sends a write proposed again under its earlier ids and looks first.
    spec.settlesOwnRetry = spec.isWrite;
    spec.jsonSchema = shaped->schemaText;
    if (profile.isAppleIntelligence()) {
        try {
            // Built with the same schema limit as the text, from the slimmed schema and not the
            // listed one.
            spec.foundationParameters = JSONSchemaGeneration::generationSchema(
                info.name,
                slimmedSchema(info.inputSchema->value(), shaped->toolProfile, profile.schemaLimit()));
        } catch (const std::exception&) {
            // Offered all the same, to server models only.
        }
    }
    // Checks the form alone: blank text passes and anything else that is not a JSON object throws.
    // Dates and references are dealt with later, when the call is run or planned.
    spec.validate = [](const QString& text) { (void)MCPArgumentNormalizer::parseArguments(text); };
    // The closures hold their own copies, so they stay usable after the catalogue is gone. `run`
    // sends the call at once as a read; `plan` prepares a card, and the write itself goes out from
    // the closure that card carries.
    const MCPChatToolRuntime runtime = shaped->runtime;
    spec.run = [runtime](QString text) { return runtime.run(std::move(text)); };
    spec.plan = [runtime](QString text) { return runtime.plan(std::move(text)); };
    return BridgedTool::fromRuntimeSpec(spec);
}

QList<BridgedTool> MCPChatToolCatalog::tools(const QList<MCPToolInfo>& infos) const {
    QList<BridgedTool> out;
    for (const MCPToolInfo& info : infos) {
        if (auto built = tool(info))
            out.append(std::move(*built));
    }
    return out;
}

MCPChatToolShapes::MCPChatToolShapes(const QList<MCPToolInfo>& infos) {
    // One profile stands for each size class, and `find` chooses between them by `isCompact`
    // alone. This matches shaping on the spot only while the schema and description limits are
    // equal for models of the same class.
    const ChatModelProfile compactModel = ChatModelProfile::localServer(0);
    const ChatModelProfile largeModel =
        ChatModelProfile::localServer(ChatModelProfile::compactContextThreshold);
    m_byName.reserve(infos.size());
    for (const MCPToolInfo& info : infos) {
        const auto toolProfile = MCPToolProfiles::profile(info.name);
        // For a repeated name the first listing is kept. A later one with another schema or
        // description fails the comparison in `find` and is shaped when asked for.
        if (!toolProfile || !toolProfile->chatVisible || !info.inputSchema || m_byName.contains(info.name))
            continue;
        const JSONValue& schema = info.inputSchema->value();
        const auto shape = [&](const ChatModelProfile& model) {
            return Shape{
                MCPChatToolCatalog::shapeSchema(schema, *toolProfile, model.schemaLimit()),
                MCPChatToolCatalog::modelDescription(info, toolProfile->chatNote, model.descriptionLimit())};
        };
        // The uncut description is stored so that `find` notices a change even beyond the point
        // where both shapes were cut.
        m_byName.insert(info.name,
                        Entry{*info.inputSchema, describedBy(info), shape(compactModel), shape(largeModel)});
    }
}

QCoro::Task<std::shared_ptr<const MCPChatToolShapes>> MCPChatToolShapes::make(QList<MCPToolInfo> infos) {
    // A `std::function` needs a copyable closure and returns nothing here, so the worker leaves
    // its result in this shared slot, read once the work has been awaited.
    auto made = std::make_shared<std::shared_ptr<const MCPChatToolShapes>>();
    std::function<void()> work = [made, infos = std::move(infos)] {
        // Freed on a worker too: the shapes are thousands of small values.
        *made = std::shared_ptr<const MCPChatToolShapes>(
            new MCPChatToolShapes(infos), [](const MCPChatToolShapes* shapes) {
                // The last owner may let go on any thread. On the main thread the delete is handed
                // to the pool; on another thread, or when no application object exists, it happens
                // in place.
                const QCoreApplication* app = QCoreApplication::instance();
                if (app && QThread::currentThread() == app->thread())
                    WorkerPool::instance()->start([shapes] { delete shapes; });
                else
                    delete shapes;
            });
    };
    co_await WorkerPool::run(std::move(work));
    // Moving the pointer out empties the slot, so a closure still holding the slot does not keep
    // the shapes alive.
    co_return std::move(*made);
}

// The result points into this table, so it is valid only as long as the caller keeps the shapes
// alive.
const MCPChatToolShapes::Shape* MCPChatToolShapes::find(const MCPToolInfo& info,
                                                        const ChatModelProfile& model) const {
    const auto found = m_byName.constFind(info.name);
    // The same schema as the one shaped (a copy of it, or an equal text) and the same text
    // described.
    if (found == m_byName.constEnd() || !info.inputSchema || !(found->schema == *info.inputSchema) ||
        found->describedBy != describedBy(info))
        return nullptr;
    return model.isCompact() ? &found->compact : &found->large;
}

bool chatToolsAvailable(bool usesOAuth, const std::optional<AgentIdentity>& identity,
                        const std::optional<AgentHandshake>& handshake, const AgentStatus& status) {
    if (!usesOAuth || !identity || !handshake || handshake->toolInfos.isEmpty())
        return false;
    // Other pause reasons do not close the chat; being signed out does.
    if (const auto* reason = status.pauseReason(); reason && *reason == AgentPauseReason::signedOut)
        return false;
    if (const auto* attention = status.attention();
        attention && attention->kind() == AgentAttention::Kind::workspaceChanged)
        return false;
    return true;
}

std::optional<AssistantToolSource> makeChatToolSource(const MCPChatToolCatalog& catalog,
                                                      const AgentIdentity& identity,
                                                      const AgentHandshake& handshake) {
    QList<BridgedTool> tools;
    // Shapes already set on the catalogue win over the handshake's. The catalogue is const, so the
    // handshake's are set on a copy.
    if (!catalog.shapes && handshake.chatShapes) {
        MCPChatToolCatalog shaped = catalog;
        shaped.shapes = handshake.chatShapes;
        tools = shaped.tools(handshake.toolInfos);
    } else {
        tools = catalog.tools(handshake.toolInfos);
    }
    if (tools.isEmpty())
        return std::nullopt;
    const ChatModelProfile profile = catalog.profile;
    QStringList pinned = MCPToolProfiles::pinnedTools();
    if (!profile.isCompact())
        pinned += MCPToolProfiles::largeContextPinnedTools();
    QStringList core;
    // Pinned names whose tool was not built are dropped, in pinned order: with A and B pinned and
    // only B built, the core is just B. This must run before `tools` is moved into the source.
    for (const QString& name : pinned) {
        const bool built = std::any_of(tools.begin(), tools.end(),
                                       [&](const BridgedTool& tool) { return tool.name == name; });
        if (built)
            core.append(name);
    }
    const QString clientName = catalog.clientName;
    const std::optional<QString> workspaceName =
        handshake.workspaceName ? handshake.workspaceName : identity.workspaceName;
    const std::optional<QString> guidance = handshake.instructions;
    const AgentClock::Now now = catalog.now;
    // Date and zone are read each time the instructions are asked for, so a chat left open past
    // midnight gets the new day. An unset clock falls back to the system's.
    AssistantToolSource::Instructions instructions = [clientName, workspaceName, guidance, profile,
                                                      now](const ToolGroupSet&,
                                                           const std::optional<AssistantWorkspaceContext>&) {
        const QDateTime date = now ? now() : QDateTime::currentDateTimeUtc();
        return chatAgentInstructions(clientName, workspaceName, guidance, profile, date,
                                     QTimeZone::systemTimeZone());
    };
    std::shared_ptr<MCPHandleTable> handles = catalog.handles;
    return AssistantToolSource::make(
        AssistantToolSource::Kind::agent(clientName), std::move(tools), MCPToolProfiles::groupOrder(), core,
        profile.maxGroups(), std::chrono::duration_cast<std::chrono::milliseconds>(profile.turnTimeout()),
        MCPToolProfiles::vocabulary(), std::move(instructions), [handles] { return resetHandles(handles); });
}

QString chatToolFingerprint(const AgentIdentity& identity, const AgentHandshake& handshake,
                            const std::optional<AgentOwner>& owner) {
    QStringList scopes = identity.grantedScopes;
    // Sorting the scopes, and the names below, makes the listing order irrelevant; only the names
    // count, so a changed schema or description leaves the text as it was.
    std::sort(scopes.begin(), scopes.end(), unicodeScalarLess);
    QStringList names;
    for (const MCPToolInfo& info : handshake.toolInfos)
        names.append(info.name);
    std::sort(names.begin(), names.end(), unicodeScalarLess);
    const QString workspace = handshake.workspaceId.value_or(identity.workspaceId.value_or(QString()));
    // Absent values stay as empty parts, so each part keeps its place: client `c1`, workspace
    // `w1`, scopes `b` and `a`, tools `y` and `x` and no owner give `c1|w1|a b|x,y|`.
    return QStringList{identity.clientId, workspace, scopes.join(u' '), names.join(u','),
                       owner ? owner->userId : QString()}
        .join(u'|');
}

} // namespace orvane
