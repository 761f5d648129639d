#pragma once

#include "agent/flooring/FlooringQuoteDraft.h"
#include "agent/flooring/WireEnum.h"
#include "api/core/JSONValue.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

// What one write of the agent produced in the workspace.
struct ActionReceipt {
    QString entityType;
    QString id;
    std::optional<QString> identifier;
    std::optional<QString> path;
    std::optional<QString> summary;
    QMap<QString, QString> details; // "captureStatus", "contactId", "dealId", "dealPath" …

    friend bool operator==(const ActionReceipt&, const ActionReceipt&) = default;
};

// One plan for one plan anchor of a conversation.
struct ResponderActionPlan {
    enum class Source { toolLoop, structured, deterministic };
    enum class Decision { reply, leaveForOwner, spam };

    QString id; // the plan anchor: the latest buyer message id, or "submission"
    qint64 sequence = 0;
    QDateTime createdAt;
    Source source = Source::deterministic;
    Decision decision = Decision::reply;
    std::optional<QString> reason;
    std::optional<QString> note;
    std::optional<QString> model;
    qint64 plannerCalls = 0;
    QList<QString> actionKeys; // in the order they are run and settled
    std::optional<QString> nextStep;
    std::optional<QString> followUpSuggestion;
    std::optional<QString> memoryEntry;
    std::optional<FlooringQuoteDraft::Basis> quote;
    std::optional<QDateTime> settledAt; // none while the plan is open

    friend bool operator==(const ResponderActionPlan&, const ResponderActionPlan&) = default;
};

// One bounded action of a plan. Its request id follows from its key, so every retry, and an
// attempt made again later under the same key, sends the same id.
struct ActionAttempt {
    enum class Kind { capture, followUp, quoteDraft, quoteLines, quoteLink, memory };
    enum class Condition { always, leftForOwner };
    enum class State { planned, pending, done, skipped, failed };

    QString key;
    QString requestId;
    Kind kind = Kind::capture;
    Condition condition = Condition::always;
    QString planId;
    std::optional<JSONValue> arguments; // fixed before the first write, reused by every retry
    State state = State::planned;
    std::optional<ActionReceipt> receipt;
    qint64 tries = 0;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    std::optional<QString> note;

    ActionAttempt(QString key, Kind kind, Condition condition, QString planId,
                  std::optional<JSONValue> arguments, State state, std::optional<ActionReceipt> receipt,
                  qint64 tries, std::optional<QDateTime> startedAt, std::optional<QDateTime> finishedAt,
                  std::optional<QString> note);

    // scope + "|" + kind + "|" + discriminator
    static QString makeKey(const QString& scope, Kind kind, const QString& discriminator);
    // The 64 lower-case hex digits of the SHA-256 of the key's UTF-8 bytes.
    static QString requestIdFor(const QString& key);
    static QList<Kind> allKinds();

    bool isOpen() const { return state == State::planned || state == State::pending; }

    friend bool operator==(const ActionAttempt&, const ActionAttempt&) = default;

private:
    friend struct JsonCodec<ActionAttempt>;
    ActionAttempt() = default; // for decoding, which takes the stored request id unchanged
};

// The agentic part of a conversation's journal record. It only grows: nothing is removed.
struct AgenticRecord {
    QList<ResponderActionPlan> plans;
    QList<ActionAttempt> actions;

    std::optional<ActionAttempt> attempt(const QString& key) const;
    std::optional<ResponderActionPlan> plan(const QString& id) const;
    // Replaces the first entry with the same key (or id) in place, else appends.
    void upsertAttempt(const ActionAttempt& attempt);
    void upsertPlan(const ResponderActionPlan& plan);
    // Follow-ups that were not skipped: planned, pending, done and failed all count.
    qint64 followUpCount() const;
    // An attempt planned or saved as under way: work a later run must carry out or close.
    bool hasOpenAttempt() const;

    friend bool operator==(const AgenticRecord&, const AgenticRecord&) = default;
};

// Two lower-case hex digits per byte.
QString hexEncoded(const QByteArray& bytes);

// The journal's dates: a JSON number of seconds (with fraction) since 2001-01-01T00:00:00Z.
namespace journaldate {
QJsonValue encode(const QDateTime& instant);
QDateTime decode(JsonRef value, const CodingPath& path);
} // namespace journaldate

template <>
struct WireCases<ResponderActionPlan::Source> {
    static constexpr const char* name = "Source";
    static constexpr std::array values{QLatin1StringView("toolLoop"), QLatin1StringView("structured"),
                                       QLatin1StringView("deterministic")};
};
template <>
struct WireCases<ResponderActionPlan::Decision> {
    static constexpr const char* name = "Decision";
    static constexpr std::array values{QLatin1StringView("reply"), QLatin1StringView("leave_for_owner"),
                                       QLatin1StringView("spam")};
};
template <>
struct WireCases<ActionAttempt::Kind> {
    static constexpr const char* name = "Kind";
    static constexpr std::array values{QLatin1StringView("capture"),    QLatin1StringView("followUp"),
                                       QLatin1StringView("quoteDraft"), QLatin1StringView("quoteLines"),
                                       QLatin1StringView("quoteLink"),  QLatin1StringView("memory")};
};
template <>
struct WireCases<ActionAttempt::Condition> {
    static constexpr const char* name = "Condition";
    static constexpr std::array values{QLatin1StringView("always"), QLatin1StringView("leftForOwner")};
};
template <>
struct WireCases<ActionAttempt::State> {
    static constexpr const char* name = "State";
    static constexpr std::array values{QLatin1StringView("planned"), QLatin1StringView("pending"),
                                       QLatin1StringView("done"), QLatin1StringView("skipped"),
                                       QLatin1StringView("failed")};
};

// Strict codecs: every required key present with the right type, optional keys missing or
// null, unknown enumeration texts refused; dates in the journal's number form.
ORVANE_FLOORING_CODEC(FlooringQuoteDraft::Basis)
ORVANE_FLOORING_CODEC(ActionReceipt)
ORVANE_FLOORING_CODEC(ResponderActionPlan)
ORVANE_FLOORING_CODEC(ActionAttempt)
ORVANE_FLOORING_CODEC(AgenticRecord)

} // namespace orvane
