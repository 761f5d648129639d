/*
 * Carries out the workspace calls of OrvaneClient, each as a coroutine that describes an endpoint,
 * sends it through sendAndDecode and returns the decoded record. The calls share no state of their
 * own, and errors from sending or decoding pass on to the awaiting caller.
 */
#include "api/core/OrvaneClient.h"

namespace orvane {

QCoro::Task<WorkspaceMeta> OrvaneClient::getWorkspaceMeta(CancellationToken cancel) {
    // Held in the coroutine frame, this keeps the client alive while the request is suspended,
    // even if the caller drops its last reference. The client must already be owned by a
    // shared_ptr, here and in the calls below.
    auto self = shared_from_this();
    co_return co_await sendAndDecode<WorkspaceMeta>(Endpoint::get(QStringLiteral("/meta")),
                                                    std::move(cancel));
}

QCoro::Task<MembersResponse> OrvaneClient::listMembers(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<MembersResponse>(Endpoint::get(QStringLiteral("/members")),
                                                      std::move(cancel));
}

QCoro::Task<AppsResponse> OrvaneClient::getApps(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<AppsResponse>(Endpoint::get(QStringLiteral("/apps")), std::move(cancel));
}

QCoro::Task<AccountPreferencesResponse> OrvaneClient::getPreferences(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<AccountPreferencesResponse>(
        Endpoint::get(QStringLiteral("/account/preferences")), std::move(cancel));
}

QCoro::Task<AccountPreferencesResponse> OrvaneClient::updatePreferences(UpdateAccountPreferencesInput input,
                                                                        CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<AccountPreferencesResponse>(
        Endpoint::json(WriteKind::updatePreferences, HTTPMethod::patch,
                       QStringLiteral("/account/preferences"), input),
        std::move(cancel));
}

} // namespace orvane
