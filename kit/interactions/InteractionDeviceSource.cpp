#include "kit/interactions/InteractionDeviceSource.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The name a source goes by inside the access sentences.
QString accessName(RecordedInteractionSource source) {
    switch (source) {
    case RecordedInteractionSource::appleMail:
        return u"Mail"_s;
    case RecordedInteractionSource::appleCalendar:
        return u"your calendar"_s;
    default:
        return displayName(source);
    }
}

} // namespace

QString recordingSourceName(RecordedInteractionSource source) {
    switch (source) {
    case RecordedInteractionSource::appleMail:
        return u"Mail"_s;
    case RecordedInteractionSource::appleCalendar:
        return u"Calendar"_s;
    default:
        return displayName(source);
    }
}

std::optional<QString> accessMessage(InteractionSourceAccess access, RecordedInteractionSource source) {
    const QString name = accessName(source);
    switch (access) {
    case InteractionSourceAccess::granted:
        return std::nullopt;
    case InteractionSourceAccess::denied:
        if (source == RecordedInteractionSource::appleMail)
            return u"Orvane is not allowed to read your mail folders. Check that your user account can read "
                   u"them, then try again."_s;
        if (source == RecordedInteractionSource::appleCalendar)
            return u"Orvane cannot read your calendar. Check that your desktop's calendar service "
                   u"(Evolution Data Server) can be reached, then try again."_s;
        return u"Orvane does not have access to "_s + name +
               u". Open your system's settings and allow it there."_s;
    case InteractionSourceAccess::restricted:
        if (source == RecordedInteractionSource::appleMail)
            return u"Access to Mail is restricted on this computer: Orvane runs in a Flatpak or Snap "
                   u"sandbox, "
                   u"which keeps it from your mail folders."_s;
        if (source == RecordedInteractionSource::appleCalendar)
            return u"Orvane cannot reach your calendar: no calendar service (Evolution Data Server) is "
                   u"running "
                   u"on this computer."_s;
        return u"Access to "_s + name + u" is restricted on this computer, so Orvane cannot read it."_s;
    case InteractionSourceAccess::notDetermined:
        break;
    }
    return u"Orvane has not asked to read "_s + name + u" yet."_s;
}

} // namespace orvane
