/*
 * Sends the waiting-item requests: list, count and resolve. Each coroutine builds an Endpoint,
 * passes it to sendAndDecode with the caller's cancellation token, and returns the decoded record
 * or a number taken from it.
 */
#include "api/core/OrvaneClient.h"

namespace orvane {

using namespace Qt::StringLiterals;

QCoro::Task<WaitingList> OrvaneClient::listWaiting(WaitingQuery query, CancellationToken cancel) {
    // Holds the client in the coroutine frame, so it outlives the suspension at co_await even if
    // the caller drops its last pointer. A shared_ptr must already own the client.
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/waiting"_s, query.queryItems());
    co_return co_await sendAndDecode<WaitingList>(std::move(endpoint), cancel);
}

QCoro::Task<qint64> OrvaneClient::waitingCount(CancellationToken cancel) {
    auto self = shared_from_this();
    QList<QueryItem> query;
    query.append(QueryItem{u"fresh"_s, u"1"_s});
    Endpoint endpoint = Endpoint::get(u"/waiting/count"_s, query);
    const auto answer = co_await sendAndDecode<WaitingCount>(std::move(endpoint), cancel);
    co_return qint64(answer.waiting);
}

QCoro::Task<WaitingResolveResult> OrvaneClient::resolveWaiting(QString id, WaitingResolution resolution,
                                                               CancellationToken cancel) {
    auto self = shared_from_this();
    // The resolution's kind decides which keys the body holds: a snooze sends kind and until.
    Endpoint endpoint = Endpoint::json(WriteKind::resolveWaiting, HTTPMethod::post,
                                       u"/waiting/"_s + pathComponent(id) + u"/resolve"_s, resolution);
    co_return co_await sendAndDecode<WaitingResolveResult>(std::move(endpoint), cancel);
}

} // namespace orvane
