/*
 * Decides what a run may do and what is known before it plans. The scope functions compare what a
 * kind of action needs with what the connection was granted, and the static AgenticWorkflow
 * helpers find the message a plan hangs on, look the sender up among the contacts and put the
 * flooring rules' answer into words. These helpers keep no state and report doubt through empty
 * optionals or fixed phrases. AgenticNotices does hold state, a last notice time guarded by a
 * mutex.
 */
#include "agent/actions/AgenticEnvironment.h"

#include "agent/actions/AgenticWorkflow.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/playbook/ResponderPlaybook.h"

#include <QMutexLocker>
#include <QSet>

using namespace Qt::StringLiterals;

namespace orvane {

bool AgenticNotices::shouldAnnouncePause(const QDateTime& now) {
    QMutexLocker lock(&m_lock);
    // A last notice at 10:00:00 holds back a call at 10:59:59 (3599 seconds) and lets one at
    // 11:00:00 through.
    if (m_lastPause && m_lastPause->secsTo(now) < pauseNoticeSeconds)
        return false;
    m_lastPause = now;
    return true;
}

std::optional<QDateTime> AgenticNotices::lastPause() const {
    QMutexLocker lock(&m_lock);
    return m_lastPause;
}

QList<QString> requiredScopes(ActionAttempt::Kind kind) {
    switch (kind) {
    case ActionAttempt::Kind::capture:
        return {u"contacts:write"_s, u"notes:write"_s};
    case ActionAttempt::Kind::followUp:
        return {u"issues:write"_s};
    case ActionAttempt::Kind::quoteDraft:
    case ActionAttempt::Kind::quoteLines:
        return {u"invoices:write"_s};
    case ActionAttempt::Kind::quoteLink:
        return {u"invoices:read"_s};
    case ActionAttempt::Kind::memory:
        return {u"memory:write"_s, u"companies:write"_s};
    }
    // A kind without a case ends up here and needs no scopes, so it would pass every scope check;
    // give a new kind its own case.
    return {};
}

// For capture with only contacts:write granted, the result is notes:write.
QList<QString> missingScopes(ActionAttempt::Kind kind, const QList<QString>& granted) {
    QList<QString> missing;
    if (granted.isEmpty())
        return missing;
    for (const QString& scope : requiredScopes(kind)) {
        if (!granted.contains(scope))
            missing.append(scope);
    }
    return missing;
}

AgenticWorkflow::Anchor AgenticWorkflow::latestBuyerMessage(const InboxConversation& conversation) {
    const QList<InboxMessage> messages = conversation.visibleMessages();
    // The walk goes from the end of the list, so the first match is the buyer message that comes
    // last in it. Without one, the fixed submission id stands in, which still gives the plan a
    // stable id.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->senderRole == InboxMessage::SenderRole::buyer)
            return {it->id, it->message};
    }
    return {QString(submissionAnchor), std::nullopt};
}

std::optional<AgenticWorkflow::EstimateAndInquiry>
AgenticWorkflow::estimateAndInquiry(const std::optional<FlooringEstimate>& estimate,
                                    const std::optional<FlooringInquiry>& inquiry) {
    if (!estimate || !inquiry)
        return std::nullopt;
    return EstimateAndInquiry{*estimate, *inquiry};
}

QCoro::Task<AgenticWorkflow::SenderCheck> AgenticWorkflow::checkSender(std::optional<QString> email,
                                                                       ResponderActions& actions,
                                                                       CancellationToken cancel) {
    // A missing or blank address yields false, not none: the sender counts as unknown, which keeps
    // the quote and memory offers in makePlan possible.
    if (!email || email->trimmed().isEmpty())
        co_return SenderCheck{false, 0};
    QList<ResponderContact> contacts;
    try {
        contacts = co_await actions.listContacts(*email, cancel);
    } catch (...) {
        // Cancellation must get out here; turned into an unchecked sender, it would let a stopped
        // run carry on.
        if (cancel.isCancelled())
            throw;
        // Unchecked: the sender counts as neither known nor unknown.
        co_return SenderCheck{std::nullopt, 0};
    }
    if (contacts.isEmpty())
        co_return SenderCheck{false, 0};
    QSet<QString> openDeals;
    // At most two contacts are read in detail. The set counts a deal they share once: deals a, b
    // and b, c give 3.
    for (qsizetype i = 0; i < std::min<qsizetype>(contacts.size(), 2); ++i) {
        try {
            const ResponderContactDetail detail = co_await actions.getContact(contacts[i].id, cancel);
            for (const QString& deal : detail.openDealIds)
                openDeals.insert(deal);
        } catch (...) {
            if (cancel.isCancelled())
                throw;
            // A failed detail lookup keeps the deals gathered so far. The sender stays known,
            // because the search itself found a contact.
            break;
        }
    }
    co_return SenderCheck{true, openDeals.size()};
}

bool AgenticWorkflow::scopesGranted(const QList<ActionAttempt::Kind>& kinds,
                                    const AgenticEnvironment& environment) {
    for (const ActionAttempt::Kind kind : kinds) {
        if (!missingScopes(kind, environment.grantedScopes).isEmpty())
            return false;
    }
    return true;
}

QString AgenticWorkflow::rulesAnswer(const InboxConversation& conversation, const ResponderPlaybook& playbook,
                                     const QDateTime& now) {
    const QString nothing = u"nothing (a person must answer)"_s;
    const auto& inquiry = conversation.submission.capabilityRequest;
    if (!inquiry)
        return nothing;
    // makePlan evaluates the rules with the same arguments for the quote basis and hands its own
    // time in here, so the phrase and the basis describe the same moment.
    const auto decision = FlooringRulesEngine::evaluate(
        *inquiry, playbook, now, conversation.requiresHumanApproval, AgentClock::calendar());
    if (!decision)
        return nothing;
    const FlooringResultBody& body = decision->body;
    if (body.estimate())
        return u"a nonbinding price range"_s;
    if (body.appointments())
        return u"onsite measurement times"_s;
    if (body.missingInformation())
        return u"a request for more details"_s;
    if (body.decline())
        return u"a polite decline"_s;
    return nothing;
}

} // namespace orvane
