#include "agent/chat/MCPChatToolRuntime.h"

#include "agent/mcp/MCPClientError.h"
#include "agent/responder/AgentResponderTypes.h"
#include "agent/responder/OwnAnswers.h"
#include "ai/dispatch/LostAnswer.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/BridgedTool.h"
#include "kit/writes/RecordWrites.h"

#include <algorithm>
#include <QPointer>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

using Runtime = MCPChatToolRuntime;
using Arguments = QMap<QString, JSONValue>;

JSONValue objectOf(const Arguments& arguments) {
    QList<std::pair<QString, JSONValue>> pairs;
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        pairs.append({it.key(), it.value()});
    return JSONValue::makeObject(pairs);
}

QString freshId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

std::optional<QString> uuidArgument(const Arguments& arguments, const QString& name) {
    const auto text = arguments.value(name).stringValue();
    if (text && MCPHandleTable::isUUID(*text))
        return text;
    return std::nullopt;
}

bool isKindText(const QString& text) {
    if (text.isEmpty() || text.size() > 30)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'_'; });
}

QString firstPath(const QMap<QString, QString>& entries) {
    QStringList paths = entries.keys();
    std::sort(paths.begin(), paths.end(), MCPSchemaSlimmer::textLess);
    return paths.first();
}

QString lastPart(const QString& path) {
    return path.section(u'.', -1);
}

QString finderAdvice(const QString& kind, const QStringList& finders) {
    QStringList searchable;
    QStringList bare;
    bool searchWork = false;
    for (const QString& finder : finders) {
        if (!MCPToolProfiles::searchArgument(finder))
            bare.append(finder);
        else if (finder == u"search_work")
            searchWork = true;
        else
            searchable.append(finder);
    }
    if (searchWork)
        searchable.append(u"search_work"_s);
    if (searchable.isEmpty())
        return u"Call "_s + finders.join(u" or "_s) + u" and take the "_s + kind + u" the person named"_s;
    QString advice = u"Call "_s + searchable.first() + u" with "_s +
                     *MCPToolProfiles::searchArgument(searchable.first()) +
                     u" set to what the person called the "_s + kind;
    QStringList rest;
    for (qsizetype i = 1; i < searchable.size(); ++i)
        rest.append(searchable[i] + u" with "_s + *MCPToolProfiles::searchArgument(searchable[i]) +
                    u" set to it"_s);
    rest += bare;
    if (!rest.isEmpty())
        advice += u", or "_s + rest.join(u", or "_s);
    return advice;
}

// Stops the call with the unknown-reference answer, when there is one to give.
void refuseUnknownReferences(const Runtime& runtime, const NormalizedArguments& prepared,
                             const QString& text) {
    if (prepared.unknownReferences.isEmpty())
        return;
    const QString path = firstPath(prepared.unknownReferences);
    const QString field = lastPart(path);
    const QString value = prepared.unknownReferences.value(path);
    const QString shown = truncateWithEllipsis(value, 120);
    std::optional<Arguments> arguments;
    if (field == path) {
        try {
            arguments = MCPArgumentNormalizer::parseArguments(text);
        } catch (const MCPArgumentNormalizer::Malformed&) {
            arguments.reset();
        }
    }
    const QString kind = Runtime::referenceKind(field, arguments, runtime.toolProfile.entity);
    const bool optional = !runtime.requiredArguments().contains(path);
    const bool issueKey = MCPHandleTable::isIssueKey(value);
    const QStringList finders = MCPToolProfiles::finders(kind);
    const QString displayName = MCPResultCompactor::fieldLabel(field).toLower();

    QString hint;
    if (issueKey && kind == u"issue") {
        hint = u"search_work found no issue \u201C"_s + shown +
               u"\u201D, so nothing was sent. Search for the issue by its title with search_work, "_s +
               u"or tell the person it was not found."_s;
    } else {
        hint = u"No result in this conversation gave \u201C"_s + shown + u"\u201D, so nothing was sent. "_s;
        if (!finders.isEmpty()) {
            hint += finderAdvice(kind, finders) + u", then call "_s + runtime.info.name +
                    u" again with the handle it returns"_s +
                    (optional ? u", or leave "_s + field + u" out."_s : u"."_s);
        } else {
            hint += optional ? u"Leave "_s + field + u" out."_s
                             : u"Ask the person which "_s + kind + u" they mean."_s;
        }
    }
    ToolJSON json;
    json.setString(u"status"_s, u"unknown_reference"_s);
    json.setString(u"field"_s, field);
    json.setString(u"value"_s, shown);
    json.setString(u"hint"_s, hint);
    ToolCallFailure failure(u"Nothing found for \u201C"_s + shown + u"\u201D as the "_s + displayName +
                            u", so nothing was sent."_s);
    failure.json = json.render();
    throw failure;
}

ToolResult failedResult(const QString& error) {
    ToolJSON json;
    json.setString(u"status"_s, u"failed"_s);
    json.setString(u"error"_s, error, 300);
    return ToolResult{json.render(), {}, std::nullopt};
}

// Learns what a read made on the write's behalf names.
void learnFromRead(const Runtime& runtime, const MCPCallToolResult& result,
                   const std::optional<QString>& kind) {
    const MCPResultCompactor compactor(runtime.profile, runtime.handles);
    if (const auto receipt = MCPResultCompactor::receipt(result))
        compactor.learnFromReceipt(*receipt);
    else
        compactor.learn(MCPResultCompactor::segments(result), kind);
}

// The coroutines take the runtime by value, so a closure that calls them may end first.
QCoro::Task<NormalizedArguments> prepareWith(Runtime runtime, QString text) {
    const bool destructive = runtime.info.annotations && runtime.info.annotations->destructiveHint == true;
    NormalizedArguments first =
        runtime.normalizer.normalize(text, runtime.schema, runtime.offered, destructive);
    QStringList keys;
    for (const QString& value : first.unknownReferences) {
        if (MCPHandleTable::isIssueKey(value) && !keys.contains(value))
            keys.append(value);
    }
    if (keys.isEmpty())
        co_return first;
    for (const QString& key : keys) {
        std::optional<MCPCallToolResult> found;
        const JSONValue search = JSONValue::makeObject({{u"query"_s, key}, {u"limit"_s, 5}});
        try {
            found = co_await runtime.client->invokeTool(u"search_work"_s, search);
        } catch (const std::exception&) {
            found.reset(); // a failed search is passed over
        }
        if (!found || found->isError == true)
            continue;
        learnFromRead(runtime, *found, std::nullopt);
    }
    co_return runtime.normalizer.normalize(text, runtime.schema, runtime.offered, destructive);
}

// An error the service gave before carrying the call out: nothing was written.
bool refusedBeforeApplying(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const MCPClientError& client) {
        using Kind = MCPClientError::Kind;
        switch (client.kind()) {
        case Kind::unauthorized:
        case Kind::reconsentRequired:
        case Kind::forbidden:
        case Kind::rateLimited:
        case Kind::methodNotFound:
        case Kind::invalidParams:
        case Kind::credentialsUnavailable:
            return true;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}

// The state of the business message this write left in the conversation read, when it holds
// one. The service may list the message without its client message id: it is then known by the
// agent's one rule for its own answers, from the write's text and the sequence it was sent on.
std::optional<QString> messageState(const MCPCallToolResult& read, const Arguments& arguments) {
    std::optional<InboxConversation> conversation;
    try {
        conversation = read.decodeStructured<InboxConversation>(u"conversation"_s);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    ReplyAttempt written;
    written.id = arguments.value(u"clientMessageId"_s).stringValue().value_or(QString());
    written.storedBody.message = arguments.value(u"message"_s).stringValue().value_or(QString());
    if (const std::optional<double> sequence = arguments.value(u"expectedSequence"_s).numberValue())
        written.expectedSequence = qint64(*sequence);
    // A write without a text (a close) is known by its id alone, as one never sent: an empty
    // text would match any empty message. One with a text went at least once.
    const bool texted = !OwnAnswers::comparable(written.storedBody.message).isEmpty();
    written.tries = texted ? 1 : 0;
    written.outcome = texted ? ReplyAttempt::Outcome::pending : ReplyAttempt::Outcome::stale;
    ConversationRecord record;
    record.conversationId = conversation->id;
    record.attempts = {written};
    const std::optional<InboxMessage> own = OwnAnswers::messageOf(*conversation, record, written);
    if (!own)
        return std::nullopt;
    return own->state.wireValue();
}

// Reads the conversation again for the business message this write left; its state when it is
// there, none when it is not or the read fails.
QCoro::Task<std::optional<QString>> ownMessageState(Runtime runtime, Arguments arguments) {
    std::optional<MCPCallToolResult> read;
    const JSONValue readArguments =
        JSONValue::makeObject({{u"conversationId"_s, arguments.value(u"conversationId"_s)}});
    try {
        read = co_await runtime.client->invokeTool(u"read_inquiry_conversation"_s, readArguments);
    } catch (const std::exception&) {
        read.reset();
    }
    if (!read || read->failure(u"read_inquiry_conversation"_s))
        co_return std::nullopt;
    co_return messageState(*read, arguments);
}

ToolResult alreadyDone(const QString& state) {
    ToolJSON json;
    json.setString(u"status"_s, u"already_done"_s);
    json.setString(u"summary"_s, state == u"draft"
                                     ? u"Saved as a draft that waits for review. The service's answer was "
                                       u"lost, but the message is in the conversation: don't send it again."_s
                                 : state == u"rejected"
                                     ? u"The message reached the conversation and the service rejected it. "
                                       u"Don't send it again; tell the person."_s
                                     : u"Sent. The service's answer was lost, but the message is in the "
                                       u"conversation: don't send it again."_s);
    return ToolResult{json.render(), {}, std::nullopt};
}

// A lost answer whose message the conversation does not show (yet): it may still arrive, so
// this is neither a failure nor an invitation to send it again.
ToolResult outcomeUnknown(const QString& reason) {
    ToolJSON json;
    json.setString(u"status"_s, u"outcome_unknown"_s);
    json.setString(u"error"_s,
                   u"The outcome is unknown: the service's answer was lost, and the conversation doesn't "
                   u"show the message yet, so it may still arrive. Don't propose it again now; read the "
                   u"conversation first and tell the person. ("_s +
                       reason + u")"_s,
                   400);
    return ToolResult{json.render(), {}, std::nullopt};
}

// The ids and guards the program fills in a write's arguments.
const QStringList& filledArguments() {
    static const QStringList names{u"requestId"_s, u"clientMessageId"_s, u"expectedSequence"_s,
                                   u"expectedRevision"_s, u"expectedVersion"_s};
    return names;
}

// What a write does, as the person confirmed it: the tool and its arguments without the ids
// and guards the program fills, so the same write proposed again has the same name.
QString writeName(const Runtime& runtime, const Arguments& arguments) {
    Arguments named = arguments;
    for (const QString& name : filledArguments())
        named.remove(name);
    return runtime.info.name + u' ' + ToolJSON::renderValue(objectOf(named));
}

// A lost answer of a write that is not a conversation message: it may have been carried out.
ToolResult writeOutcomeUnknown(const QString& reason) {
    ToolJSON json;
    json.setString(u"status"_s, u"outcome_unknown"_s);
    json.setString(u"error"_s,
                   lostAnswerCardText() +
                       u" Don't propose it again now; read the record first and tell the "_s
                       u"person. ("_s +
                       reason + u")"_s,
                   400);
    return ToolResult{json.render(), {}, std::nullopt};
}

// A second apply of a message whose first send is unsettled and which the conversation does not
// show: it is not sent, and the person is told; applying it once more sends it under the first
// send's ids.
ToolResult heldMessage() {
    ToolJSON json;
    json.setString(u"status"_s, u"outcome_unknown"_s);
    json.setString(u"error"_s,
                   u"Not sent again: this message was sent before and the service's answer was lost, so it "
                   u"may still arrive. Read the conversation first and tell the person; apply it once more "
                   u"only if they ask again."_s,
                   400);
    return ToolResult{json.render(), {}, std::nullopt};
}

ToolResult heldWrite() {
    ToolJSON json;
    json.setString(u"status"_s, u"outcome_unknown"_s);
    json.setString(
        u"error"_s,
        u"Not sent again: the same change was sent before and the service's answer was lost, so it "
        u"may have been saved. Read the record first and tell the person; apply it once more only "
        u"if they ask again."_s,
        400);
    return ToolResult{json.render(), {}, std::nullopt};
}

// Sends one tools/call. `readAt`, for a read, is the road's clock as it was asked: the records
// its result shows are stamped read then. `landed` is called when a write's result is a success.
QCoro::Task<ToolResult> sentWith(Runtime runtime, Arguments arguments, std::optional<QString> memoryRead,
                                 bool write, std::optional<quint64> readAt, std::function<void()> landed) {
    std::optional<QString> target;
    if (runtime.toolProfile.target)
        target = arguments.value(*runtime.toolProfile.target).stringValue();
    // A memory named by the company's name has no key in the arguments: the one its version was
    // read under stands in, so a conflict updates the version the next proposal uses.
    std::optional<QString> memory = Runtime::memoryKey(arguments);
    if (!memory)
        memory = memoryRead;

    // A conversation write is found again by its client message id. Its answer may be lost after
    // the service carried it out, or the network may send it a second time and get a refusal
    // (the conversation moved on, by this very message): the conversation says what happened.
    const bool conversationWrite = arguments.value(u"clientMessageId"_s).stringValue() &&
                                   arguments.value(u"conversationId"_s).stringValue();
    const QString name = write ? writeName(runtime, arguments) : QString();
    const std::optional<MCPHandleTable::UnsettledWrite> earlier =
        write ? runtime.handles->unsettledWrite(name) : std::nullopt;
    // The same write applied again while an earlier send of it is unsettled. A message is looked
    // for in the conversation first. One under a request id goes out under the earlier id, which
    // the service takes once; any other is held once, and the person told.
    if (earlier) {
        if (conversationWrite) {
            const std::optional<QString> state = co_await ownMessageState(runtime, arguments);
            if (state) {
                runtime.handles->settleWrite(name);
                co_return alreadyDone(*state);
            }
        }
        if (!earlier->ids.contains(u"requestId"_s) && !earlier->held) {
            runtime.handles->setUnsettledWrite(name, MCPHandleTable::UnsettledWrite{earlier->ids, true});
            ToolResult held = conversationWrite ? heldMessage() : heldWrite();
            co_return held;
        }
    }
    // What a send of it again must carry: a write under a request id is sent again whole, so the
    // service knows it for the same one; a message keeps its client message id and takes the
    // conversation's position anew.
    QMap<QString, JSONValue> ids;
    const bool keyed = arguments.contains(u"requestId"_s);
    for (const QString& id : filledArguments()) {
        if (arguments.contains(id) && (keyed || id == u"clientMessageId"))
            ids.insert(id, arguments.value(id));
    }

    std::optional<MCPCallToolResult> result;
    std::exception_ptr error;
    const JSONValue sent = objectOf(arguments);
    try {
        result = co_await runtime.client->invokeTool(runtime.info.name, sent);
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    // A write under a request id the service has seen is answered with that write's receipt, so
    // a lost answer is asked for once more under the same id: it cannot be carried out twice.
    if (!result && write && !conversationWrite && ids.contains(u"requestId"_s) &&
        !refusedBeforeApplying(error)) {
        try {
            result = co_await runtime.client->invokeTool(runtime.info.name, sent);
        } catch (const std::exception&) {
            result.reset();
        }
    }
    if (!result) {
        const QString reason = agentErrorMessage(error);
        if (conversationWrite) {
            const std::optional<QString> state = co_await ownMessageState(runtime, arguments);
            if (state) {
                runtime.handles->settleWrite(name);
                co_return alreadyDone(*state);
            }
            if (!refusedBeforeApplying(error)) {
                runtime.handles->setUnsettledWrite(name, MCPHandleTable::UnsettledWrite{ids, false});
                co_return outcomeUnknown(reason);
            }
        } else if (write && !refusedBeforeApplying(error)) {
            runtime.handles->setUnsettledWrite(name, MCPHandleTable::UnsettledWrite{ids, false});
            co_return writeOutcomeUnknown(reason);
        }
        co_return failedResult(reason);
    }
    if (write && !result->failure(runtime.info.name)) {
        runtime.handles->settleWrite(name);
        if (landed)
            landed();
    }

    const MCPResultCompactor compactor(runtime.profile, runtime.handles);
    if (const auto failure = result->failure(runtime.info.name)) {
        if (conversationWrite) {
            const std::optional<QString> state = co_await ownMessageState(runtime, arguments);
            if (state)
                co_return alreadyDone(*state);
        }
        co_return compactor.failureResult(*failure, target, memory);
    }
    if (const auto receipt = MCPResultCompactor::receipt(*result)) {
        ToolResult done = compactor.receiptResult(*receipt);
        // The record's revision is now the receipt's: without it, the chat's next change to the
        // same record would be sent with the revision from before this write and refused.
        compactor.learnFromReceipt(*receipt);
        co_return done;
    }
    const auto segments = MCPResultCompactor::segments(*result);
    compactor.learn(segments, runtime.toolProfile.entity);
    if (readAt) {
        for (const auto& segment : segments) {
            if (const JSONValue* value = segment.value())
                runtime.handles->stampRecordsRead(*value, *readAt);
        }
    }
    co_return ToolResult{compactor.compact(segments, runtime.toolProfile.entity),
                         {},
                         MCPResultCompactor::presentation(segments, runtime.toolProfile.entity)};
}

// A card whose whole list was built from a read older than a page change of the record, or from
// none this chat made since the app started (a list it remembers from an earlier run, or guessed):
// sent, it would carry that list back over the change.
ToolResult changedSinceRead(bool read) {
    ToolJSON json;
    json.setString(u"status"_s, u"revision_conflict"_s);
    json.setString(u"error"_s,
                   read ? u"It was changed in the app since it was read. Nothing was changed; read it "
                          u"again, then propose the change again."_s
                        : u"It wasn't read in this chat, so its list may not be the one in the app. "
                          u"Nothing was changed; read it first, then propose the change again."_s);
    return ToolResult{json.render(), {}, std::nullopt};
}

// The send of a card in its record's line on the road: every earlier write of the record has
// ended. A whole list is sent only when the chat read the record and no write of it was answered
// since its latest read. The road's clock and the chat's reads start again with the app, so a
// record this run never read has no read to count from: a page change before a restart is not
// on this road.
QCoro::Task<ToolResult> sentInLine(Runtime runtime, Arguments arguments, std::optional<QString> memoryRead,
                                   QString record, QString id, bool carriesList, QPointer<RecordWrites> road,
                                   std::shared_ptr<bool> landed) {
    if (carriesList && road) {
        const std::optional<quint64> readAt = runtime.handles->readStamp(id);
        if (!readAt || road->writtenSince({record}, *readAt))
            co_return changedSinceRead(readAt.has_value());
    }
    const std::function<void()> onLanded = [landed] { *landed = true; };
    ToolResult result = co_await sentWith(runtime, arguments, memoryRead, true, std::nullopt, onLanded);
    co_return result;
}

// A tools/call. A read stamps the records it shows with the road's clock as it was asked; a write
// of a record the app's pages write goes in that record's line on the road (so its order against
// theirs is kept and the stores showing the record read it again once it lands).
QCoro::Task<ToolResult> callWith(Runtime runtime, Arguments arguments, std::optional<QString> memoryRead,
                                 bool write) {
    RecordWrites* road = runtime.road ? runtime.road() : nullptr;
    const std::function<void()> noLanding;
    if (!write) {
        const std::optional<quint64> readAt = road ? std::optional<quint64>(road->clock()) : std::nullopt;
        ToolResult read = co_await sentWith(runtime, arguments, memoryRead, false, readAt, noLanding);
        co_return read;
    }
    const std::optional<MCPWrittenRecord> written = MCPToolProfiles::writtenRecord(runtime.info.name);
    const QString id = written && !written->creation
                           ? uuidArgument(arguments, written->idArgument).value_or(QString())
                           : QString();
    const std::optional<QString> record = written ? written->line(id) : std::nullopt;
    if (!road || !record) {
        ToolResult sent = co_await sentWith(runtime, arguments, memoryRead, true, std::nullopt, noLanding);
        co_return sent;
    }
    const bool carriesList =
        !id.isEmpty() && !Runtime::wholeListArguments(runtime.schema, arguments).isEmpty();
    const QPointer<RecordWrites> held(road);
    const auto landed = std::make_shared<bool>(false);
    const QString what = u"the agent's change to the "_s + runtime.toolProfile.entity.value_or(u"record"_s);
    RecordWrite<ToolResult> card{
        *record,
        what,
        [runtime, arguments, memoryRead, record = *record, id, carriesList, held, landed] {
            return sentInLine(runtime, arguments, memoryRead, record, id, carriesList, held, landed);
        },
        {},
        {},
        {}};
    Attempt<ToolResult> done = co_await attempt([&] { return road->write(std::move(card)); });
    if (!done.answer)
        co_return failedResult(agentErrorMessage(done.failure));
    // What it sent is now what the model knows of the record: its own next change of it is not
    // taken for one made since its read.
    if (*landed && held && !id.isEmpty())
        runtime.handles->stampRead(id, held->clock());
    co_return std::move(*done.answer);
}

QCoro::Task<ToolResult> runWith(Runtime runtime, QString text) {
    const NormalizedArguments prepared = co_await prepareWith(runtime, text);
    refuseUnknownReferences(runtime, prepared, text);
    ToolResult result = co_await callWith(runtime, prepared.arguments, std::nullopt, false);
    const auto parsed = MCPResultCompactor::parseJSONText(result.json);
    if (parsed && parsed->value(u"status"_s) == JSONValue(u"failed"_s)) {
        const auto error = parsed->value(u"error"_s);
        ToolCallFailure failure(error && error->stringValue() ? *error->stringValue()
                                                              : u"The read failed."_s);
        failure.json = result.json;
        throw failure;
    }
    co_return result;
}

struct ConversationPosition {
    qint64 sequence = 0;
    MCPResultCompactor::Delivery delivery = MCPResultCompactor::Delivery::noConversation;
};

QCoro::Task<ConversationPosition> readConversation(Runtime runtime, Arguments arguments) {
    const auto conversationId = uuidArgument(arguments, u"conversationId"_s);
    if (!conversationId)
        throw ToolCallFailure(u"Say which conversation: pass its handle from list_inquiry_conversations."_s);
    const QString prefix = u"The conversation couldn't be read, so nothing was proposed: "_s;
    std::optional<MCPCallToolResult> read;
    std::optional<QString> error;
    const JSONValue readArguments = JSONValue::makeObject({{u"conversationId"_s, *conversationId}});
    try {
        read = co_await runtime.client->invokeTool(u"read_inquiry_conversation"_s, readArguments);
    } catch (const std::exception&) {
        error = agentErrorMessage(std::current_exception());
    }
    if (!read)
        throw ToolCallFailure(prefix + error.value_or(QString()));
    if (const auto failure = read->failure(u"read_inquiry_conversation"_s))
        throw ToolCallFailure(prefix + failure->message, failure->code);
    const auto conversation = read->structuredContent ? read->structuredContent->value(u"conversation"_s)
                                                      : std::optional<JSONValue>();
    const auto sequence = conversation ? conversation->value(u"sequence"_s) : std::optional<JSONValue>();
    if (!conversation || conversation->kind() != JSONValue::Kind::object || !sequence ||
        !sequence->intValue())
        throw ToolCallFailure(u"The conversation's position couldn't be read, so nothing was proposed."_s);
    const auto approval = conversation->value(u"requiresHumanApproval"_s);
    const bool requiresApproval = approval ? approval->boolValue().value_or(true) : true;
    ConversationPosition position;
    position.sequence = *sequence->intValue();
    using Delivery = MCPResultCompactor::Delivery;
    position.delivery = runtime.info.name == u"close_inquiry_conversation" ? Delivery::closesConversation
                        : requiresApproval                                 ? Delivery::savedAsDraft
                                                                           : Delivery::goesToBuyer;
    co_return position;
}

QCoro::Task<std::optional<qint64>> readRevision(Runtime runtime, Arguments arguments) {
    const bool required = runtime.requiredArguments().contains(u"expectedRevision"_s);
    const QString target = *runtime.toolProfile.target;
    const auto id = uuidArgument(arguments, target);
    if (!id) {
        if (required)
            throw ToolCallFailure(u"Say which record to change first."_s);
        co_return std::nullopt;
    }
    const QString key = id->toLower();
    if (const auto held = runtime.handles->revision(key))
        co_return held;

    const QString prefix = u"It couldn't be read, so nothing was proposed: "_s;
    std::optional<MCPCallToolResult> read;
    std::optional<QString> error;
    const JSONValue readArguments = JSONValue::makeObject({{target, *id}});
    try {
        read = co_await runtime.client->invokeTool(*runtime.toolProfile.revisionReader, readArguments);
    } catch (const ToolCallFailure&) {
        throw;
    } catch (const std::exception&) {
        error = agentErrorMessage(std::current_exception());
    }
    if (!read) {
        if (required)
            throw ToolCallFailure(prefix + error.value_or(QString()));
        co_return std::nullopt;
    }
    if (const auto failure = read->failure(*runtime.toolProfile.revisionReader)) {
        if (required)
            throw ToolCallFailure(prefix + failure->message, failure->code);
        co_return std::nullopt;
    }
    learnFromRead(runtime, *read, runtime.toolProfile.entity);
    const auto revision = runtime.handles->revision(key);
    if (!revision && required)
        throw ToolCallFailure(u"Its revision couldn't be read, so nothing was proposed."_s);
    co_return revision;
}

struct MemoryVersion {
    qint64 version = 0;
    std::optional<ToolResult> question; // a choice to make first: nothing is proposed
    std::optional<QString> key;         // the memory the version belongs to, when known
};

QCoro::Task<MemoryVersion> readMemoryVersion(Runtime runtime, Arguments arguments) {
    const auto key = Runtime::memoryKey(arguments);
    if (key) {
        if (const auto held = runtime.handles->memoryVersion(*key))
            co_return MemoryVersion{*held, std::nullopt, key};
    }
    QList<std::pair<QString, JSONValue>> read{{u"outline"_s, true}};
    for (const QString& name : {u"companyId"_s, u"company"_s, u"workspace"_s}) {
        if (arguments.contains(name))
            read.append({name, arguments.value(name)});
    }
    const QString prefix = u"The memory couldn't be read, so nothing was proposed: "_s;
    std::optional<MCPCallToolResult> result;
    std::optional<QString> error;
    const JSONValue readArguments = JSONValue::makeObject(read);
    try {
        result = co_await runtime.client->invokeTool(u"get_memory"_s, readArguments);
    } catch (const std::exception&) {
        error = agentErrorMessage(std::current_exception());
    }
    if (!result)
        throw ToolCallFailure(prefix + error.value_or(QString()));
    if (const auto failure = result->failure(u"get_memory"_s)) {
        if (failure->parse().code == u"needs_choice") {
            const MCPResultCompactor compactor(runtime.profile, runtime.handles);
            co_return MemoryVersion{0, compactor.failureResult(*failure, std::nullopt, std::nullopt),
                                    std::nullopt};
        }
        throw ToolCallFailure(prefix + failure->message, failure->code);
    }
    qint64 version = 0;
    std::optional<QString> readKey;
    for (const auto& segment : MCPResultCompactor::segments(*result)) {
        const JSONValue* value = segment.value();
        if (!value)
            continue;
        const auto number = value->value(u"version"_s);
        if (!number || !number->intValue())
            continue;
        version = *number->intValue();
        const auto target = value->value(u"target"_s);
        if (target && target->value(u"kind"_s) == JSONValue(u"workspace"_s)) {
            readKey = u"workspace"_s;
        } else if (const auto company = target ? target->value(u"companyId"_s) : std::nullopt;
                   company && company->stringValue()) {
            readKey = u"company:"_s + company->stringValue()->toLower();
        }
        break;
    }
    if (readKey) {
        if (const auto held = runtime.handles->memoryVersion(*readKey))
            co_return MemoryVersion{*held, std::nullopt, readKey};
        runtime.handles->setMemoryVersion(version, *readKey);
    }
    co_return MemoryVersion{version, std::nullopt, readKey};
}

QCoro::Task<ToolPlan> planWith(Runtime runtime, QString text) {
    const NormalizedArguments prepared = co_await prepareWith(runtime, text);
    refuseUnknownReferences(runtime, prepared, text);

    if (!prepared.unparsedDates.isEmpty()) {
        const QString path = firstPath(prepared.unparsedDates);
        const QDateTime now =
            runtime.normalizer.now ? runtime.normalizer.now() : QDateTime::currentDateTimeUtc();
        const QDate week = now.toTimeZone(runtime.normalizer.calendar.timeZone).date().addDays(7);
        const QString example =
            week.isValid() ? QString::asprintf("%04d-%02d-%02d", week.year(), week.month(), week.day())
                           : u"2026-01-01"_s;
        co_return ToolPlan::clarify(ToolResult::clarification(
            u"Which day is \u201C"_s + prepared.unparsedDates.value(path) + u"\u201D for the "_s +
            MCPResultCompactor::fieldLabel(lastPart(path)).toLower() + u"? Say a date such as "_s + example +
            u"."_s));
    }
    if (const auto oversized =
            MCPResultCompactor::oversizedField(prepared.arguments, prepared.cleared, prepared.labels)) {
        co_return ToolPlan::clarify(ToolResult::clarification(
            u"That "_s + MCPResultCompactor::fieldLabel(oversized->key).toLower() + u" is "_s +
            QString::number(oversized->length) +
            u" characters, too long to show in full on a card (at most "_s +
            QString::number(Runtime::cardValueLimit) +
            u"), so nothing was proposed. Shorten it, or split it into smaller changes."_s));
    }

    const JSONValue properties = runtime.schema.value(u"properties"_s).value_or(JSONValue());
    const auto declares = [&](const char16_t* name) {
        return properties.kind() == JSONValue::Kind::object &&
               properties.value(QString::fromUtf16(name)).has_value();
    };
    Arguments arguments = prepared.arguments;
    using Delivery = MCPResultCompactor::Delivery;
    Delivery delivery = Delivery::noConversation;
    std::optional<QString> memoryRead;
    if (declares(u"requestId"))
        arguments.insert(u"requestId"_s, freshId());
    if (declares(u"clientMessageId"))
        arguments.insert(u"clientMessageId"_s, freshId());
    if (declares(u"expectedSequence") && declares(u"conversationId")) {
        const ConversationPosition position = co_await readConversation(runtime, arguments);
        arguments.insert(u"expectedSequence"_s, position.sequence);
        delivery = position.delivery;
    }
    if (declares(u"expectedRevision") && runtime.toolProfile.target && runtime.toolProfile.revisionReader) {
        const std::optional<qint64> revision = co_await readRevision(runtime, arguments);
        if (revision)
            arguments.insert(u"expectedRevision"_s, *revision);
    }
    if (declares(u"expectedVersion") && runtime.toolProfile.revisionReader == u"get_memory") {
        const MemoryVersion version = co_await readMemoryVersion(runtime, arguments);
        if (version.question)
            co_return ToolPlan::clarify(*version.question);
        arguments.insert(u"expectedVersion"_s, version.version);
        memoryRead = version.key;
    }

    // The same write proposed again while an earlier send of it is unsettled goes out as that send
    // did: under its request id and guards, which the service answers with the first write's
    // receipt, or under its client message id, by which the conversation shows the message.
    if (const auto earlier = runtime.handles->unsettledWrite(writeName(runtime, arguments))) {
        for (auto it = earlier->ids.cbegin(); it != earlier->ids.cend(); ++it)
            arguments.insert(it.key(), it.value());
    }
    const QList<ConfirmLine> summary =
        MCPResultCompactor::cardLines(runtime.info, arguments, prepared.cleared, prepared.labels,
                                      runtime.clientName, runtime.ownerEmail, delivery);
    co_return ToolPlan::confirm(summary, [runtime, arguments, memoryRead]() {
        return callWith(runtime, arguments, memoryRead, true);
    });
}

} // namespace

QCoro::Task<ToolResult> MCPChatToolRuntime::run(QString argumentText) const {
    return runWith(*this, std::move(argumentText));
}

QCoro::Task<ToolPlan> MCPChatToolRuntime::plan(QString argumentText) const {
    return planWith(*this, std::move(argumentText));
}

QCoro::Task<ToolResult> MCPChatToolRuntime::call(QMap<QString, JSONValue> arguments) const {
    return callWith(*this, std::move(arguments), std::nullopt, !info.isReadOnly());
}

QCoro::Task<NormalizedArguments> MCPChatToolRuntime::prepare(QString argumentText) const {
    return prepareWith(*this, std::move(argumentText));
}

QSet<QString> MCPChatToolRuntime::requiredArguments() const {
    QSet<QString> out;
    const auto required = schema.value(u"required"_s);
    if (!required)
        return out;
    const QList<JSONValue> elements = required->arrayValue().value_or(QList<JSONValue>());
    for (const JSONValue& element : elements) {
        if (const auto text = element.stringValue())
            out.insert(*text);
    }
    return out;
}

QString MCPChatToolRuntime::referenceKind(const QString& field,
                                          const std::optional<QMap<QString, JSONValue>>& arguments,
                                          const std::optional<QString>& entity) {
    std::optional<QString> typeArgument;
    if (field == u"id")
        typeArgument = u"entityType"_s;
    else if (field.endsWith(u"Id"))
        typeArgument = field.chopped(2) + u"Type"_s;
    if (typeArgument && arguments) {
        const auto text = arguments->value(*typeArgument).stringValue();
        if (text && isKindText(*text))
            return *text;
    }
    if (field != u"id")
        return MCPHandleTable::kindForValue(
            field, arguments ? objectOf(*arguments) : JSONValue::makeObject({}), entity, std::nullopt);
    return entity.value_or(u"record"_s);
}

QStringList MCPChatToolRuntime::wholeListArguments(const JSONValue& schema,
                                                   const QMap<QString, JSONValue>& arguments) {
    QStringList out;
    const std::optional<JSONValue> properties = schema.value(u"properties"_s);
    if (!properties)
        return out;
    const auto isArray = [](const JSONValue& type) {
        if (type == JSONValue(u"array"_s))
            return true;
        const QList<JSONValue> types = type.arrayValue().value_or(QList<JSONValue>());
        return types.contains(JSONValue(u"array"_s));
    };
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        const std::optional<JSONValue> property = properties->value(it.key());
        if (!property)
            continue;
        bool list = isArray(property->value(u"type"_s).value_or(JSONValue()));
        for (const char16_t* choice : {u"anyOf", u"oneOf"}) {
            const std::optional<JSONValue> alternatives = property->value(QString::fromUtf16(choice));
            const QList<JSONValue> choices =
                alternatives ? alternatives->arrayValue().value_or(QList<JSONValue>()) : QList<JSONValue>();
            for (const JSONValue& one : choices)
                list = list || isArray(one.value(u"type"_s).value_or(JSONValue()));
        }
        if (list)
            out.append(it.key());
    }
    return out;
}

std::optional<QString> MCPChatToolRuntime::memoryKey(const QMap<QString, JSONValue>& arguments) {
    if (arguments.value(u"workspace"_s) == JSONValue(true))
        return u"workspace"_s;
    if (const auto company = uuidArgument(arguments, u"companyId"_s))
        return u"company:"_s + company->toLower();
    return std::nullopt;
}

} // namespace orvane
