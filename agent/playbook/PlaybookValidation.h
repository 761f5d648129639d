#pragma once

#include "agent/playbook/ResponderPlaybook.h"

#include <exception>

namespace orvane {

// The first problem of a playbook that is about to be saved: the dotted path of the field and
// one sentence for the person.
class PlaybookValidationError : public std::exception {
public:
    PlaybookValidationError(QString field, QString message);
    const QString& field() const { return m_field; }
    const QString& message() const { return m_message; }
    QString description() const { return m_field + QStringLiteral(": ") + m_message; }
    const char* what() const noexcept override { return m_what.constData(); }
    friend bool operator==(const PlaybookValidationError& a, const PlaybookValidationError& b) {
        return a.m_field == b.m_field && a.m_message == b.m_message;
    }

private:
    QString m_field;
    QString m_message;
    QByteArray m_what;
};

// Every entry trimmed, empty ones dropped, later duplicates dropped (first keeps its place).
QList<QString> trimmedUniqueEntries(const QList<QString>& entries);
// A list of flooring texts: tidied, at most 20 entries, each at most `maxLength` UTF-16 units;
// a refusal names the field "flooring.<key>".
QList<QString> validatedEntries(const QList<QString>& entries, qsizetype maxLength, const QString& key);

} // namespace orvane
