/*
 * Works out when a subscription is due for renewal, gathers ids from the configuration, and
 * converts the configuration to and from JSON. The codecs for a single form or subscription are
 * strict and throw on a bad member. The reader of the whole document catches those errors entry by
 * entry, adds a description to `dropped` and carries on, so one bad entry costs only itself. The
 * writer produces the same keys the reader looks for, so a key must change in both.
 */
#include "agent/store/AgentConfiguration.h"

#include "agent/store/AgentStoreFiles.h"
#include "api/core/JsonDom.h"

#include <algorithm>
#include <QJsonArray>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Without refreshBefore the lifetime is 86400 s and the margin 8640 s, so renewal is due from
// 77760 s after subscribing. For a 300 s lifetime a tenth would be 30 s, so the 60 s minimum
// applies and renewal is due from 240 s. The exact moment counts as due.
bool StoredSubscription::needsRenewal(const QDateTime& now) const {
    const QDateTime expiry = refreshBefore.value_or(subscribedAt.addSecs(defaultLifetimeSeconds));
    // An expiry earlier than subscribedAt counts as a lifetime of zero, which leaves the 60 s
    // margin.
    const qint64 lifetimeMs = std::max<qint64>(0, subscribedAt.msecsTo(expiry));
    const qint64 marginMs = std::max<qint64>(60000, lifetimeMs / 10);
    return now >= expiry.addMSecs(-marginMs);
}

QList<QString> AgentConfiguration::subscriptionIds() const {
    QList<QString> ids;
    for (const auto& list : subscriptions) {
        for (const StoredSubscription& subscription : list)
            ids.append(subscription.id);
    }
    // The map yields ids grouped by form; sorting makes the result depend on the ids alone. An id
    // stored twice stays in the list twice.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QSet<QString> AgentConfiguration::monitoredProfileIds() const {
    QSet<QString> ids;
    for (const MonitoredProfile& profile : monitoredProfiles)
        ids.insert(profile.profileId);
    return ids;
}

MonitoredProfile JsonCodec<MonitoredProfile>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    return {decodeRequired<QString>(o, "profileId"_L1, path), decodeRequired<QString>(o, "name"_L1, path),
            agentfile::requiredDate(o, "addedAt"_L1, path)};
}

QJsonValue JsonCodec<MonitoredProfile>::encode(const MonitoredProfile& v) {
    QJsonObject o{{"profileId"_L1, v.profileId}, {"name"_L1, v.name}};
    agentfile::putDate(o, "addedAt"_L1, v.addedAt);
    return o;
}

// Strict for optional members too: a cursor of the wrong type throws, and the whole subscription
// is then left out by the document reader, not just its cursor.
StoredSubscription JsonCodec<StoredSubscription>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    StoredSubscription s;
    s.name = decodeRequired<QString>(o, "name"_L1, path);
    s.id = decodeRequired<QString>(o, "id"_L1, path);
    s.refreshBefore = agentfile::optionalDate(o, "refreshBefore"_L1, path);
    s.subscribedAt = agentfile::requiredDate(o, "subscribedAt"_L1, path);
    s.connectionId = strictjson::optionalMember<QString>(o, "connectionId"_L1, path);
    s.cursor = strictjson::optionalMember<QString>(o, "cursor"_L1, path);
    return s;
}

QJsonValue JsonCodec<StoredSubscription>::encode(const StoredSubscription& v) {
    QJsonObject o{{"name"_L1, v.name}, {"id"_L1, v.id}};
    agentfile::putDate(o, "refreshBefore"_L1, v.refreshBefore);
    agentfile::putDate(o, "subscribedAt"_L1, v.subscribedAt);
    strictjson::putOptional(o, "connectionId"_L1, v.connectionId);
    strictjson::putOptional(o, "cursor"_L1, v.cursor);
    return o;
}

namespace agentfile {

namespace {

// An optional member read alone: a value of the wrong kind is dropped and noted.
template <class Read>
auto salvageOptional(Read&& read, QStringList& dropped) -> decltype(read()) {
    // `read` must return an optional, as the nullopt below has to convert to its type. Only
    // DecodingError is caught; other exceptions pass through.
    try {
        return read();
    } catch (const DecodingError& error) {
        dropped.append(agentfile::describe(error));
        return std::nullopt;
    }
}

} // namespace

AgentConfiguration decodeConfiguration(const QByteArray& bytes, QStringList& dropped) {
    const auto dom = JsonDom::parse(bytes);
    const CodingPath path;
    // Not guarded, unlike the reads below: without an object at the root there is nothing to
    // salvage, so the error goes to the caller.
    const JsonRef o = requireObject(JsonRef(dom.get(), 0), path, "AgentConfiguration");
    AgentConfiguration c;

    const auto profiles = o.member("monitoredProfiles"_L1);
    if (!profiles || !profiles->isArray()) {
        dropped.append(u"monitoredProfiles: missing or not a list"_s);
    } else {
        // If the second of three forms lacks its name, the first and third are kept and `dropped`
        // gains one entry.
        c.monitoredProfiles = mcpcoding::decodeEach<MonitoredProfile>(
            *profiles, path.key("monitoredProfiles"_L1),
            [&](JsonRef, const DecodingError& error) { dropped.append(agentfile::describe(error)); });
    }

    const auto subscriptions = o.member("subscriptions"_L1);
    if (!subscriptions || !subscriptions->isObject()) {
        dropped.append(u"subscriptions: missing or not an object"_s);
    } else {
        const CodingPath listsPath = path.key("subscriptions"_L1);
        subscriptions->forEachMember([&](const JsonMember& member) {
            const QString profileId = member.key.toString();
            const CodingPath listPath = listsPath.key(profileId);
            if (!member.value.isArray()) {
                dropped.append(listPath.render() + u": not a list"_s);
                // Leaves only the lambda, so the remaining forms are still read.
                return;
            }
            const QList<StoredSubscription> list = mcpcoding::decodeEach<StoredSubscription>(
                member.value, listPath,
                [&](JsonRef, const DecodingError& error) { dropped.append(agentfile::describe(error)); });
            // A form whose list is empty, or had no readable entry, gets no key in the map.
            if (!list.isEmpty())
                c.subscriptions.insert(profileId, list);
        });
    }

    // Each optional value has its own guarded read, so a bad cursor does not take the connection
    // or workspace values with it.
    c.cursor =
        salvageOptional([&] { return strictjson::optionalMember<QString>(o, "cursor"_L1, path); }, dropped);
    c.connectionId = salvageOptional(
        [&] { return strictjson::optionalMember<QString>(o, "connectionId"_L1, path); }, dropped);
    c.lastPollAt = salvageOptional([&] { return optionalDate(o, "lastPollAt"_L1, path); }, dropped);
    c.workspaceId = salvageOptional(
        [&] { return strictjson::optionalMember<QString>(o, "workspaceId"_L1, path); }, dropped);
    c.workspaceName = salvageOptional(
        [&] { return strictjson::optionalMember<QString>(o, "workspaceName"_L1, path); }, dropped);
    return c;
}

QByteArray encodeConfiguration(const AgentConfiguration& c) {
    QJsonObject subscriptions;
    for (auto it = c.subscriptions.cbegin(); it != c.subscriptions.cend(); ++it)
        subscriptions.insert(it.key(), strictjson::encodeList(it.value()));
    // Both containers are written even when empty, because the reader reports a missing one as
    // dropped.
    QJsonObject o{{"monitoredProfiles"_L1, strictjson::encodeList(c.monitoredProfiles)},
                  {"subscriptions"_L1, subscriptions}};
    strictjson::putOptional(o, "cursor"_L1, c.cursor);
    strictjson::putOptional(o, "connectionId"_L1, c.connectionId);
    putDate(o, "lastPollAt"_L1, c.lastPollAt);
    strictjson::putOptional(o, "workspaceId"_L1, c.workspaceId);
    strictjson::putOptional(o, "workspaceName"_L1, c.workspaceName);
    return compactJSON(o);
}

} // namespace agentfile

} // namespace orvane
