/*
 * Turns a model's tool calls into recorded proposals; nothing here carries out the work proposed.
 * An offer lists the intents, tools() builds one bridged tool for each, and running a tool passes
 * its JSON to one shared recorder. The recorder decodes the arguments, cleans the free text and
 * fills a slot in its mutex-guarded state, which snapshot() hands out as a copy. For text and the
 * decision the first usable value stays, so a repeated call does not overwrite it. Unreadable
 * arguments do not fail the call: the model gets the same fixed answer as for readable ones.
 */
#include "agent/actions/ResponderIntentTools.h"

#include "agent/reply/GateFindings.h"
#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplySanitizer.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/JSONSchemaGeneration.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>
#include <QMutexLocker>
#include <QRegularExpression>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The arguments of any intent tool; each intent reads only its own fields.
struct IntentArguments {
    // Each field is empty when its key was absent or null, or when the key belongs to another
    // intent.
    std::optional<QString> nextStep;
    std::optional<QString> title;
    std::optional<QString> details;
    std::optional<QString> entry;
    std::optional<QString> decision;
    std::optional<QString> reason;
};

// These keys must match the property names in jsonSchema, because decodeArguments looks up nothing
// else. The two intents without fields yield an empty list, yet their arguments must still be a
// JSON object.
QList<QLatin1StringView> fieldsOf(ResponderIntent intent) {
    switch (intent) {
    case ResponderIntent::captureLead:
        return {"nextStep"_L1};
    case ResponderIntent::createFollowUp:
        return {"title"_L1, "details"_L1};
    case ResponderIntent::rememberForClient:
        return {"entry"_L1};
    case ResponderIntent::decide:
        return {"decision"_L1, "reason"_L1};
    case ResponderIntent::lookupBuyer:
    case ResponderIntent::draftQuote:
        break;
    }
    return {};
}

// Throws DecodingError when the text is not an object of the intent's record.
IntentArguments decodeArguments(ResponderIntent intent, const QString& json) {
    const JSONValue value = OrvaneCoding::decode<JSONValue>(json.toUtf8());
    if (value.kind() != JSONValue::Kind::object)
        throw DecodingError::typeMismatch(CodingPath(), u"Dictionary"_s, u"another value"_s);
    IntentArguments arguments;
    // Keys outside the intent's list are ignored. {"title":"Call back","details":null} gives a
    // title and no details, while {"title":5} throws with the path of title.
    for (QLatin1StringView key : fieldsOf(intent)) {
        const auto member = value.value(QString(key));
        std::optional<QString> text;
        if (member && !member->isNull()) {
            text = member->stringValue();
            if (!text) {
                const CodingPath root;
                throw DecodingError::typeMismatch(root.key(key), u"String"_s, u"another value"_s);
            }
        }
        // The last branch takes whatever key is left, so a new key in fieldsOf needs its own
        // branch here or its text lands in reason.
        if (key == "nextStep"_L1)
            arguments.nextStep = text;
        else if (key == "title"_L1)
            arguments.title = text;
        else if (key == "details"_L1)
            arguments.details = text;
        else if (key == "entry"_L1)
            arguments.entry = text;
        else if (key == "decision"_L1)
            arguments.decision = text;
        else
            arguments.reason = text;
    }
    // The one field whose absence is an error; a null decision counts as absent too. record()
    // relies on this when it dereferences the decision.
    if (intent == ResponderIntent::decide && !arguments.decision)
        throw DecodingError::keyNotFound(CodingPath(), u"decision"_s);
    return arguments;
}

// Every amount, percentage and number that could be money becomes a marker, read by the
// reply gate's reader.
QString withoutAmounts(const QString& text) {
    return gate::withMoneyMasked(text, u"[amount removed]"_s);
}

// Markdown punctuation and empty parentheses become spaces, spacing is collapsed; none when no
// letter or digit remains, else the text cut to `limit` UTF-16 units.
std::optional<QString> plainField(QString text, qsizetype limit) {
    // The brackets of the marker from withoutAmounts match as well, so "[amount removed]" goes on
    // as the plain words "amount removed". Underscores also go: "floor_plan" becomes "floor plan".
    static const QRegularExpression markdown(u"[`*_#\\[\\]<>|]|\\(\\s*\\)"_s);
    text.replace(markdown, u" "_s);
    text = ReplySanitizer::collapsingWhitespace(text);
    // Tested per UTF-16 unit, and surrogates are not letters, so a text of emoji or dashes alone
    // gives none.
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return std::nullopt;
    return ReplySanitizer::truncatedWithEllipsis(text, limit);
}

} // namespace

// ---- offer and recorder ------------------------------------------------------------------------

QList<ResponderIntent> ResponderIntentOffer::intents() const {
    // The lookup opens the list and the decision closes it whatever the flags say; tools() keeps
    // this order.
    QList<ResponderIntent> list{ResponderIntent::lookupBuyer};
    if (capture)
        list.append(ResponderIntent::captureLead);
    if (followUp)
        list.append(ResponderIntent::createFollowUp);
    if (quote)
        list.append(ResponderIntent::draftQuote);
    if (memory)
        list.append(ResponderIntent::rememberForClient);
    list.append(ResponderIntent::decide);
    return list;
}

// Safe to call from several threads at once: decoding works on locals before the lock, and the
// shared state is touched under it.
QString ResponderProposalRecorder::record(ResponderIntent intent, const QString& argumentsJSON,
                                          bool returning, qint64 openDeals) {
    std::optional<IntentArguments> arguments;
    try {
        arguments = decodeArguments(intent, argumentsJSON);
    } catch (const DecodingError&) {
        // recorded as nothing; the model still gets its answer
    }
    const IntentArguments given = arguments.value_or(IntentArguments());
    QMutexLocker locker(&m_lock);
    // Counts every call, including those with unreadable arguments and those that change nothing.
    ++m_calls;
    switch (intent) {
    // Answers from the two values passed in and ignores the arguments, so even malformed JSON gets
    // the lookup result.
    case ResponderIntent::lookupBuyer: {
        m_state.lookedUp = true;
        ToolJSON answer;
        answer.setValue(u"returning"_s, JSONValue(returning));
        answer.setValue(u"openDeals"_s, JSONValue(openDeals));
        return answer.render();
    }
    case ResponderIntent::captureLead:
        // Text that cleans to nothing leaves the slot empty, so a later call can still fill it.
        if (!m_state.nextStep && given.nextStep)
            m_state.nextStep = ResponderIntentTools::cleaned(*given.nextStep, 240);
        break;
    case ResponderIntent::createFollowUp:
        // Title and details become one text: "Call back" and "Ask for the date" are stored as
        // "Call back. Ask for the date". One of them alone is stored without the separator.
        if (!m_state.followUp) {
            QStringList parts;
            if (given.title)
                parts.append(*given.title);
            if (given.details)
                parts.append(*given.details);
            m_state.followUp = ResponderIntentTools::cleaned(parts.join(". "_L1), 1000);
        }
        break;
    case ResponderIntent::draftQuote:
        m_state.draftQuote = true;
        break;
    case ResponderIntent::rememberForClient:
        if (!m_state.memory && given.entry)
            m_state.memory = ResponderIntentTools::cleaned(*given.entry, 300);
        break;
    case ResponderIntent::decide:
        // Testing arguments, not just the slot, is what makes the dereference below valid. The
        // reason is taken from the same call as the decision, so the two cannot come from
        // different calls.
        if (!m_state.decision && arguments) {
            m_state.decision = ResponderIntentTools::decision(*given.decision);
            m_state.reason = given.reason ? ResponderIntentTools::cleaned(*given.reason, 300) : std::nullopt;
        }
        return ResponderIntentTools::decidedAnswer;
    }
    return ResponderIntentTools::queuedAnswer;
}

// Returns a copy made under the lock, so later calls do not change what the caller holds.
ResponderProposals ResponderProposalRecorder::snapshot() const {
    QMutexLocker locker(&m_lock);
    return m_state;
}

int ResponderProposalRecorder::calls() const {
    QMutexLocker locker(&m_lock);
    return m_calls;
}

// ---- tools ---------------------------------------------------------------------------------

namespace ResponderIntentTools {

// Handed to the model verbatim as the tool result, so it must stay valid JSON. It says that
// nothing has happened yet because record() merely stores the proposal.
const QString queuedAnswer =
    u"{\"status\":\"queued\",\"note\":\"Proposal recorded. The app checks it and does the work; nothing has happened yet.\"}"_s;
const QString decidedAnswer =
    u"{\"status\":\"decided\",\"note\":\"Thank you. Stop now; the app takes it from here.\"}"_s;

QString description(ResponderIntent intent) {
    switch (intent) {
    case ResponderIntent::lookupBuyer:
        return u"Whether this customer is already in Orvane (by the email on the form) and how many open deals they have. Call it first."_s;
    case ResponderIntent::captureLead:
        return u"Propose saving this inquiry as a lead in Orvane with a short next step for the business. The app fills the owner and due date."_s;
    case ResponderIntent::createFollowUp:
        return u"Propose one follow-up task for the business, with a short title and what to do. Use it when a person has to act."_s;
    case ResponderIntent::draftQuote:
        return u"Propose preparing an unsent quote from the price range the business's rules computed. A person reviews and sends it."_s;
    case ResponderIntent::rememberForClient:
        return u"Propose noting one fact this new customer stated about themselves or their project, for next time. Never prices."_s;
    case ResponderIntent::decide:
        return u"Finish: reply (the business can answer now), leave_for_owner (a person should answer) or spam (obvious junk), with a short reason."_s;
    }
    return {};
}

// Stricter than decodeArguments, which accepts a missing title, nextStep, entry or reason and
// extra keys. The enum words for decide are interpreted by decision().
QString jsonSchema(ResponderIntent intent) {
    switch (intent) {
    case ResponderIntent::lookupBuyer:
    case ResponderIntent::draftQuote:
        return u"{\"type\":\"object\",\"properties\":{},\"additionalProperties\":false}"_s;
    case ResponderIntent::captureLead:
        return u"{\"type\":\"object\",\"properties\":{\"nextStep\":{\"type\":\"string\",\"description\":\"What the business should do next, in a few words. No prices or links.\"}},\"required\":[\"nextStep\"],\"additionalProperties\":false}"_s;
    case ResponderIntent::createFollowUp:
        return u"{\"type\":\"object\",\"properties\":{\"title\":{\"type\":\"string\",\"description\":\"A short task title.\"},\"details\":{\"type\":\"string\",\"description\":\"What to do, in a sentence or two.\"}},\"required\":[\"title\"],\"additionalProperties\":false}"_s;
    case ResponderIntent::rememberForClient:
        return u"{\"type\":\"object\",\"properties\":{\"entry\":{\"type\":\"string\",\"description\":\"One fact the customer stated, in one sentence.\"}},\"required\":[\"entry\"],\"additionalProperties\":false}"_s;
    case ResponderIntent::decide:
        return u"{\"type\":\"object\",\"properties\":{\"decision\":{\"type\":\"string\",\"enum\":[\"reply\",\"leave_for_owner\",\"spam\"]},\"reason\":{\"type\":\"string\",\"description\":\"One short sentence on why.\"}},\"required\":[\"decision\",\"reason\"],\"additionalProperties\":false}"_s;
    }
    return {};
}

QList<BridgedTool> tools(const ResponderIntentOffer& offer,
                         std::shared_ptr<ResponderProposalRecorder> recorder, bool returning,
                         qint64 openDeals) {
    QList<BridgedTool> list;
    for (ResponderIntent intent : offer.intents()) {
        RuntimeToolSpec spec;
        spec.name = wireText(intent);
        spec.group = ToolGroup::inbox;
        spec.description = description(intent);
        // Running the tool changes nothing but the recorder's memory, so it is not marked as a
        // write.
        spec.isWrite = false;
        spec.jsonSchema = jsonSchema(intent);
        // An unsupported schema costs the tool just its foundationParameters; it still joins the
        // list with its JSON schema.
        try {
            spec.foundationParameters = JSONSchemaGeneration::generationSchema(spec.name, spec.jsonSchema);
        } catch (const JSONSchemaGeneration::Unsupported&) {
            // offered to server models only
        }
        // Called for its exception alone; the decoded value is dropped. record() decodes again and
        // swallows the same error, so it does not depend on this check having run.
        spec.validate = [intent](const QString& json) { decodeArguments(intent, json); };
        // The tools share ownership of the recorder, which keeps it alive as long as any of them.
        // The captures live in the lambda, not in the coroutine frame, so a co_await added before
        // their use would require the lambda to outlive the task.
        spec.run = [intent, recorder, returning, openDeals](QString json) -> QCoro::Task<ToolResult> {
            ToolResult result;
            result.json = recorder->record(intent, json, returning, openDeals);
            co_return result;
        };
        list.append(BridgedTool::fromRuntimeSpec(spec));
    }
    return list;
}

// Case and outer spaces do not matter: " Junk " gives spam. Any unknown word, like
// "leave_for_owner" itself, falls through to the owner, so an unclear answer never becomes a
// reply.
ResponderActionPlan::Decision decision(const QString& word) {
    const QString normalized = word.trimmed().toLower().replace(u' ', u'_');
    if (normalized == "reply"_L1 || normalized == "answer"_L1)
        return ResponderActionPlan::Decision::reply;
    if (normalized == "spam"_L1 || normalized == "junk"_L1)
        return ResponderActionPlan::Decision::spam;
    return ResponderActionPlan::Decision::leaveForOwner;
}

// Amounts are masked before the cut to `limit`, so the money reader does not see a number
// shortened by that cut. The mask also has to precede plainField, which strips the marker's
// brackets.
std::optional<QString> cleaned(const QString& text, qsizetype limit) {
    return plainField(withoutAmounts(ReplySanitizer::clean(text, {}, 4000)), limit);
}

} // namespace ResponderIntentTools

} // namespace orvane
