#pragma once

#include "agent/flooring/FlooringResultBody.h"

#include <exception>

namespace orvane {

// Decides whether a flooring body may be sent in answer to an inquiry at a given moment.
// Reports every problem, in a fixed order.
struct FlooringResultValidator {
    static constexpr qint64 maxCents = 100000000;
    static constexpr qsizetype maxMessageLength = 4000;

    class Violation : public std::exception {
    public:
        Violation(QString rule, QString detail);
        const QString& rule() const { return m_rule; }
        const QString& detail() const { return m_detail; }
        // "rule: detail", as the person sees it.
        QString description() const { return m_rule + QStringLiteral(": ") + m_detail; }
        const char* what() const noexcept override { return m_what.constData(); }
        friend bool operator==(const Violation& a, const Violation& b) {
            return a.m_rule == b.m_rule && a.m_detail == b.m_detail;
        }

    private:
        QString m_rule;
        QString m_detail;
        QByteArray m_what;
    };

    static QList<Violation> violations(const FlooringResultBody& body, const FlooringInquiry& inquiry,
                                       const QDateTime& now);
    static bool isValid(const FlooringResultBody& body, const FlooringInquiry& inquiry, const QDateTime& now);
    // Throws the first violation, if any.
    static void validate(const FlooringResultBody& body, const FlooringInquiry& inquiry,
                         const QDateTime& now);
};

} // namespace orvane
