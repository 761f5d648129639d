#pragma once

// The one form in which a failure reaches the person: a title, a sentence, the service's
// request identifier, whether trying again can help, and the service's error code.

#include "api/core/APIErrorCode.h"

#include <exception>
#include <optional>
#include <QByteArray>
#include <QString>

namespace orvane {

class PresentableError : public std::exception {
public:
    static inline const QString offlineMessage =
        QStringLiteral("Could not reach Orvane. Check your connection and try again.");
    static inline const QString conflictTitle = QStringLiteral("Something changed");
    static inline const QString followUpConflictMessage =
        QStringLiteral("Someone changed this follow-up. Refresh and try again.");
    // A follow-up write refused because someone else changed it first.
    static PresentableError followUpConflict();

    PresentableError(QString title, QString message, std::optional<QString> requestId, bool isRetryable,
                     std::optional<APIErrorCode> code);

    // Words any failure; never fails. A presentable error comes back unchanged.
    static PresentableError from(const std::exception& error);
    // The same for whatever was thrown, also when it is not a standard exception.
    static PresentableError from(const std::exception_ptr& error);

    const QString& title() const { return m_title; }
    const QString& message() const { return m_message; }
    const std::optional<QString>& requestId() const { return m_requestId; }
    bool isRetryable() const { return m_isRetryable; }
    const std::optional<APIErrorCode>& code() const { return m_code; }

    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const PresentableError& a, const PresentableError& b) {
        return a.m_title == b.m_title && a.m_message == b.m_message && a.m_requestId == b.m_requestId &&
               a.m_isRetryable == b.m_isRetryable && a.m_code == b.m_code;
    }

private:
    QString m_title;
    QString m_message;
    std::optional<QString> m_requestId;
    bool m_isRetryable = true;
    std::optional<APIErrorCode> m_code;
    QByteArray m_what;
};

} // namespace orvane
