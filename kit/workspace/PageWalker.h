#pragma once

// Reads several pages of the issue listing as one list, following the keyset cursor.

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/issues/IssueRecords.h"
#include "api/issues/IssuesAPI.h"

#include <memory>
#include <qcoro/qcorotask.h>
#include <QList>

namespace orvane::PageWalker {

// At most `pageLimit` requests of `pageSize` issues each; a short page ends the walk. An
// issue met again (it changed between two requests) is kept where it first came. The
// query's own limit, offset and cursor are replaced. A failed request or a cancellation ends
// the walk with its error and no issues. A page limit of zero or less sends nothing.
QCoro::Task<QList<IssueListItem>> collectIssues(std::shared_ptr<IssuesAPI> issues, IssueListQuery query,
                                                qint64 pageSize, qint64 pageLimit,
                                                CancellationToken cancel = {});

} // namespace orvane::PageWalker
