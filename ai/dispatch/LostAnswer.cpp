/*
 * Keeps a write whose answer was lost from being sent twice unnoticed. UnsettledWrites::guard
 * wraps a card's write; each run of the wrapper checks the write's name against the unsettled set,
 * sends it, and then marks or settles it by the outcome. The failure helpers word that outcome
 * twice, as text for the card and as JSON for the model, and isOutcomeUnknown recognises the same
 * JSON when a tool returns it as an ordinary answer.
 */
#include "ai/dispatch/LostAnswer.h"

#include "ai/dispatch/ToolJSON.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/AbstractStore.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

bool isLostAnswer(const std::exception_ptr& failure) {
    return isLostInTransitFailure(failure) || isUnconfirmedWriteFailure(failure);
}

QString lostAnswerCardText() {
    try {
        // Throwing the stored exception and catching it again is how its title and message are
        // reached through an exception_ptr. Another exception type would pass through to the
        // caller.
        std::rethrow_exception(unconfirmedWriteFailure());
    } catch (const PresentableError& error) {
        return error.title() + u": "_s + error.message();
    }
}

QString outcomeUnknownJSON(const QString& error) {
    ToolJSON json;
    json.setString(u"status"_s, u"outcome_unknown"_s);
    json.setString(u"error"_s, error, 400);
    return json.render();
}

ToolCallFailure lostAnswerFailure(const QString& advice) {
    ToolCallFailure failure(lostAnswerCardText());
    failure.json = outcomeUnknownJSON(u"The outcome is unknown: the service's answer was lost, so it may "
                                      u"have been saved. "_s +
                                      advice);
    return failure;
}

bool isOutcomeUnknown(const QString& json) {
    return ToolJSON::parseObject(json).value(u"status"_s) == JSONValue(u"outcome_unknown"_s);
}

QString UnsettledWrites::nameOf(const QString& tool, const QString& argumentsJSON) {
    // QJsonObject keeps its keys sorted, so the same arguments in another order name the
    // same write.
    const QJsonDocument document = QJsonDocument::fromJson(argumentsJSON.toUtf8());
    // Example: the tool "t" with {"b":1,"a":2} is named t {"a":2,"b":1}. Text that does not parse
    // as JSON is used trimmed, so it matches only the same text.
    const QString arguments = document.isNull() ? argumentsJSON.trimmed()
                                                : QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    return tool + u' ' + arguments;
}

void UnsettledWrites::settle(const QString& write) {
    m_unsettled.remove(write);
    // The key goes with the mark: the next creation of the same name is sent under the key its own
    // card proposes.
    m_keys.remove(write);
}

QUuid UnsettledWrites::keyFor(const QString& write, const QUuid& proposed) {
    // Example: a first call with K1 stores and returns K1; a second with K2 still returns K1,
    // until settle() or reset() forgets it.
    const auto found = m_keys.constFind(write);
    if (found != m_keys.cend())
        return *found;
    m_keys.insert(write, proposed);
    return proposed;
}

void UnsettledWrites::reset() {
    m_unsettled.clear();
    m_keys.clear();
}

namespace {

// The parameters are taken by value because a coroutine outlives its caller's references; the
// shared pointer keeps the set alive while the write is awaited.
QCoro::Task<ToolResult> guarded(std::shared_ptr<UnsettledWrites> self, QString write, bool settlesOwnRetry,
                                ToolPlan::Execute execute) {
    if (!settlesOwnRetry && self->isUnsettled(write)) {
        // Told once, the person may ask for it again knowingly; then it is sent.
        self->settle(write);
        ToolCallFailure held(
            u"Not sent again: the same change was sent before and its answer was lost, so it "
            u"may have been saved. Check what Orvane holds; ask again to send it anyway."_s);
        held.json = outcomeUnknownJSON(u"Not sent again: the same change was sent earlier and its answer was "
                                       u"lost, so it may already be saved. Read the record and tell the "
                                       u"person; send it again only if they ask once more."_s);
        throw held;
    }
    std::optional<ToolResult> result;
    std::exception_ptr failure;
    try {
        result = co_await execute();
    } catch (...) {
        failure = std::current_exception();
    }
    if (result) {
        // A tool may report an unknown outcome as a normal result, so success alone does not
        // settle the write.
        if (isOutcomeUnknown(result->json))
            self->markUnsettled(write);
        else
            self->settle(write);
        co_return *result;
    }
    if (isLostAnswer(failure)) {
        self->markUnsettled(write);
        throw lostAnswerFailure(u"Don't propose it again now: read the record first and tell the person."_s);
    }
    // A failure that is not a lost answer passes on unchanged and leaves the marks as they were: a
    // retry of an unsettled write stays unsettled.
    std::rethrow_exception(failure);
}

} // namespace

ToolPlan::Execute UnsettledWrites::guard(std::shared_ptr<UnsettledWrites> self, QString write,
                                         bool settlesOwnRetry, ToolPlan::Execute execute) {
    return
        [self, write, settlesOwnRetry, execute]() { return guarded(self, write, settlesOwnRetry, execute); };
}

} // namespace orvane
