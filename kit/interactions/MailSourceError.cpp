/*
 * Builds the errors thrown when mail cannot be read. Each factory sets a kind and at most one
 * further value, a detail or a list of places, and message() turns these into the sentence for the
 * person.
 */
#include "kit/interactions/MailSourceError.h"

using namespace Qt::StringLiterals;

namespace orvane {

// Calling message() here reads the three members before m_what, so m_what must stay declared last
// in the class. Storing the bytes lets what() return a pointer that stays valid as long as the
// error object does.
MailSourceError::MailSourceError(Kind kind, QString detail, QStringList places)
    : m_kind(kind)
    , m_detail(std::move(detail))
    , m_places(std::move(places))
    , m_what(message().toUtf8()) {}

MailSourceError MailSourceError::readFailed(QString detail) {
    return MailSourceError(Kind::readFailed, std::move(detail), {});
}

MailSourceError MailSourceError::permissionDenied(QString path) {
    return MailSourceError(Kind::permissionDenied, std::move(path), {});
}

MailSourceError MailSourceError::mailNotSetUp(QStringList places) {
    return MailSourceError(Kind::mailNotSetUp, {}, std::move(places));
}

MailSourceError MailSourceError::noAccounts() {
    return MailSourceError(Kind::noAccounts, {}, {});
}

QString MailSourceError::message() const {
    switch (m_kind) {
    case Kind::readFailed:
        return u"Your mail could not be read ("_s + m_detail + u"). Try again in a moment."_s;
    case Kind::permissionDenied:
        return u"Orvane is not allowed to read "_s + m_detail +
               u". Check that your user account can read that folder, then try again."_s;
    case Kind::mailNotSetUp:
        return u"Mail is not set up on this computer: Orvane found no Maildir or mbox mail folders in "_s +
               m_places.join(u", "_s) + u'.';
    case Kind::noAccounts:
        // Leaves the switch for the shared return below, which also gives the function a value on
        // every path.
        break;
    }
    return u"Mail has no accounts turned on, so there is nothing to record."_s;
}

} // namespace orvane
