#pragma once

#include "kit/stores/PendingIssueDraft.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <variant>

namespace orvane {

// The ledger of one assistant turn's tool calls: limits, repeated calls, the one question a
// turn may ask, assumptions made instead of asking, and the call to replay after a pick.
// Tool contexts share it with the dispatcher and the session, so its state sits behind a lock.
class AssistantTurn {
public:
    static constexpr int maxCallsPerTurn = 6;
    static constexpr int maxCallsPerTool = 2;

    struct Record {
        QString callId;
        QString name;
        std::optional<QString> subject;
        QString json;
        friend bool operator==(const Record&, const Record&) = default;
    };
    struct Duplicate {
        QString of;
        QString json;
        friend bool operator==(const Duplicate&, const Duplicate&) = default;
    };
    struct Fresh {
        friend bool operator==(const Fresh&, const Fresh&) = default;
    };
    struct Exhausted {
        friend bool operator==(const Exhausted&, const Exhausted&) = default;
    };
    using Admission = std::variant<Duplicate, Fresh, Exhausted>;
    struct Ambiguity {
        QString spoken;
        QList<ResolvedField> candidates;
    };
    struct Replay {
        QString name;
        QString argumentsJSON;
        QString parameter;
        QString spoken;
        QList<ResolvedField> candidates;
        friend bool operator==(const Replay&, const Replay&) = default;
    };

    explicit AssistantTurn(bool isClarifyReply = false)
        : m_isClarifyReply(isClarifyReply) {}
    bool isClarifyReply() const { return m_isClarifyReply; }

    // The tool's name, "|" and its arguments normalised: strings trimmed and lower-cased,
    // empty values dropped, keys sorted.
    static QString toolCallKey(const QString& name, const QString& argumentsJSON);

    Admission admitToolCall(const QString& name, const QString& key);
    void record(const QString& callId, const QString& name, const QString& key,
                const std::optional<QString>& subject, const QString& json);
    std::optional<QString> markClarification(const QString& callId);
    bool canClarify() const;
    void noteAssumption(const QString& text);
    QStringList takeAssumptions();
    void setAmbiguity(const QString& spoken, const QList<ResolvedField>& candidates);
    std::optional<Ambiguity> takeAmbiguity();
    void storeReplay(Replay replay);
    std::optional<Replay> replay() const;
    QList<Record> records() const;
    int calls() const;
    bool isExhausted() const;

private:
    const bool m_isClarifyReply;
    mutable QMutex m_lock;
    int m_calls = 0;
    QHash<QString, int> m_perTool;
    QHash<QString, std::pair<QString, QString>> m_cache;
    std::optional<QString> m_clarifyCallId;
    QStringList m_assumptions;
    QList<Record> m_records;
    bool m_exhausted = false;
    std::optional<Ambiguity> m_ambiguity;
    std::optional<Replay> m_replay;
};

} // namespace orvane
