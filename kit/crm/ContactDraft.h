#pragma once

#include "api/crm/ContactRecords.h"
#include "kit/crm/SocialDraft.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace orvane {

// The contact form's values: empty for a new contact or taken from a stored one. The
// last-interaction dates are edited as days of the person's calendar and sent as noon.
struct ContactDraft {
    QString name;
    QList<QString> emails;
    QString descriptionMd;
    std::optional<QString> companyId;
    QString jobTitle;
    QList<QString> phones;
    std::optional<CrmLocation> primaryLocation;
    SocialDraft socials;
    // None until the person picks one (the picker then shows "No activity"): the service infers
    // the strength of a record that was never given one, and sending a value would stop that.
    std::optional<ConnectionStrength> connectionStrength;
    std::optional<CalendarDay> lastEmailInteractionAt;
    std::optional<CalendarDay> lastCalendarInteractionAt;
    QList<QString> dealIds;

    ContactDraft() = default;
    // `dealIds`: the contact's linked deals now; `zone` gives the days of the stored dates.
    ContactDraft(const Contact& contact, QList<QString> dealIds,
                 const QTimeZone& zone = QTimeZone::systemTimeZone());

    // The instant a day is sent as: its noon in `zone`.
    static QDateTime noonDate(const CalendarDay& day, const QTimeZone& zone = QTimeZone::systemTimeZone());

    QString trimmedName() const;
    QStringList problems() const;
    bool canSave() const { return problems().isEmpty(); }

    CreateContactInput createInput(const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
    // Only the fields that differ from `stored`; `originalDealIds` are the deals the draft
    // was made with.
    UpdateContactInput updateInput(const Contact& stored, const QList<QString>& originalDealIds,
                                   const QTimeZone& zone = QTimeZone::systemTimeZone()) const;

    friend bool operator==(const ContactDraft&, const ContactDraft&) = default;
};

size_t qHash(const ContactDraft& draft, size_t seed = 0);

} // namespace orvane
