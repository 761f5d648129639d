/*
 * Fetches issue pages one after another, moving the cursor to the last issue of each page and
 * dropping identifiers already seen.
 */
#include "kit/workspace/PageWalker.h"

#include <QSet>

namespace orvane::PageWalker {

QCoro::Task<QList<IssueListItem>> collectIssues(std::shared_ptr<IssuesAPI> issues, IssueListQuery query,
                                                qint64 pageSize, qint64 pageLimit, CancellationToken cancel) {
    query.limit = pageSize;
    query.offset.reset();
    query.before.reset();

    QList<IssueListItem> collected;
    QSet<QString> seen;
    for (qint64 request = 0; request < pageLimit; ++request) {
        cancel.throwIfCancelled();
        const QList<IssueListItem> page = co_await issues->listIssues(query, cancel);
        for (const IssueListItem& item : page) {
            if (!seen.contains(item.issue.id)) {
                seen.insert(item.issue.id);
                collected.append(item);
            }
        }
        // The empty check is needed because `last()` below must have an element: with a page size
        // of 0, an empty page is not shorter than asked.
        if (page.isEmpty() || page.size() < pageSize)
            break;
        query.before = IssueListQuery::KeysetCursor::after(page.last());
    }
    co_return collected;
}

} // namespace orvane::PageWalker
