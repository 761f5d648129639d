/*
 * Builds the stock playbooks and carries a playbook to and from JSON. Decoding starts from a
 * default-constructed struct and reads members over it, with a codec of its own for each nested
 * part, so the defaults in the header double as the fallback for a sparse file. Encoding mirrors
 * the same keys, and a key renamed on one side alone would lose its value on the next read. Range
 * checks are not part of decoding, so a decoded playbook holds the numbers as they were read.
 */
#include "agent/playbook/ResponderPlaybook.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Clamps at the point of use because decoding stores maxMessageChars unchecked: 50 gives 80, the
// default 1200 stays, 10000 gives 4000. The stored field is left alone, so encode writes back the
// number that was read.
qint64 ResponderPlaybook::replyCharacterLimit() const {
    return std::clamp<qint64>(generic.maxMessageChars, 80, 4000);
}

// One shared instance, built on first use and alive until the program ends. Empty means without
// texts and rules, not switched off: the autonomy switches keep their default of true and
// heldForPerson is false.
const ResponderPlaybook& ResponderPlaybook::empty() {
    static const ResponderPlaybook playbook;
    return playbook;
}

const ResponderPlaybook& ResponderPlaybook::sampleFlooringContractor() {
    static const ResponderPlaybook playbook = [] {
        ResponderPlaybook p;
        p.businessName = u"Front Range Floorworks (demo)"_s;
        p.instructions =
            u"We supply and install luxury vinyl plank in north Denver. Measurements are free. Ask for "
            u"the address and a good time to visit when a customer wants a firm quote."_s;
        p.forbiddenPromises = {u"guarantee"_s, u"is booked"_s, u"confirmed appointment"_s};
        FlooringPlaybook& f = p.flooring;
        f.enabled = true;
        f.servicePostalCodes = {u"80211"_s, u"80212"_s, u"80214"_s};
        // The rates are in cents: 900 to 1400 is the USD 9 to 14 per square foot that the
        // assumptions below state in words, so change both together.
        f.pricing = {{FlooringInquiry::Material::luxuryVinylPlank, 900, 1400, true}};
        f.includes = {u"LVP supply and standard installation"_s, u"Carpet removal and disposal"_s};
        f.exclusions = {u"Sales tax"_s, u"Subfloor repair"_s, u"Stairs and baseboard replacement"_s};
        f.assumptions = {u"Level and dry subfloor"_s,
                         u"Fictional demo rates of USD 9 to 14 per square foot"_s};
        f.reasons.outsideServiceArea = u"The demo contractor does not serve this postal area."_s;
        return p;
    }();
    return playbook;
}

// Works on a copy, so `base` is untouched and its texts, flooring rules and limits carry over. The
// flag is set beside the switches because encode leaves it out: a held playbook that is encoded
// and decoded again has its four switches off but heldForPerson false.
ResponderPlaybook ResponderPlaybook::heldInPlaceOf(const ResponderPlaybook& base) {
    ResponderPlaybook held = base;
    held.autonomy.captureLeads = false;
    held.autonomy.followUps = false;
    held.autonomy.quoteDrafts = false;
    held.autonomy.memory = false;
    held.heldForPerson = true;
    return held;
}

ResponderPlaybook::Guardrails JsonCodec<ResponderPlaybook::Guardrails>::decode(JsonRef value,
                                                                               const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ResponderPlaybook::Guardrails g;
    lenientjson::read(o, "maxRepliesPerConversationPerHour"_L1, path, g.maxRepliesPerConversationPerHour);
    lenientjson::read(o, "maxConsecutiveFailures"_L1, path, g.maxConsecutiveFailures);
    lenientjson::read(o, "reconciliationIntervalMinutes"_L1, path, g.reconciliationIntervalMinutes);
    return g;
}

QJsonValue JsonCodec<ResponderPlaybook::Guardrails>::encode(const ResponderPlaybook::Guardrails& v) {
    return QJsonObject{{"maxRepliesPerConversationPerHour"_L1, v.maxRepliesPerConversationPerHour},
                       {"maxConsecutiveFailures"_L1, v.maxConsecutiveFailures},
                       {"reconciliationIntervalMinutes"_L1, v.reconciliationIntervalMinutes}};
}

// Takes the length as read, without a bound; replyCharacterLimit applies the bounds later.
ResponderPlaybook::Generic JsonCodec<ResponderPlaybook::Generic>::decode(JsonRef value,
                                                                         const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ResponderPlaybook::Generic g;
    lenientjson::read(o, "maxMessageChars"_L1, path, g.maxMessageChars);
    return g;
}

QJsonValue JsonCodec<ResponderPlaybook::Generic>::encode(const ResponderPlaybook::Generic& v) {
    return QJsonObject{{"maxMessageChars"_L1, v.maxMessageChars}};
}

ResponderPlaybook::Autonomy JsonCodec<ResponderPlaybook::Autonomy>::decode(JsonRef value,
                                                                           const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ResponderPlaybook::Autonomy a;
    lenientjson::read(o, "captureLeads"_L1, path, a.captureLeads);
    lenientjson::read(o, "followUps"_L1, path, a.followUps);
    lenientjson::read(o, "quoteDrafts"_L1, path, a.quoteDrafts);
    lenientjson::read(o, "memory"_L1, path, a.memory);
    // An optional with no default to fall back on, so it is assigned outright instead of being
    // read over an existing value; no team key is a valid state.
    a.followUpTeamKey = strictjson::optionalMember<QString>(o, "followUpTeamKey"_L1, path);
    lenientjson::read(o, "followUpWithinHours"_L1, path, a.followUpWithinHours);
    // The ceilings and quoteDraftsBlocked are not applied here. With maxWritesPerHour at 2 and
    // quoteDrafts on, both come out as read, although one draft takes 3 writes.
    lenientjson::read(o, "maxWritesPerHour"_L1, path, a.maxWritesPerHour);
    lenientjson::read(o, "maxWritesPerDay"_L1, path, a.maxWritesPerDay);
    lenientjson::read(o, "maxFollowUpsPerConversation"_L1, path, a.maxFollowUpsPerConversation);
    return a;
}

QJsonValue JsonCodec<ResponderPlaybook::Autonomy>::encode(const ResponderPlaybook::Autonomy& v) {
    QJsonObject o{{"captureLeads"_L1, v.captureLeads},
                  {"followUps"_L1, v.followUps},
                  {"quoteDrafts"_L1, v.quoteDrafts},
                  {"memory"_L1, v.memory},
                  {"followUpWithinHours"_L1, v.followUpWithinHours},
                  {"maxWritesPerHour"_L1, v.maxWritesPerHour},
                  {"maxWritesPerDay"_L1, v.maxWritesPerDay},
                  {"maxFollowUpsPerConversation"_L1, v.maxFollowUpsPerConversation}};
    // Added after the initializer list because the key may have no value to write. Its place makes
    // no difference, as QJsonObject keeps its keys sorted.
    strictjson::putOptional(o, "followUpTeamKey"_L1, v.followUpTeamKey);
    return o;
}

// heldForPerson is deliberately not read, so a file that contains such a key cannot put the agent
// on hold.
ResponderPlaybook JsonCodec<ResponderPlaybook>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ResponderPlaybook p;
    lenientjson::read(o, "businessName"_L1, path, p.businessName);
    lenientjson::read(o, "instructions"_L1, path, p.instructions);
    // An unusable tone is the friendly one, never a failed read.
    if (const auto tone = o.member("tone"_L1); tone && tone->isString())
        p.tone = fromWireText<ResponderPlaybook::Tone>(tone->toString())
                     .value_or(ResponderPlaybook::Tone::friendly);
    lenientjson::read(o, "forbiddenPromises"_L1, path, p.forbiddenPromises);
    lenientjson::read(o, "allowedURLs"_L1, path, p.allowedURLs);
    lenientjson::read(o, "guardrails"_L1, path, p.guardrails);
    lenientjson::read(o, "flooring"_L1, path, p.flooring);
    lenientjson::read(o, "generic"_L1, path, p.generic);
    lenientjson::read(o, "autonomy"_L1, path, p.autonomy);
    return p;
}

QJsonValue JsonCodec<ResponderPlaybook>::encode(const ResponderPlaybook& v) {
    return QJsonObject{{"businessName"_L1, v.businessName},
                       {"instructions"_L1, v.instructions},
                       {"tone"_L1, wireText(v.tone)},
                       {"forbiddenPromises"_L1, strictjson::encodeList(v.forbiddenPromises)},
                       {"allowedURLs"_L1, strictjson::encodeList(v.allowedURLs)},
                       {"guardrails"_L1, encodeValue(v.guardrails)},
                       {"flooring"_L1, encodeValue(v.flooring)},
                       {"generic"_L1, encodeValue(v.generic)},
                       {"autonomy"_L1, encodeValue(v.autonomy)}};
}

} // namespace orvane
