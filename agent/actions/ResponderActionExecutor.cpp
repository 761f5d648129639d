/*
 * Carries one planned change for an inquiry (a capture, a follow-up, a step of a quote draft or a
 * memory note) through to a recorded outcome. run looks the attempt up by key, tests its age,
 * scopes and the playbook, builds its arguments if none are stored, saves it as pending, judges it
 * again and then sends it. The conversation record passed by reference and the journal hold the
 * shared state: attempts, receipts and the tries that the write limits count. The order between
 * attempts matters, since the quote draft and the memory note read the capture's receipt, the
 * lines need the finished draft, and the link needs the finished lines. An attempt that is
 * deferred, or ended by an exception from the write, stays open under its request id for a later
 * run.
 */
#include "agent/actions/ResponderActionExecutor.h"

#include "agent/flooring/FlooringInquiry.h"
#include "agent/flooring/FlooringQuoteDraft.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/responder/ConversationGuards.h"
#include "agent/responder/OwnAnswers.h"
#include "agent/store/AgentJournalStore.h"
#include "api/core/APIError.h"

#include <exception>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

using Kind = ActionAttempt::Kind;
using State = ActionAttempt::State;

// The request id is appended directly, so the text has to end at the equals sign. Both the feed's
// links and the markdown link in a follow-up's description are built from it.
const QString inquiryPath = u"/settings/discovery?inquiry="_s;
// Heads the planner's suggestion in a follow-up's description.
const QString suggestionHeading = u"Suggested by the local model (unverified):"_s;

// Text that came from the buyer or the lead form passes through here before it is put in a title
// or description. No text in gives no text out, which lets callers fall back with value_or on a
// neutral wording such as "the customer".
std::optional<QString> customerText(const std::optional<QString>& text, qsizetype limit) {
    if (!text)
        return std::nullopt;
    // Cleaning comes before the cut, so the limit applies to the text as it will be shown and not
    // to what the cleaning takes out.
    return plainExcerpt(ReplySanitizer::clean(*text, {}, 4000), limit);
}

// Builds the key for whichever kind is passed, the capture being the default. The last part is the
// fixed text "1", so an attempt is found by this key only if it was planned under the same one;
// the quote steps find each other this way.
QString captureKey(const InboxConversation& conversation, Kind kind = Kind::capture) {
    return ActionAttempt::makeKey(conversation.id, kind, u"1"_s);
}

// These three kinds say nothing about the change itself: they concern the sign-in or a stop. They
// must not close an attempt, so callers let them travel on and the attempt remains open.
bool isPassedOn(const MCPClientError& error) {
    return error.kind() == MCPClientError::Kind::unauthorized ||
           error.kind() == MCPClientError::Kind::reconsentRequired ||
           error.kind() == MCPClientError::Kind::cancelled;
}

// Gives back a copy of the error, so it can be examined outside a handler. An exception of another
// type gives nothing, which run takes to mean that the service did not answer.
std::optional<MCPClientError> mcpErrorOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const MCPClientError& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

// A sign-in problem or a cancellation, which ends the caller's run.
bool mustReachCaller(std::exception_ptr failure) {
    // Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be
    // null, so callers test it first. A failure of an unlisted type gives false and the caller
    // carries on without the data.
    try {
        std::rethrow_exception(failure);
    } catch (const MCPClientError& error) {
        return isPassedOn(error);
    } catch (const APIError& error) {
        return error.isCancelled();
    } catch (...) {
        return false;
    }
}

// What a failed read means for the preparation; rethrows what must reach the caller.
ArgumentsPreparation readFailure(const QString& label, std::exception_ptr failure) {
    // The specific error types are caught ahead of std::exception so that their kind can decide
    // the result. An exception that is not a std::exception has no handler here and reaches the
    // caller as it is.
    try {
        std::rethrow_exception(failure);
    } catch (const MCPClientError& error) {
        if (isPassedOn(error))
            throw;
        // A passing fault gives wait, which leaves the attempt open. Other faults give fail, which
        // closes it, and then the message is cut because it ends up in the attempt's note and the
        // activity feed.
        if (error.isTransient())
            return ArgumentsPreparation::wait(label + u": "_s + error.message());
        return ArgumentsPreparation::fail(label + u": "_s +
                                          error.message().left(ResponderActionExecutor::failureTextLength));
    } catch (const APIError& error) {
        if (error.isCancelled())
            throw;
        return ArgumentsPreparation::fail(label + u": "_s +
                                          error.message().left(ResponderActionExecutor::failureTextLength));
    } catch (const std::exception& error) {
        return ArgumentsPreparation::fail(
            label + u": "_s +
            QString::fromUtf8(error.what()).left(ResponderActionExecutor::failureTextLength));
    }
}

// A missing key reads as an empty string. Where absent and empty must be told apart, callers also
// ask details.contains.
QString detail(const ActionReceipt& receipt, const QString& key) {
    return receipt.details.value(key);
}

// The request id comes from the attempt and not from a new draw, so a retry carries the same id
// and the service can recognise a change it already has.
JSONValue withRequestId(const ActionAttempt& attempt, QList<std::pair<QString, JSONValue>> members) {
    members.prepend({u"requestId"_s, attempt.requestId});
    return JSONValue::makeObject(members);
}

// Whether the playbook as it stands now still lets the agent make this kind of change.
bool switchedOn(Kind kind, const ResponderPlaybook::Autonomy& autonomy) {
    // The three quote steps share one switch, so turning quote drafts off also stops the lines and
    // the link of a draft that is already made. A kind outside the list counts as switched off.
    switch (kind) {
    case Kind::capture:
        return autonomy.captureLeads;
    case Kind::followUp:
        return autonomy.followUps;
    case Kind::quoteDraft:
    case Kind::quoteLines:
    case Kind::quoteLink:
        return autonomy.quoteDrafts;
    case Kind::memory:
        return autonomy.memory;
    }
    return false;
}

// A reason quoted inside a sentence of ours: its own closing stop left out, so that a figure it
// ends on ("$4 per sq ft") reads as it was written.
QString mention(QString reason) {
    // Trimming comes first, since a space after the stop would hide it from the loop. For example
    // "20 writes in the last hour (the limit is 20)." loses its last character, and the caller's
    // own ". Check it in Orvane." then follows without a double stop.
    reason = reason.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    // A figure quoted at the end of the planner's sentence comes with that sentence's stop.
    reason.replace(u"., which"_s, u", which"_s);
    return reason;
}

// Replaces one member and keeps the others, the request id among them. The change is made on a
// copy, so the caller has to assign the result.
JSONValue withDescription(const JSONValue& arguments, const QString& description) {
    QJsonObject object = arguments.toQJsonValue().toObject();
    object.insert(u"descriptionMd"_s, description);
    return JSONValue::fromQJsonValue(object);
}

} // namespace

// Saves a record ahead of a write, and on failure puts the journal's copy in memory back to what
// it was. Without that, the journal would go on showing a pending attempt for a write that run
// then gives up.
QCoro::Task<void> upsertOrRestore(AgentJournalStore& journal, ConversationRecord record) {
    const std::optional<ConversationRecord> before = journal.conversationRecord(record.conversationId);
    // The id is copied before the record is moved into the save, because the handler still needs
    // it to remove the record.
    const QString id = record.conversationId;
    try {
        co_await journal.writeAhead(std::move(record));
    } catch (...) {
        // A record that was there before is put back, and one that was new is removed. The
        // exception then goes on, so run stops before it sends anything and before it touches its
        // caller's record.
        if (before)
            journal.putRecord(*before);
        else
            journal.removeRecord(id);
        throw;
    }
}

// The actions and the notices are used later without a null test, so both shared pointers must be
// set.
ResponderActionExecutor::ResponderActionExecutor(std::shared_ptr<ResponderActions> actions,
                                                 AgenticEnvironment environment, AgenticHandlerContext deps,
                                                 std::shared_ptr<AgenticNotices> notices)
    : m_actions(std::move(actions))
    , m_environment(std::move(environment))
    , m_deps(std::move(deps))
    , m_notices(std::move(notices)) {}

// The words are made to stand inside a sentence such as "The follow-up was not made". The three
// quote steps share one label, since to a reader they are parts of a single quote draft.
QString ResponderActionExecutor::kindLabel(Kind kind) {
    switch (kind) {
    case Kind::capture:
        return u"capture"_s;
    case Kind::followUp:
        return u"follow-up"_s;
    case Kind::quoteDraft:
    case Kind::quoteLines:
    case Kind::quoteLink:
        return u"quote draft"_s;
    case Kind::memory:
        return u"memory note"_s;
    }
    return QString();
}

// Callers that want just the day take the first ten characters, so the day is that of this
// computer's time zone and can differ from the UTC day near midnight.
QString ResponderActionExecutor::isoText(const QDateTime& instant) {
    return FlooringDate::format(instant, QTimeZone::systemTimeZone());
}

// ---- running ------------------------------------------------------------------------------------

QCoro::Task<ActionOutcome> ResponderActionExecutor::run(QString key, ResponderActionPlan plan,
                                                        InboxConversation conversation,
                                                        ConversationRecord& record,
                                                        ResponderPlaybook playbook) {
    // A stop asked for before the start leaves the record and the journal untouched.
    m_deps.cancel.throwIfCancelled();
    if (!record.agentic)
        co_return ActionOutcome::done();
    // An unknown key or an attempt that is already closed counts as done, so calling run twice for
    // the same key sends nothing the second time. The attempt is then worked on as a copy, and the
    // record changes when it is stored.
    std::optional<ActionAttempt> found = record.agentic->attempt(key);
    if (!found || !found->isOpen())
        co_return ActionOutcome::done();
    ActionAttempt attempt = *found;
    // One instant serves the age test, the limit checks and the start time of this run. Finish
    // times are read from the clock afresh, because the awaits in between can take long.
    const QDateTime now = m_deps.clock.now();
    const QString label = kindLabel(attempt.kind);
    const bool capture = attempt.kind == Kind::capture;

    // This concerns an attempt whose write may have reached the service on an earlier run. Past
    // the age limit it is closed and a person is asked to look, rather than the request being sent
    // again. The age runs from the first try, so later retries do not extend it.
    if (attempt.state == State::pending && attempt.startedAt &&
        attempt.startedAt->msecsTo(now) > retrySeconds * 1000) {
        const QString note = u"The "_s + label + u" was not retried after 20 hours: check it in Orvane."_s;
        close(record, attempt, State::failed, note);
        activity(conversation, AgentActivityEntry::Kind::failed, note);
        co_return ActionOutcome::failed();
    }

    // This has to come before the refusal check. In the other order a follow-up whose stored text
    // has since become held would be refused as a whole, though without the suggestion it can
    // still be made. On a first run there are no arguments yet and the call changes nothing.
    if (leaveOutHeldSuggestion(attempt, plan, conversation, record, playbook))
        store(record, attempt, true);
    if (const auto refused = refusedByPlaybook(attempt, plan, conversation, record, playbook, now))
        co_return *refused;

    // Tested before the arguments are prepared, so an attempt that could not be sent causes no
    // reads. It closes as skipped; connecting again later does not reopen it.
    const QList<QString> missing = missingScopes(attempt.kind, m_environment.grantedScopes);
    if (!missing.isEmpty()) {
        const QString message = u"this computer's access to Orvane no longer includes "_s +
                                missing.join(u", "_s) + u"; connect it again to allow it."_s;
        const QString note = capture ? u"Not captured: "_s + message + u" Capture it in Orvane."_s
                                     : u"The "_s + label + u" was not made: "_s + message;
        close(record, attempt, State::skipped, note);
        activity(conversation, AgentActivityEntry::Kind::failed, note);
        co_return ActionOutcome::skipped();
    }

    // Arguments kept from an earlier run are used again as they are, so a retry under the same
    // request id sends the same content. They are built just once unless a held suggestion is
    // taken out of them.
    if (!attempt.arguments) {
        const ArgumentsPreparation prepared =
            co_await prepareArguments(attempt, plan, conversation, record, playbook);
        switch (prepared.kind) {
        case ArgumentsPreparation::Kind::ready:
            attempt.arguments = prepared.arguments;
            break;
        case ArgumentsPreparation::Kind::skip:
            // A skip is closed without an entry in the feed here. Where a person should know of
            // it, as with a held memory note, the preparation has already made the entry.
            close(record, attempt, State::skipped, prepared.reason);
            co_return ActionOutcome::skipped();
        case ArgumentsPreparation::Kind::wait:
            // Nothing is stored: the attempt remains as the record has it, without a new try being
            // counted, and the reason goes back to the caller.
            co_return ActionOutcome::deferred(prepared.reason);
        case ArgumentsPreparation::Kind::fail: {
            const QString note = capture ? u"Not captured: "_s + prepared.reason + u" Capture it in Orvane."_s
                                         : u"The "_s + label + u" failed: "_s + prepared.reason;
            close(record, attempt, State::failed, note);
            activity(conversation, AgentActivityEntry::Kind::failed, note);
            co_return ActionOutcome::failed();
        }
        }
    }

    // A run stopped while the arguments were read saves and sends nothing: the attempt stays
    // planned for the next run.
    m_deps.cancel.throwIfCancelled();

    // The person may have switched the kind off or lowered a limit while the arguments were
    // read: the playbook as it stands now decides before anything is saved as under way.
    if (m_deps.playbook) {
        const ResponderPlaybook latest = co_await m_deps.playbook();
        m_deps.cancel.throwIfCancelled();
        // The result can be ignored here. If the attempt goes ahead, the save below writes the new
        // wording, and if it is refused, the refusal stores the same changed attempt.
        leaveOutHeldSuggestion(attempt, plan, conversation, record, latest);
        if (const auto refused = refusedByPlaybook(attempt, plan, conversation, record, latest, now))
            co_return *refused;
    }

    // Write-ahead: nothing goes out unless journal.json holds the attempt as pending, so a write
    // cut short is found again and retried with the same request id. A failed save leaves the
    // journal and the caller's record as they were.
    const ActionAttempt planned = attempt;
    // Copies from before the attempt becomes pending. The check after the save judges these,
    // because the live attempt would look as if it might already have gone out. On a retry the
    // copy is itself pending, and is then rightly judged as one that may have gone.
    const ConversationRecord unsaved = record;
    attempt.state = State::pending;
    // The try is counted before the write and not after it, so a write cut short still weighs on
    // the limits and on the number of follow-ups per conversation.
    attempt.tries += 1;
    // The first start is kept through retries, since the age limit is measured from it. Setting it
    // anew each time would let an attempt be retried without end.
    if (!attempt.startedAt)
        attempt.startedAt = now;
    // The changes go into a copy, and the caller's record takes it over once the save has
    // succeeded. If the save throws, the caller still holds the record with its attempt as it was.
    ConversationRecord saved = record;
    saved.agentic->upsertAttempt(attempt);
    saved.updatedAt = now;
    co_await upsertOrRestore(*m_deps.journal, saved);
    record = saved;
    // A stop at this point leaves the attempt pending although nothing was sent. The next run
    // judges it as one that may have gone and, if allowed, sends it with the same request id.
    m_deps.cancel.throwIfCancelled();
    // The save took turns of the event loop, in which the playbook can have changed again: it
    // is read once more, with nothing awaited between this check and the write. Nothing has
    // gone yet, so it judges the attempt as it stood before the save, and a refusal replaces
    // the pending attempt with its outcome.
    if (m_deps.playbook) {
        const ResponderPlaybook latest = co_await m_deps.playbook();
        m_deps.cancel.throwIfCancelled();
        ActionAttempt judged = planned;
        if (leaveOutHeldSuggestion(judged, plan, conversation, unsaved, latest)) {
            // Nothing awaited before the write: the record on disk takes the new wording with the
            // write's outcome, and a retry under the same request id is judged again first.
            attempt.arguments = judged.arguments;
            store(record, attempt, false);
        }
        // The refusal works on a copy of the record from before the save and stores it, which
        // overwrites the pending attempt in the journal. The caller's record is replaced just when
        // there is a refusal; otherwise it must keep the pending attempt.
        ConversationRecord unsent = unsaved;
        if (const auto refused = refusedByPlaybook(judged, plan, conversation, unsent, latest, now)) {
            record = unsent;
            co_return *refused;
        }
    }

    std::optional<ActionReceipt> receipt;
    // The failure is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and the handling further down has to await the inquiry's details.
    std::exception_ptr failure;
    try {
        receipt = co_await write(attempt.kind, *attempt.arguments);
    } catch (...) {
        failure = std::current_exception();
    }

    if (receipt) {
        // The details are added before the attempt is stored as done, because later attempts
        // decide on them: the quote draft needs dealCreated and dealId, the memory note
        // contactCreated and contactId. A detail read here replaces one of the same name from the
        // write's own receipt.
        if (capture) {
            const QMap<QString, QString> details = co_await discoveryDetails(conversation);
            for (auto it = details.cbegin(); it != details.cend(); ++it)
                receipt->details.insert(it.key(), it.value());
        }
        attempt.receipt = receipt;
        attempt.state = State::done;
        // A note left by an earlier try, such as a passing error or a wait for room, no longer
        // applies once the write has succeeded.
        attempt.note.reset();
        attempt.finishedAt = m_deps.clock.now();
        store(record, attempt, true);
        switch (attempt.kind) {
        case Kind::capture: {
            QList<AgentActivityLink> links;
            if (receipt->details.contains(u"dealPath"_s))
                links.append({u"Deal"_s, receipt->details.value(u"dealPath"_s)});
            links.append({u"Inquiry"_s, inquiryPath + conversation.requestId});
            // A held capture is still a finished attempt, but the feed must not call it a lead.
            // The quote draft and the memory note ask for the status "saved" and so are skipped
            // after it.
            const bool held = receipt->details.value(u"captureStatus"_s) == u"held"_s &&
                              receipt->details.contains(u"captureStatus"_s);
            activity(conversation, AgentActivityEntry::Kind::leadCaptured,
                     held ? u"Inquiry kept in Actions for review before it becomes a lead."_s
                          : u"Lead captured in Orvane: contact, deal and note, with a dated next step."_s,
                     links);
            break;
        }
        case Kind::followUp: {
            QList<AgentActivityLink> links;
            if (receipt->path)
                links.append({receipt->identifier.value_or(u"Follow-up"_s), *receipt->path});
            activity(conversation, AgentActivityEntry::Kind::followUpCreated,
                     u"Follow-up "_s + receipt->identifier.value_or(u"an issue"_s) +
                         u" created and assigned."_s,
                     links);
            break;
        }
        // The lines are the step at which the quote has its content, so the one feed entry for a
        // finished quote is made here.
        case Kind::quoteLines: {
            QList<AgentActivityLink> links;
            if (receipt->path)
                links.append({u"Quote"_s, *receipt->path});
            activity(conversation, AgentActivityEntry::Kind::quoteDrafted,
                     u"Quote draft prepared from the rules' estimate; a person reviews and sends it."_s,
                     links);
            break;
        }
        case Kind::memory: {
            QList<AgentActivityLink> links;
            if (receipt->path)
                links.append({u"Company"_s, *receipt->path});
            activity(conversation, AgentActivityEntry::Kind::memoryAdded,
                     u"Noted in the client's memory (marked as buyer-provided)."_s, links);
            break;
        }
        // These steps make no entry of their own, so that a quote of three writes does not fill
        // the feed with three lines.
        case Kind::quoteDraft:
        case Kind::quoteLink:
            break;
        }
        co_return ActionOutcome::done();
    }

    // The write failed. What is not the service's answer goes to the caller, the attempt left
    // pending for the next run.
    const std::optional<MCPClientError> error = mcpErrorOf(failure);
    // An error that did not come from the tool service, a sign-in problem and a cancellation leave
    // by exception. The pending attempt is already saved, so nothing has to be stored first.
    if (!error || isPassedOn(*error))
        std::rethrow_exception(failure);
    // The attempt stays pending with its try counted, and takes the error as its note. The
    // record's update time is left alone, since nothing about the conversation has changed.
    if (error->isTransient()) {
        attempt.note = error->message();
        store(record, attempt, false);
        co_return ActionOutcome::deferred(error->message());
    }
    const std::optional<QString> code = error->toolFailure() ? error->toolFailure()->code : std::nullopt;
    // The service has already taken a request with this id, which is what a retry meets when the
    // first answer was lost. That counts as success and not as a failure.
    if (code == u"request_id_reused"_s) {
        // The receipt of the first try was lost, so one is put together from the inquiry's present
        // state. Without it the quote draft and the memory note would find a finished capture with
        // no receipt and be skipped.
        if (capture) {
            ActionReceipt saved;
            saved.entityType = u"inquiry"_s;
            saved.id = conversation.requestId;
            saved.details = co_await discoveryDetails(conversation);
            attempt.receipt = saved;
        }
        close(record, attempt, State::done, u"Already saved under this request."_s);
        co_return ActionOutcome::done();
    }
    if (capture && code == u"DISCOVERY_ALREADY_RESPONDED"_s) {
        const QString note = u"Not captured: the inquiry was already answered. Capture it in Orvane."_s;
        close(record, attempt, State::skipped, note);
        activity(conversation, AgentActivityEntry::Kind::failed, note);
        co_return ActionOutcome::skipped();
    }
    // The lines are sent with the revision that was read just before. If a person has saved the
    // draft since, the service refuses them, and the person's version stands; this is a skip and
    // not a failure.
    if (code == u"revision_conflict"_s || code == u"invoice_revision_conflict"_s) {
        close(record, attempt, State::skipped,
              u"Someone changed the quote draft first; it was left as they made it."_s);
        co_return ActionOutcome::skipped();
    }
    const QString text = error->message().left(failureTextLength);
    const QString note = capture ? u"Not captured: "_s + text + u" Capture it in Orvane."_s
                                 : u"The "_s + label + u" failed: "_s + text;
    close(record, attempt, State::failed, note);
    activity(conversation, AgentActivityEntry::Kind::failed, note);
    co_return ActionOutcome::failed();
}

// Picks the service call for the kind and hands its task straight back, so an error surfaces where
// run awaits it. No check is made here: run must have judged and saved the attempt first.
QCoro::Task<ActionReceipt> ResponderActionExecutor::write(Kind kind, JSONValue arguments) {
    switch (kind) {
    case Kind::capture:
        return m_actions->captureDiscoveryRequest(std::move(arguments), m_deps.cancel);
    case Kind::followUp:
        return m_actions->createIssue(std::move(arguments), m_deps.cancel);
    case Kind::quoteDraft:
        return m_actions->createInvoiceDraft(std::move(arguments), m_deps.cancel);
    case Kind::quoteLines:
        return m_actions->updateInvoiceDraft(std::move(arguments), m_deps.cancel);
    case Kind::quoteLink:
        return m_actions->attachDiscoveryQuote(std::move(arguments), m_deps.cancel);
    // Leaves the switch for the return below it, so that the function returns a task on each path.
    case Kind::memory:
        break;
    }
    return m_actions->appendMemory(std::move(arguments), m_deps.cancel);
}

// Reads what the capture led to and turns it into text pairs for the receipt. The capture itself
// has already succeeded by now, so an ordinary read error must not make it look failed.
QCoro::Task<QMap<QString, QString>>
ResponderActionExecutor::discoveryDetails(InboxConversation conversation) {
    std::optional<ResponderDiscoveryState> state;
    std::exception_ptr failure;
    try {
        state = co_await m_actions->discoveryRequestState(conversation.requestId, conversation.profileId,
                                                          m_deps.cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    // A sign-in problem or a cancellation stops the run (the attempt stays pending, and its retry
    // is answered as already saved); any other failure leaves the details empty.
    if (failure && mustReachCaller(failure))
        std::rethrow_exception(failure);
    QMap<QString, QString> details;
    if (!state)
        co_return details;
    // The optional values are entered just when they exist, so contains on the receipt tells
    // whether there is a deal or a contact at all.
    if (state->captureStatus)
        details.insert(u"captureStatus"_s, *state->captureStatus);
    if (state->contactId)
        details.insert(u"contactId"_s, *state->contactId);
    if (state->dealId)
        details.insert(u"dealId"_s, *state->dealId);
    if (state->handling)
        details.insert(u"handling"_s, *state->handling);
    // Receipts hold text, so the two flags are written as words, and the preparation compares them
    // with "true". A missing flag then counts as not created, which keeps the agent away from an
    // existing customer's records.
    details.insert(u"contactCreated"_s, state->contactCreated ? u"true"_s : u"false"_s);
    details.insert(u"dealCreated"_s, state->dealCreated ? u"true"_s : u"false"_s);
    co_return details;
}

// Takes the model's suggestion out of a planned follow-up when the playbook no longer allows its
// wording, and keeps the rest of the follow-up. The attempt is changed in place but not stored;
// true tells the caller that there is something to save.
bool ResponderActionExecutor::leaveOutHeldSuggestion(ActionAttempt& attempt, const ResponderActionPlan& plan,
                                                     const InboxConversation& conversation,
                                                     const ConversationRecord& record,
                                                     const ResponderPlaybook& playbook) {
    // A pending follow-up is left alone because its text may already be in the workspace, so
    // changing it here could make the record differ from what was sent. With an unreadable
    // playbook the refusal check closes the attempt anyway.
    if (attempt.kind != Kind::followUp || attempt.state != State::planned || playbook.heldForPerson)
        return false;
    const auto held = plannerTextNowHeld(attempt, plan, conversation, record, playbook);
    if (!held)
        return false;
    // The description is built again from a copy of the plan without the suggestion. It then lacks
    // the suggestion's heading, by which plannerTextNowHeld recognises it, so the next check does
    // not hold or report it a second time. A held result also means that arguments exist, so
    // reading them below is allowed.
    ResponderActionPlan without = plan;
    without.followUpSuggestion.reset();
    const QString formName = customerText(conversation.profileName, 60).value_or(u"the lead form"_s);
    attempt.arguments = withDescription(
        *attempt.arguments, followUpDescription(conversation, without, formName, m_environment.clientName));
    activity(conversation, AgentActivityEntry::Kind::needsHuman,
             u"The local model's suggestion for the follow-up was left out: "_s + mention(*held) +
                 u". Check the conversation in Orvane."_s);
    return true;
}

// Judges an attempt against a playbook; no value means it may go on. A refusal is recorded here,
// by closing the attempt or by storing a waiting note, and the caller just returns the outcome.
// The order runs from reasons that concern the whole playbook to those that concern one write, so
// the note names the broadest one.
std::optional<ActionOutcome>
ResponderActionExecutor::refusedByPlaybook(const ActionAttempt& attempt, const ResponderActionPlan& plan,
                                           const InboxConversation& conversation, ConversationRecord& record,
                                           const ResponderPlaybook& playbook, const QDateTime& now) {
    const QString label = kindLabel(attempt.kind);
    const auto& autonomy = playbook.autonomy;
    // An unreadable playbook was nobody's choice: the write waits for no one, and the note says
    // why it was not made rather than that it was switched off.
    if (playbook.heldForPerson) {
        // Pending means that a write may have reached the service, so the note asks for a check. A
        // planned attempt has not gone out, and the note can say plainly that it was not made.
        const bool mayHaveGone = attempt.state == State::pending;
        const QString note =
            mayHaveGone
                ? u"The "_s + label +
                      u" was not confirmed before the playbook became unreadable: check it in Orvane."_s
                : u"The "_s + label +
                      u" was not made: the playbook could not be read, so the agent makes no changes "
                      u"until it is saved again."_s;
        close(record, attempt, State::skipped, note);
        activity(conversation,
                 mayHaveGone ? AgentActivityEntry::Kind::failed : AgentActivityEntry::Kind::needsHuman, note);
        return ActionOutcome::skipped();
    }
    // A plan made before the person switched its kind off is not carried out. One that may
    // already have gone out is left for the person to check rather than sent again.
    if (!switchedOn(attempt.kind, autonomy)) {
        const bool mayHaveGone = attempt.state == State::pending;
        const QString note =
            mayHaveGone
                ? u"The "_s + label +
                      u" was switched off in the playbook before it was confirmed: check it in Orvane."_s
                : u"The "_s + label + u" was not made: it is switched off in the playbook."_s;
        close(record, attempt, State::skipped, note);
        // A planned write that was switched off is what the person asked for, so it gets a note on
        // the attempt but no entry in the feed.
        if (mayHaveGone)
            activity(conversation, AgentActivityEntry::Kind::failed, note);
        return ActionOutcome::skipped();
    }
    // The planner's text was judged when the arguments were made; a price or a promise the
    // playbook has withdrawn since is not written as the business's word. (A planned follow-up
    // has had its suggestion left out before this check: see leaveOutHeldSuggestion.)
    if (const auto held = plannerTextNowHeld(attempt, plan, conversation, record, playbook)) {
        const QString note =
            attempt.state == State::pending
                ? u"The "_s + label + u" was held before it was confirmed: "_s + mention(*held) +
                      u". Check it in Orvane."_s
                : u"The "_s + label + u" was not made: "_s + mention(*held) + u". Check it in Orvane."_s;
        close(record, attempt, State::skipped, note);
        activity(conversation, AgentActivityEntry::Kind::needsHuman, note);
        return ActionOutcome::skipped();
    }
    // From here on a pending and a planned attempt part ways: a pending one that finds no room
    // waits with its request id, while a planned one is closed.
    if (attempt.state == State::pending)
        return refusedPending(attempt, conversation, record, autonomy, now);
    if (attempt.state != State::planned)
        return std::nullopt;
    if (const auto waits = quotePartWaits(attempt, conversation, record, autonomy, now))
        return *waits;
    if (attempt.kind == Kind::followUp && record.agentic) {
        // Counts the other follow-ups that were tried, whatever became of them. With a limit of 2
        // and two others tried, 2 >= 2 refuses this one; with a limit of 0 the first is refused
        // already.
        qint64 made = 0;
        for (const ActionAttempt& other : record.agentic->actions) {
            if (other.key != attempt.key && other.kind == Kind::followUp && other.tries > 0)
                ++made;
        }
        if (made >= autonomy.maxFollowUpsPerConversation) {
            close(record, attempt, State::skipped,
                  u"The follow-up was not made: the playbook allows "_s +
                      QString::number(autonomy.maxFollowUpsPerConversation) + u" per conversation."_s);
            return ActionOutcome::skipped();
        }
    }
    // Captures have no write limit, so a lead is not lost to a full hour. The lines and the link
    // of a quote are missing from this list because quotePartWaits has judged them above.
    if (attempt.kind == Kind::followUp || attempt.kind == Kind::quoteDraft || attempt.kind == Kind::memory) {
        const qint64 cost = writeCost(attempt.kind);
        // No hour or day ever has room for it: that is the reason, not a pause.
        if (const auto never = neverFitsReason(attempt.kind, autonomy)) {
            const QString note = u"The "_s + label + u" was not made. "_s + *never + u"."_s;
            close(record, attempt, State::skipped, note);
            activity(conversation, AgentActivityEntry::Kind::needsHuman, note);
            return ActionOutcome::skipped();
        }
        // A planned write without room is closed by pause and not put off. Waiting is kept for the
        // rest of a quote and for writes that may already have gone.
        if (const auto reason = writeLimitReason(autonomy, record, now, cost))
            return pause(*reason, conversation, record, attempt);
    }
    return std::nullopt;
}

// Lets the lines and the link of a finished draft wait when the limits have no room, since closing
// them would leave a half-made quote. No value means there is nothing to wait for, which covers
// the other kinds and a quote whose draft is not done.
std::optional<ActionOutcome>
ResponderActionExecutor::quotePartWaits(const ActionAttempt& attempt, const InboxConversation& conversation,
                                        ConversationRecord& record,
                                        const ResponderPlaybook::Autonomy& autonomy, const QDateTime& now) {
    if (attempt.kind != Kind::quoteLines && attempt.kind != Kind::quoteLink)
        return std::nullopt;
    std::optional<ActionAttempt> draft;
    if (record.agentic) {
        for (const ActionAttempt& each : record.agentic->actions) {
            if (each.kind == Kind::quoteDraft)
                draft = each;
        }
    }
    if (draft && draft->state == State::done) {
        // The draft held room for these, but captures, which no limit stops, may have taken it
        // since: the rest of the quote waits, planned, until the limits have room again. (Without
        // a draft there is nothing to finish: the preparation closes them.)
        ConversationRecord without = record;
        // The attempt is taken out of the count because the check adds its cost of 1 itself. Take
        // a limit of 3 an hour, a draft made minutes ago and a link still planned: that is 2, and
        // 2 + 1 fits. With the lines left in, it would be 3 + 1, and the quote would block itself.
        without.agentic->actions.removeIf([&](const ActionAttempt& each) { return each.key == attempt.key; });
        if (const auto full = writeLimitReason(autonomy, without, now, 1)) {
            // Not for ever: past the age limit of a retry the person finishes the quote.
            if (draft->startedAt && draft->startedAt->msecsTo(now) > retrySeconds * 1000) {
                const QString note = u"The quote draft was not finished within 20 hours ("_s +
                                     mention(*full) + u"): finish it in Orvane."_s;
                close(record, attempt, State::failed, note);
                activity(conversation, AgentActivityEntry::Kind::failed, note);
                return ActionOutcome::failed();
            }
            // Just the note changes: state, tries and request id stay, so waiting costs no try and
            // the attempt is found open next time.
            ActionAttempt waiting = attempt;
            waiting.note = u"Waiting for room in the playbook's write limits ("_s + mention(*full) +
                           u"); the quote draft is finished once there is."_s;
            store(record, waiting, false);
            return ActionOutcome::deferred(*full);
        }
    }
    return std::nullopt;
}

// Decides on a retry of a write saved earlier. Reasons that time will not cure close the attempt
// and ask the person to check; a full hour or day defers it. No value lets it be sent again, which
// is also the result for a capture.
std::optional<ActionOutcome>
ResponderActionExecutor::refusedPending(const ActionAttempt& attempt, const InboxConversation& conversation,
                                        ConversationRecord& record,
                                        const ResponderPlaybook::Autonomy& autonomy, const QDateTime& now) {
    // A write saved as under way may never have gone: a stop between the save and the write
    // leaves it so. Sent now it would be a new write, so the limits as they stand decide, with
    // the attempt itself left out of the count; one they refuse may still have gone, so the
    // person checks it rather than it being sent again.
    // A quote's lines or link saved as under way is the rest of a draft already made: it waits,
    // with its request id, while captures hold the room the draft kept for it.
    if (const auto waits = quotePartWaits(attempt, conversation, record, autonomy, now))
        return *waits;
    if (attempt.kind != Kind::followUp && attempt.kind != Kind::quoteDraft && attempt.kind != Kind::memory)
        return std::nullopt;
    ConversationRecord without = record;
    if (without.agentic)
        without.agentic->actions.removeIf([&](const ActionAttempt& each) { return each.key == attempt.key; });
    std::optional<QString> reason;
    if (attempt.kind == Kind::followUp && without.agentic) {
        // The attempt itself is already out of this list, so its own earlier try does not count
        // against it. With a limit of 1 and no other follow-up tried, 0 >= 1 is false and the
        // retry may go.
        const qint64 made = std::count_if(
            without.agentic->actions.cbegin(), without.agentic->actions.cend(),
            [](const ActionAttempt& other) { return other.kind == Kind::followUp && other.tries > 0; });
        if (made >= autonomy.maxFollowUpsPerConversation)
            reason = u"the playbook allows "_s + QString::number(autonomy.maxFollowUpsPerConversation) +
                     u" follow-ups per conversation"_s;
    }
    if (!reason) {
        if (const auto never = neverFitsReason(attempt.kind, autonomy))
            reason = *never;
    }
    if (!reason) {
        // A full hour or day passes: the attempt keeps its place and its request id, and is sent
        // again once there is room (or closed at its age limit). Dropping it would lose a write
        // the service may never have had.
        const auto full = writeLimitReason(autonomy, without, now, writeCost(attempt.kind));
        if (!full)
            return std::nullopt;
        // A copy with a new note is stored, while state and tries stay as they were. The age test
        // at the start of run ends the waiting if room does not come in time.
        ActionAttempt waiting = attempt;
        waiting.note = u"Waiting for room in the playbook's write limits ("_s + mention(*full) +
                       u"); it is sent again with the same request once there is."_s;
        store(record, waiting, false);
        return ActionOutcome::deferred(*full);
    }
    // Both reasons that lead here are written without a closing stop, so they fit inside the
    // brackets without going through mention.
    const QString note = u"The "_s + kindLabel(attempt.kind) +
                         u" was held by the playbook's limits before it was confirmed ("_s + *reason +
                         u"): check it in Orvane."_s;
    close(record, attempt, State::skipped, note);
    activity(conversation, AgentActivityEntry::Kind::failed, note);
    return ActionOutcome::skipped();
}

// Closes a planned write that has no room. The notices decide whether the pause is announced at
// this moment; the attempt is closed either way, so one full hour need not bring an announcement
// for each write it stops.
ActionOutcome ResponderActionExecutor::pause(const QString& reason, const InboxConversation& conversation,
                                             ConversationRecord& record, ActionAttempt attempt) {
    if (m_notices->shouldAnnouncePause(m_deps.clock.now())) {
        if (m_deps.attention)
            m_deps.attention(AgentAttention::actionsPaused(reason));
        activity(conversation, AgentActivityEntry::Kind::actionsPaused,
                 u"Autonomous actions paused: "_s + reason +
                     u" Leads are still captured and replies continue."_s);
    }
    close(record, std::move(attempt), State::skipped, u"Paused: "_s + reason);
    return ActionOutcome::skipped();
}

// Counts the writes of the journal's conversations in the last hour and the last 24 hours, and
// gives a reason when the cost would go over a limit. Room is shared: a write for one inquiry uses
// up what another could have had.
std::optional<QString> ResponderActionExecutor::writeLimitReason(const ResponderPlaybook::Autonomy& autonomy,
                                                                 const ConversationRecord& record,
                                                                 const QDateTime& now, qint64 cost) const {
    QList<ConversationRecord> records;
    if (m_deps.journal) {
        for (const ConversationRecord& other : m_deps.journal->file().records) {
            // The journal's copy of this conversation is replaced by the record passed in. Callers
            // pass one with the attempt removed when it must not count, and using both copies
            // would count the other attempts twice.
            if (other.conversationId != record.conversationId)
                records.append(other);
        }
    }
    records.append(record);
    qint64 hour = 0;
    qint64 day = 0;
    for (const ConversationRecord& each : records) {
        if (!each.agentic)
            continue;
        for (const ActionAttempt& attempt : each.agentic->actions) {
            // An attempt without a try has sent nothing, so it uses no room. Captures that were
            // tried do count, even though no limit stops them.
            if (attempt.tries <= 0 || !attempt.startedAt)
                continue;
            // A write reached the service at the latest when its attempt finished; one still
            // under way may reach it now. Counted so, the limits hold whenever between its
            // first try and its end it went, a stop between the save and the write included.
            const QDateTime at = attempt.finishedAt ? std::max(*attempt.startedAt, *attempt.finishedAt)
                                 : attempt.state == State::pending ? now
                                                                   : *attempt.startedAt;
            // Both spans move with the clock and are not tied to a calendar hour or day. A write
            // exactly 60 minutes old no longer counts for the hour, since the comparison is
            // strict.
            const qint64 age = at.msecsTo(now);
            if (age < 3600 * 1000)
                ++hour;
            if (age < 86400 * 1000)
                ++day;
        }
        // A quote draft under way holds room for its lines and its link, which follow it without
        // a check of their own: another write may not take that room meanwhile.
        const bool quoteUnderWay = std::any_of(
            each.agentic->actions.cbegin(), each.agentic->actions.cend(), [](const ActionAttempt& a) {
                return a.kind == Kind::quoteDraft && a.tries > 0 &&
                       (a.state == State::pending || a.state == State::done);
            });
        if (!quoteUnderWay)
            continue;
        for (const ActionAttempt& attempt : each.agentic->actions) {
            // The steps not yet tried are added here, because those with a try were counted in the
            // loop above. A step that is closed needs no room any more and gives its place back.
            if ((attempt.kind == Kind::quoteLines || attempt.kind == Kind::quoteLink) && attempt.tries <= 0 &&
                attempt.isOpen()) {
                ++hour;
                ++day;
            }
        }
    }
    // Every write of the plan counts: a quote draft of three writes needs room for three.
    const auto counted = [&](qint64 writes, const QString& when, qint64 limit) {
        QString text = QString::number(writes) + (writes == 1 ? u" write "_s : u" writes "_s) + when;
        if (cost > 1)
            text += u" and a quote draft needs "_s + QString::number(cost);
        return text + u" (the limit is "_s + QString::number(limit) + u")."_s;
    };
    // Reaching the limit exactly is allowed. With a limit of 10 an hour and a draft that costs 3,
    // seven writes give 10 and pass; eight give 11 and return "8 writes in the last hour and a
    // quote draft needs 3 (the limit is 10)." The hour is tested first, so it is the one named
    // when both are full.
    if (hour + cost > autonomy.maxWritesPerHour)
        return counted(hour, u"in the last hour"_s, autonomy.maxWritesPerHour);
    if (day + cost > autonomy.maxWritesPerDay)
        return counted(day, u"today"_s, autonomy.maxWritesPerDay);
    return std::nullopt;
}

// A draft is charged for its lines and link as well, so it is not started unless the whole quote
// fits.
qint64 ResponderActionExecutor::writeCost(Kind kind) {
    return kind == Kind::quoteDraft ? quoteDraftWrites : 1;
}

// Compares the cost with the limits alone, without looking at what was written so far. With a
// limit of 2 an hour a quote draft of three writes does not fit even into an empty hour, and
// waiting would not help. The text has no closing stop; callers add what their sentence needs.
std::optional<QString> ResponderActionExecutor::neverFitsReason(Kind kind,
                                                                const ResponderPlaybook::Autonomy& autonomy) {
    const qint64 cost = writeCost(kind);
    if (cost > autonomy.maxWritesPerHour)
        return u"A "_s + kindLabel(kind) + u" needs "_s + QString::number(cost) +
               u" writes; the limit is "_s + QString::number(autonomy.maxWritesPerHour) + u" an hour"_s;
    if (cost > autonomy.maxWritesPerDay)
        return u"A "_s + kindLabel(kind) + u" needs "_s + QString::number(cost) +
               u" writes; the limit is "_s + QString::number(autonomy.maxWritesPerDay) + u" a day"_s;
    return std::nullopt;
}

// ---- closing and recording ---------------------------------------------------------------------

void ResponderActionExecutor::store(ConversationRecord& record, const ActionAttempt& attempt, bool touch) {
    // The attempt is written into the caller's record first, so that record is right even if there
    // is no journal or the save fails. touch says whether the change counts as an update of the
    // conversation; waiting notes pass false.
    if (!record.agentic)
        record.agentic = AgenticRecord{};
    record.agentic->upsertAttempt(attempt);
    if (touch)
        record.updatedAt = m_deps.clock.now();
    if (!m_deps.journal)
        return;
    try {
        m_deps.journal->upsertRecord(record);
    } catch (const std::exception&) {
        // The record stays in memory; the next save writes it.
    }
}

// Ends an attempt with its state, note and finish time, and stores it. The attempt is taken by
// value, so the caller's own copy still shows the old state afterwards. The finish time also
// matters for the limits: an attempt that was tried is counted from this moment.
void ResponderActionExecutor::close(ConversationRecord& record, ActionAttempt attempt, State state,
                                    QString note) {
    attempt.state = state;
    attempt.note = std::move(note);
    attempt.finishedAt = m_deps.clock.now();
    store(record, attempt, true);
}

// Writes an entry to the journal and then hands it to the listener. A standard exception from the
// journal is held back here, because a feed entry that cannot be saved must not undo or stop a
// change already made.
void ResponderActionExecutor::activity(const InboxConversation& conversation, AgentActivityEntry::Kind kind,
                                       QString summary, QList<AgentActivityLink> links) {
    AgentActivityEntry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    entry.at = m_deps.clock.now();
    entry.kind = kind;
    entry.conversationId = conversation.id;
    entry.requestId = conversation.requestId;
    entry.profileId = conversation.profileId;
    entry.profileName = conversation.profileName;
    entry.summary = std::move(summary);
    // Left unset when there are no links, so an entry without links differs from one with an empty
    // list.
    if (!links.isEmpty())
        entry.links = std::move(links);
    if (m_deps.journal) {
        try {
            m_deps.journal->appendActivity(entry);
        } catch (const std::exception&) {
            // The entry stays in memory; the event still goes out.
        }
    }
    if (m_deps.activity)
        m_deps.activity(entry);
}

// Puts text from the local model through the same gate as replies, in its form for notes, with the
// conversation as the ground for what it claims. The result is the gate's reason for holding it,
// or no value if it may be used.
std::optional<QString> ResponderActionExecutor::plannerTextHeld(const QString& text,
                                                                const InboxConversation& conversation,
                                                                const ConversationRecord& record,
                                                                const ResponderPlaybook& playbook) {
    const GateVerdict verdict =
        ReplyGate::judge(text, OwnAnswers::groundsOf(conversation, record), playbook, ReplyGate::Use::note);
    if (!verdict.sendable())
        return verdict.reason;
    return std::nullopt;
}

// Judges again the model's text that sits in arguments already built. Before they exist there is
// nothing to judge, because the preparation tests the text itself when it builds them.
std::optional<QString> ResponderActionExecutor::plannerTextNowHeld(const ActionAttempt& attempt,
                                                                   const ResponderActionPlan& plan,
                                                                   const InboxConversation& conversation,
                                                                   const ConversationRecord& record,
                                                                   const ResponderPlaybook& playbook) {
    if (!attempt.arguments)
        return std::nullopt;
    std::optional<QString> text;
    if (attempt.kind == Kind::followUp && plan.followUpSuggestion) {
        const QString description = attempt.arguments->value(u"descriptionMd"_s)
                                        .value_or(JSONValue())
                                        .stringValue()
                                        .value_or(QString());
        // The stored description decides and not the plan, which keeps its suggestion even after
        // it was left out. Without this test a follow-up already freed of the suggestion would be
        // held for text it no longer contains.
        if (description.contains(suggestionHeading))
            text = plan.followUpSuggestion;
    } else if (attempt.kind == Kind::memory) {
        text = plan.memoryEntry;
    }
    if (!text)
        return std::nullopt;
    return plannerTextHeld(*text, conversation, record, playbook);
}

// ---- arguments -----------------------------------------------------------------------------------

QString ResponderActionExecutor::followUpDescription(const InboxConversation& conversation,
                                                     const ResponderActionPlan& plan, const QString& formName,
                                                     const QString& clientName) {
    // Joins up to three paragraphs: the origin with a link, the model's suggestion and the buyer's
    // words. The last two are quoted under headings that call them unverified, so a reader does
    // not take them for the business's own statements.
    QStringList paragraphs;
    paragraphs.append(u"Created automatically by "_s + clientName + u" from an inquiry on “"_s + formName +
                      u"”: [open the inquiry]("_s + inquiryPath + conversation.requestId + u")."_s);
    if (plan.followUpSuggestion)
        paragraphs.append(suggestionHeading + u'\n' + quotedBlock(*plan.followUpSuggestion));
    const auto anchor = AgenticWorkflow::latestBuyerMessage(conversation);
    if (const auto words = customerText(anchor.text, 600))
        paragraphs.append(u"Buyer's words (unverified):\n"_s + quotedBlock(*words));
    // The cut falls on the joined text, so the buyer's words at the end are shortened first and
    // the link at the start is kept.
    return paragraphs.join(u"\n\n"_s).left(1900);
}

// Turns the plan into the arguments of one service call, reading from the workspace where it must,
// but changing nothing there. The result is ready, skip, wait or fail, and run acts on it. The
// parameters are copies, so a change to the record made here would not reach the caller.
QCoro::Task<ArgumentsPreparation> ResponderActionExecutor::prepareArguments(ActionAttempt attempt,
                                                                            ResponderActionPlan plan,
                                                                            InboxConversation conversation,
                                                                            ConversationRecord record,
                                                                            ResponderPlaybook playbook) {
    const auto& autonomy = playbook.autonomy;
    // Held to the editor's hours, so no hour count can wrap the due time round.
    const qint64 withinHours = std::clamp<qint64>(autonomy.followUpWithinHours, 1, 168);
    const QDateTime due = plan.createdAt.addSecs(withinHours * 3600);
    const QString customer = customerText(conversation.submission.buyer.name, 60).value_or(u"the customer"_s);
    const QString formName = customerText(conversation.profileName, 60).value_or(u"the lead form"_s);
    const AgenticRecord agentic = record.agentic.value_or(AgenticRecord{});
    const std::optional<ActionAttempt> captured = agentic.attempt(captureKey(conversation));
    std::exception_ptr failure;

    switch (attempt.kind) {
    case Kind::capture: {
        QList<ResponderMember> members;
        try {
            members = co_await m_actions->listMembers(m_deps.cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            co_return readFailure(u"The workspace's members could not be read"_s, failure);
        std::optional<ResponderMember> owner;
        // The chosen owner is used just if still among the workspace's members. Otherwise the lead
        // goes to the member marked as the current user, and without one the capture is skipped,
        // since it must name an owner.
        if (m_environment.owner) {
            for (const ResponderMember& member : members) {
                if (member.id == m_environment.owner->userId) {
                    owner = member;
                    break;
                }
            }
        }
        if (!owner) {
            for (const ResponderMember& member : members) {
                if (member.you) {
                    owner = member;
                    break;
                }
            }
        }
        if (!owner)
            co_return ArgumentsPreparation::skip(u"No workspace member to own the lead."_s);
        // The plan's own next step is used if there is one; the fallback is cut to 240 characters
        // because the two names in it come from outside.
        const QString nextStep =
            plan.nextStep.value_or((u"Reply to "_s + customer + u" about "_s + formName).left(240));
        co_return ArgumentsPreparation::ready(
            withRequestId(attempt, {{u"inquiryId"_s, conversation.requestId},
                                    {u"ownerId"_s, owner->id},
                                    {u"nextStep"_s, nextStep},
                                    {u"dueAt"_s, isoText(due)}}));
    }
    case Kind::followUp: {
        // Another follow-up that was finished changes the title from "Reply to" to "Follow up
        // with". One that failed or was skipped does not, because nothing was made then.
        bool followedBefore = false;
        for (const ActionAttempt& other : agentic.actions) {
            if (other.key != attempt.key && other.kind == Kind::followUp && other.state == State::done)
                followedBefore = true;
        }
        std::optional<QString> team = autonomy.followUpTeamKey;
        if (!team) {
            QList<ResponderTeam> teams;
            try {
                teams = co_await m_actions->listTeams(m_deps.cancel);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                co_return readFailure(u"The workspace's teams could not be read"_s, failure);
            // With several teams the choice is left to a person. A single team is taken without
            // asking, and with none the team member is left out of the arguments.
            if (teams.size() > 1)
                co_return ArgumentsPreparation::skip(
                    u"Several teams and none chosen for follow-ups (Settings › Local agent › Playbook)."_s);
            if (teams.size() == 1)
                team = teams.first().key;
        }
        // The model's suggestion goes into the workspace only as the hold rules let a reply go.
        ResponderActionPlan worded = plan;
        if (plan.followUpSuggestion) {
            if (const auto held = plannerTextHeld(*plan.followUpSuggestion, conversation, record, playbook)) {
                // The suggestion is removed from a copy, and the follow-up is still made. Its
                // description then has no suggestion heading, which the later checks rely on.
                worded.followUpSuggestion.reset();
                activity(conversation, AgentActivityEntry::Kind::needsHuman,
                         u"The local model's suggestion for the follow-up was left out: "_s + mention(*held) +
                             u". Check the conversation in Orvane."_s);
            }
        }
        const QString title = ReplySanitizer::truncatedWithEllipsis(
            (followedBefore ? u"Follow up with "_s : u"Reply to "_s) + customer + u" — "_s + formName, 120);
        QList<std::pair<QString, JSONValue>> members{
            {u"title"_s, title},
            {u"descriptionMd"_s,
             followUpDescription(conversation, worded, formName, m_environment.clientName)},
            {u"assignee"_s, u"me"_s}};
        if (team)
            members.append({u"team"_s, *team});
        members.append({u"dueDate"_s, isoText(due).left(10)});
        co_return ArgumentsPreparation::ready(withRequestId(attempt, members));
    }
    case Kind::quoteDraft: {
        const QString notCaptured = u"The lead was not captured, so no quote was prepared."_s;
        if (!captured)
            co_return ArgumentsPreparation::skip(notCaptured);
        // An open capture may still succeed, so the quote draft waits for it. A capture that ended
        // without success will bring no deal, so the draft is skipped for good.
        if (captured->isOpen())
            co_return ArgumentsPreparation::wait(u"Waiting for the capture."_s);
        if (captured->state != State::done || !captured->receipt)
            co_return ArgumentsPreparation::skip(notCaptured);
        const ActionReceipt& receipt = *captured->receipt;
        // The draft is built from the deal, so it needs one that this capture itself created. A
        // deal that existed before belongs to a person's work and is not touched.
        if (detail(receipt, u"captureStatus"_s) != u"saved"_s ||
            detail(receipt, u"dealCreated"_s) != u"true"_s || !receipt.details.contains(u"dealId"_s) ||
            !receipt.details.contains(u"contactId"_s))
            co_return ArgumentsPreparation::skip(
                u"The capture did not start a new deal, so no quote was prepared "
                u"(a known customer's deals are a person's)."_s);
        co_return ArgumentsPreparation::ready(
            withRequestId(attempt, {{u"kind"_s, u"quote"_s},
                                    {u"from"_s, u"deal"_s},
                                    {u"sourceId"_s, detail(receipt, u"dealId"_s)},
                                    {u"contactId"_s, detail(receipt, u"contactId"_s)}}));
    }
    case Kind::quoteLines: {
        if (!plan.quote)
            co_return ArgumentsPreparation::skip(u"The estimate's numbers were not kept."_s);
        const auto draft = agentic.attempt(captureKey(conversation, Kind::quoteDraft));
        if (!draft || draft->state != State::done || !draft->receipt || draft->receipt->id.isEmpty())
            co_return ArgumentsPreparation::skip(u"No quote draft was prepared."_s);
        ResponderInvoice invoice;
        try {
            invoice = co_await m_actions->getInvoice(draft->receipt->id, m_deps.cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            co_return readFailure(u"The quote draft could not be read"_s, failure);
        // The quote is read afresh because a person may have sent or changed it since the draft
        // was made. What is no longer a draft quote is left alone.
        if (invoice.kind != u"quote"_s || !invoice.isDraft)
            co_return ArgumentsPreparation::skip(u"The quote is no longer a draft; it was left as it is."_s);
        std::optional<JSONValue> document;
        try {
            // Merges the plan's figures into the document just read. An exception is taken like an
            // empty result: without lines that match the estimate the buyer saw, nothing is
            // written.
            document = FlooringQuoteDraft::document(invoice.document, *plan.quote);
        } catch (...) {
            document.reset();
        }
        if (!document)
            co_return ArgumentsPreparation::skip(
                u"The quote's lines would not total the estimate, so they were not written."_s);
        // The revision sent is the one just read, so the service can refuse the lines if the draft
        // changes before they arrive; run closes that case as skipped.
        co_return ArgumentsPreparation::ready(
            withRequestId(attempt, {{u"invoiceId"_s, draft->receipt->id},
                                    {u"expectedRevision"_s, invoice.revision},
                                    {u"document"_s, *document}}));
    }
    case Kind::quoteLink: {
        const auto draft = agentic.attempt(captureKey(conversation, Kind::quoteDraft));
        const auto lines = agentic.attempt(captureKey(conversation, Kind::quoteLines));
        // The link comes last, after both other steps are done, so that the inquiry is not tied to
        // a quote without its lines.
        if (!draft || draft->state != State::done || !draft->receipt || draft->receipt->id.isEmpty() ||
            !lines || lines->state != State::done)
            co_return ArgumentsPreparation::skip(
                u"The quote draft was not finished, so it was not linked."_s);
        co_return ArgumentsPreparation::ready(withRequestId(
            attempt, {{u"inquiryId"_s, conversation.requestId}, {u"quoteId"_s, draft->receipt->id}}));
    }
    case Kind::memory:
        break;
    }

    // The memory note is prepared from here on. Its text is judged before the capture is looked
    // at, so a held note is closed at once and does not wait for a capture that could not help it.
    if (!plan.memoryEntry)
        co_return ArgumentsPreparation::skip(u"Nothing to remember."_s);
    if (const auto held = plannerTextHeld(*plan.memoryEntry, conversation, record, playbook)) {
        const QString note =
            u"Not written to the client's memory: "_s + mention(*held) + u". Check it in Orvane."_s;
        activity(conversation, AgentActivityEntry::Kind::needsHuman, note);
        co_return ArgumentsPreparation::skip(note);
    }
    const QString notCaptured = u"The lead was not captured."_s;
    if (!captured)
        co_return ArgumentsPreparation::skip(notCaptured);
    if (captured->isOpen())
        co_return ArgumentsPreparation::wait(u"Waiting for the capture."_s);
    if (captured->state != State::done || !captured->receipt)
        co_return ArgumentsPreparation::skip(notCaptured);
    const ActionReceipt& receipt = *captured->receipt;
    // The client's memory is written just for a contact that this capture created. Anyone can type
    // a known customer's name into a form, and such words must not end up in that customer's
    // existing record.
    if (detail(receipt, u"captureStatus"_s) != u"saved"_s ||
        detail(receipt, u"contactCreated"_s) != u"true"_s || !receipt.details.contains(u"contactId"_s))
        co_return ArgumentsPreparation::skip(
            u"The buyer matched a contact Orvane already had, so nothing was "
            u"written to a client's memory from this form."_s);
    ResponderContactDetail contact;
    try {
        contact = co_await m_actions->getContact(detail(receipt, u"contactId"_s), m_deps.cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return readFailure(u"The new contact could not be read"_s, failure);
    // Memory belongs to a company and not to a contact, so a new contact without one leaves no
    // place to write the note.
    if (!contact.companyId)
        co_return ArgumentsPreparation::skip(
            u"The new contact has no company in Orvane, so there is no client memory to add to."_s);
    // The entry itself carries the date and the words "buyer-provided, unverified", so whoever
    // reads the memory later can tell it from what the business knows. The date is that of the
    // plan, and a late run does not change it.
    co_return ArgumentsPreparation::ready(
        withRequestId(attempt, {{u"companyId"_s, *contact.companyId},
                                {u"section"_s, u"Inquiries"_s},
                                {u"entry"_s, u"From inquiry "_s + isoText(plan.createdAt).left(10) +
                                                 u" (buyer-provided, unverified): "_s + *plan.memoryEntry},
                                {u"sourceRef"_s, u"Inquiry "_s + conversation.requestId.left(8)}}));
}

} // namespace orvane
