/*
 * Reads and writes single CRM activities over HTTP. Each method holds the client alive, sends one
 * Endpoint built from its arguments, and unwraps the activity from the same envelope type, whether
 * it was read, created or updated.
 */
#include "api/core/OrvaneClient.h"

namespace orvane {

using namespace Qt::StringLiterals;

QCoro::Task<CrmActivity> OrvaneClient::getActivity(QString id, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/crm/activities/"_s + pathComponent(id));
    const auto answer = co_await sendAndDecode<CrmActivityEnvelope>(std::move(endpoint), cancel);
    co_return CrmActivity(answer.activity);
}

QCoro::Task<CrmActivity> OrvaneClient::createActivity(ActivityInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint =
        Endpoint::json(WriteKind::createActivity, HTTPMethod::post, u"/crm/activities"_s, input);
    const auto answer = co_await sendAndDecode<CrmActivityEnvelope>(std::move(endpoint), cancel);
    co_return CrmActivity(answer.activity);
}

QCoro::Task<CrmActivity> OrvaneClient::updateActivity(QString id, ActivityInput input, qint64 expectedVersion,
                                                      CancellationToken cancel) {
    auto self = shared_from_this();
    // The input is moved into a body that adds expectedVersion, so it must not be used after this
    // statement. createActivity sends the bare input, as a new activity has no earlier version to
    // name.
    Endpoint endpoint =
        Endpoint::json(WriteKind::updateActivity, HTTPMethod::put, u"/crm/activities/"_s + pathComponent(id),
                       UpdateActivityBody{std::move(input), expectedVersion});
    const auto answer = co_await sendAndDecode<CrmActivityEnvelope>(std::move(endpoint), cancel);
    co_return CrmActivity(answer.activity);
}

} // namespace orvane
