#pragma once

#include "api/core/Coding.h"
#include "kit/writes/WriteOutcome.h"

#include <exception>
#include <optional>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

// What a creation sheet keeps across "Change not confirmed": the write's read-back has read the
// list again, so a record there that the list did not hold before, and like the one sent, is the
// one made; otherwise the same input is not offered again until the person changes something,
// lest a second Create make a duplicate.
class UnconfirmedCreation {
public:
    // Called as `input` is sent, with the list it lands in.
    template <class Input, class Record>
    void sending(const Input& input, const QList<Record>& listed) {
        m_sent = encodeValue(input);
        m_known.clear();
        for (const Record& record : listed)
            m_known.insert(record.id);
    }

    // After the creation failed with `failure`: the record made, when the failure left the outcome
    // unknown and the list now holds a new one that `matches` (given the record and the input
    // sent, as the service reads it). Without one, an unknown outcome keeps that input from being
    // offered again.
    template <class Record, class Match>
    std::optional<Record> settle(const std::exception_ptr& failure, const QList<Record>& listed,
                                 Match matches) {
        if (!isUnconfirmedWriteFailure(failure))
            return std::nullopt;
        for (const Record& record : listed) {
            if (!m_known.contains(record.id) && matches(record, m_sent.toObject()))
                return record;
        }
        m_unconfirmed = m_sent;
        return std::nullopt;
    }

    // Whether Create may send `input`: never the same input whose creation is unconfirmed.
    template <class Input>
    bool offers(const Input& input) const {
        return !m_unconfirmed || *m_unconfirmed != encodeValue(input);
    }

private:
    QJsonValue m_sent;
    QSet<QString> m_known;
    std::optional<QJsonValue> m_unconfirmed;
};

// The usual match: a record named as the creation sent.
template <class Record>
bool madeByName(const Record& record, const QJsonObject& sent) {
    return record.name == sent.value(QStringLiteral("name")).toString();
}

} // namespace orvane
