#include "api/core/OrvaneClient.h"

namespace orvane {

QCoro::Task<SessionResponse> OrvaneClient::getSession(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<SessionResponse>(Endpoint::get(QStringLiteral("/session")),
                                                      std::move(cancel));
}

QCoro::Task<WorkspacesResponse> OrvaneClient::listWorkspaces(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<WorkspacesResponse>(Endpoint::get(QStringLiteral("/workspaces")),
                                                         std::move(cancel));
}

QCoro::Task<AccountWorkspacesResponse> OrvaneClient::listAccountWorkspaces(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<AccountWorkspacesResponse>(
        Endpoint::get(QStringLiteral("/account/workspaces")), std::move(cancel));
}

QCoro::Task<void> OrvaneClient::signOut(CancellationToken cancel) {
    auto self = shared_from_this();
    // The sign-out scope fixes the address; a short timeout keeps an unreachable server from
    // holding up the person, who is signed out locally either way.
    Endpoint endpoint = Endpoint::emptyObject(WriteKind::signOut, HTTPMethod::post, QString());
    endpoint.scope = Endpoint::Scope::signOut;
    endpoint.timeout = 5.0;
    co_await sendDiscardingBody(std::move(endpoint), std::move(cancel));
}

} // namespace orvane
