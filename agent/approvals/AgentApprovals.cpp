/*
 * Turns a stored draft into a review for a person and later decides whether that review may still
 * be approved. selectDraft picks the message, makeReview records its text, sequence and digest,
 * and check compares that record with the conversation as it stands at the moment of approval.
 * Request errors are mapped to failure kinds whose texts tell the person what to do next.
 * pendingConversationIds works apart from this, finding waiting drafts from activity entries
 * alone. The functions compute from their arguments and keep no state between calls.
 */
#include "agent/approvals/AgentApprovals.h"

#include "api/core/APIError.h"
#include "api/core/TextTrim.h"

#include <QCryptographicHash>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Both ids are needed: a second draft in the same conversation gets another identity, as in
// "c1|m1" and "c1|m2".
QString AgentDraftReview::identity() const {
    return conversationId + u'|' + messageId;
}

namespace AgentApprovals {

QString Failure::message() const {
    switch (kind) {
    case Kind::conversationChanged:
        // A rejection is the person's decision: the agent leaves the buyer's newer message to them
        // and drafts nothing again, so the advice must not promise a new draft.
        return u"Conversation changed: the buyer wrote again after this draft. Reject it and reply to the "
               "buyer yourself."_s;
    case Kind::noLongerAvailable:
        return u"This draft is no longer waiting for approval. "_s + detail;
    case Kind::signIn:
        return u"Sign in to Orvane on this computer to review here, or review it on the web."_s;
    case Kind::openOnWeb:
        return detail + u" Review it on the web."_s;
    case Kind::unconfirmed:
        // Never an invitation to approve again: the buyer may have the reply already.
        return approving ? u"Not confirmed: the connection was lost before Orvane answered, so the reply may "
                           "have been sent to the buyer. Open the conversation again to see what Orvane "
                           "holds."_s
                         : u"Not confirmed: the connection was lost before Orvane answered, so the draft may "
                           "have been rejected. Open the conversation again to see what Orvane holds."_s;
    // The detail is the whole message here, without the "Not sent: " prefix that failed gets.
    case Kind::dropped:
        return detail;
    case Kind::failed:
        break;
    }
    return u"Not sent: "_s + detail;
}

// The match is exact and case-sensitive. An outcome outside these four sends the review to the
// web.
bool isApprovableOutcome(const QString& outcome) {
    return outcome == "estimate"_L1 || outcome == "appointment_options"_L1 ||
           outcome == "needs_information"_L1 || outcome == "declined"_L1;
}

// A closed conversation gives none, even if it still holds drafts.
std::optional<AgentDraftMessage> selectDraft(const AgentDraftConversation& conversation,
                                             const QSet<QString>& preferring) {
    if (!conversation.isOpen())
        return std::nullopt;
    std::optional<AgentDraftMessage> last;
    // The walk runs from the end, so the last match in the list wins. With drafts d1, d2, d3 and
    // d1, d2 preferred, the result is d2; with none preferred it is d3.
    for (auto it = conversation.messages.crbegin(); it != conversation.messages.crend(); ++it) {
        if (!it->isDraft())
            continue;
        if (preferring.contains(it->id))
            return *it;
        if (!last)
            last = *it;
    }
    return last;
}

AgentDraftReview makeReview(const AgentDraftConversation& conversation, const AgentDraftMessage& draft,
                            const QLocale& locale, std::optional<bool> matchesJournal) {
    AgentDraftReview review;
    review.conversationId = conversation.id;
    review.messageId = draft.id;
    review.requestId = conversation.requestId;
    review.formName = conversation.profileName;
    review.buyerName = conversation.buyerName;
    review.text = draft.message;
    // check() later compares this number with the conversation's current one to notice that
    // something happened after the review was made.
    review.expectedSequence = conversation.sequence;
    review.createdAt = draft.createdAt;
    if (draft.structuredResponse) {
        review.structuredLines = FlooringDraftLines::lines(*draft.structuredResponse, locale);
        // A missing outcome, or one that is not a string, is not approvable and so requires the
        // web.
        const auto outcome = draft.structuredResponse->value(u"outcome"_s);
        review.mustUseWeb =
            !isApprovableOutcome(outcome ? outcome->stringValue().value_or(QString()) : QString());
    } else {
        // A flooring conversation whose draft lacks the structured result goes to the web.
        review.mustUseWeb = conversation.isFlooring;
    }
    // Computed after the text and lines are set, because it covers exactly those two.
    review.digest = digest(review.text, review.structuredLines);
    review.matchesJournal = matchesJournal;
    return review;
}

// Text "Hello" with a line Total and 500 is hashed as "Hello", a line break, then "Total: 500".
// Order and wording both count, so the same lines in another order give another digest.
QString digest(const QString& text, const QList<FlooringDraftLines::Line>& lines) {
    QStringList parts{text};
    for (const auto& line : lines)
        parts.append(line.label + u": "_s + line.value);
    return hexString(QCryptographicHash::hash(parts.join(u'\n').toUtf8(), QCryptographicHash::Sha256));
}

// Gives two lowercase digits for each byte, 64 characters for a SHA-256 digest.
QString hexString(const QByteArray& digest) {
    return QString::fromLatin1(digest.toHex());
}

// The message's own state is tested before the conversation's, so an approved draft is reported as
// approved even when the conversation has since closed or moved on. The locale has to be the one
// the review was made with, since differently formatted lines would change the digest.
Check check(const AgentDraftReview& review, const AgentDraftConversation& conversation,
            const QLocale& locale) {
    const auto message = std::find_if(conversation.messages.cbegin(), conversation.messages.cend(),
                                      [&](const AgentDraftMessage& m) { return m.id == review.messageId; });
    if (message == conversation.messages.cend())
        return Check::settled(u"That draft is no longer in the conversation."_s);
    if (message->state == "visible"_L1)
        return Check::settled(u"Already approved: the buyer has this reply."_s);
    if (message->state == "rejected"_L1)
        return Check::settled(u"This draft was rejected."_s);
    if (message->state != "draft"_L1)
        return Check::settled(u"This draft is no longer waiting for approval."_s);
    if (!conversation.isOpen())
        return Check::settled(u"This conversation is closed."_s);
    // Any difference counts, and it is tested before the content: a draft with unchanged text is
    // still stale once the sequence has moved.
    if (conversation.sequence != review.expectedSequence)
        return Check::stale();
    // The journal answer is not part of the digest, so none is passed; a review returned as
    // changed therefore carries none.
    AgentDraftReview rebuilt = makeReview(conversation, *message, locale, std::nullopt);
    // Equal content is not enough: a draft that requires the web comes back as changed instead of
    // approved.
    if (rebuilt.digest == review.digest && !rebuilt.mustUseWeb)
        return Check::approve(conversation.sequence);
    return Check::changed(std::move(rebuilt));
}

// Without a status there was no server answer to classify, so the message is passed on as a plain
// failure.
Failure failure(std::optional<qint64> status, const std::optional<QString>& code, const QString& message) {
    if (!status)
        return Failure::failed(message);
    switch (*status) {
    case 401:
        return Failure::signIn();
    case 403:
        return Failure::openOnWeb(u"Orvane did not let this computer review that draft."_s);
    case 404:
        return Failure::openOnWeb(u"Orvane could not find that draft from this computer."_s);
    case 409:
        // A 409 covers two conflicts. The code or the words "conversation changed" in the message
        // mark a newer buyer message; another 409 means the draft itself is no longer waiting.
        if (code == u"INBOX_STALE_SEQUENCE"_s || message.toLower().contains("conversation changed"_L1))
            return Failure::conversationChanged();
        return Failure::noLongerAvailable(message);
    default:
        return Failure::failed(message);
    }
}

// Only a server failure brings a status and code to map; another APIError keeps just its message.
Failure failure(const APIError& error) {
    if (const ServerFailure* server = error.serverFailure()) {
        const std::optional<QString> code =
            server->code ? std::optional<QString>(server->code->wireValue()) : std::nullopt;
        return failure(server->status, code, server->message);
    }
    return Failure::failed(error.message());
}

// The APIError handler comes first so that its status is not lost to the general what() text. The
// pointer must not be null.
Failure failure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        return failure(apiError);
    } catch (const std::exception& other) {
        return Failure::failed(QString::fromUtf8(other.what()));
    } catch (...) {
        return Failure::failed(u"Unknown error."_s);
    }
}

Failure workspaceMismatch(const std::optional<QString>& workspaceName) {
    // A name made only of spaces and tabs counts as missing; otherwise it is shown untrimmed.
    const bool named = workspaceName && !trimSpacesAndTabs(*workspaceName).isEmpty();
    const QString workspace = named ? u"“"_s + *workspaceName + u"”"_s : u"the agent’s workspace"_s;
    return Failure::openOnWeb(u"This draft belongs to "_s + workspace + u". Switch to it to review here."_s);
}

// Expects the newest activity first, because the first reply-state entry of a conversation decides
// it. With "replied" for c1 ahead of "draftAwaitingApproval" for c1, c1 is not pending.
QList<QString> pendingConversationIds(const QList<std::pair<QString, std::optional<QString>>>& activity,
                                      qsizetype limit) {
    static const QSet<QString> replyStateKinds{u"received"_s,        u"replied"_s, u"draftAwaitingApproval"_s,
                                               u"needsHuman"_s,      u"skipped"_s, u"closed"_s,
                                               u"modelUnavailable"_s};
    QList<QString> pending;
    QSet<QString> decided;
    for (const auto& [kind, conversationId] : activity) {
        if (pending.size() >= limit)
            break;
        // Entries of other kinds are passed over without deciding, so an older entry can still
        // settle the conversation.
        if (!replyStateKinds.contains(kind) || !conversationId || conversationId->isEmpty())
            continue;
        if (decided.contains(*conversationId))
            continue;
        // Marked whatever the kind, so an older waiting draft cannot bring back a conversation
        // that has been dealt with.
        decided.insert(*conversationId);
        if (kind == "draftAwaitingApproval"_L1)
            pending.append(*conversationId);
    }
    return pending;
}

} // namespace AgentApprovals

} // namespace orvane
