/*
 * Answers a text search over the demo's in-memory collections with one page of mixed results.
 * `search` puts copies of the lists into a shared state, a worker matches, filters and sorts
 * there, and the coroutine then resumes to cut out the page asked for. The scan writes `results`
 * and the coroutine reads it only after the await, so the two need no lock. A write that lands
 * while the scan runs does not show in its answer.
 */
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoRecordRules.h"

#include "api/core/WorkerPool.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace orvane {

namespace {

// `query` is lower-cased.
bool containsQuery(const QString& field, const QString& query) {
    return DemoRules::matches(field, query);
}

// An absent field does not match, whatever the query is. The dereferenced value is a plain
// QString, so the inner call picks the overload above and does not recurse.
bool containsQuery(const std::optional<QString>& field, const QString& query) {
    return field && containsQuery(*field, query);
}

// The subtitle is taken by value and moved on, so a caller can pass a string, an optional field or
// `std::nullopt` alike.
SearchResult result(SearchEntityType type, const QString& id, const QString& title,
                    std::optional<QString> subtitle, const QDateTime& updatedAt) {
    return SearchResult{type, id, title, std::move(subtitle), updatedAt};
}

} // namespace

QCoro::Task<SearchResultsPage> DemoBackend::search(QString q, QList<SearchEntityType> types,
                                                   std::optional<QString>, OffsetPage page,
                                                   CancellationToken) {
    // A plain scan of every collection, newest first; the team key is not read. It runs on a
    // worker, over copies of the collections (which share their items rather than copy them):
    // with tens of thousands of issues it held the main thread for 50 to 160 ms a search.
    // The scan's own state: the worker may still hold it after a search given up.
    struct Held {
        QString query;
        QList<SearchEntityType> types;
        QList<IssueListItem> issues;
        QList<Project> projects;
        QList<Initiative> initiatives;
        QList<Cycle> cycles;
        QList<Company> companies;
        QList<Contact> contacts;
        QList<Deal> deals;
        QList<Note> notes;
        QList<CustomerInvoice> invoices;
        QList<SearchResult> results;
    };
    // The query is lower-cased once here, as `containsQuery` expects. The values follow the field
    // order of `Held`, so a new collection has to take the same place in both lists; the last
    // value, `results`, starts empty.
    const auto state = std::make_shared<Held>(Held{q.toLower(),
                                                   types,
                                                   issues,
                                                   projects,
                                                   initiatives,
                                                   cycles,
                                                   companies,
                                                   contacts,
                                                   deals,
                                                   notes,
                                                   invoices,
                                                   {}});
    // `std::function` needs a callable that can be copied. Capturing the shared pointer meets
    // that, and every copy still works on the same state.
    const std::function<void()> scan = [state] {
        const Held& held = *state;
        const QString& query = held.query;
        QList<SearchResult>& results = state->results;
        for (const IssueListItem& item : held.issues) {
            const Issue& issue = item.issue;
            if (containsQuery(issue.title, query) || containsQuery(issue.identifier, query) ||
                containsQuery(issue.descriptionMd, query))
                results.append(result(SearchEntityType::issue, issue.id,
                                      issue.identifier + u' ' + issue.title, issue.identifier,
                                      issue.updatedAt));
        }
        for (const Project& project : held.projects) {
            if (containsQuery(project.name, query) || containsQuery(project.summary, query))
                results.append(result(SearchEntityType::project, project.id, project.name, project.summary,
                                      project.updatedAt));
        }
        for (const Initiative& initiative : held.initiatives) {
            if (containsQuery(initiative.name, query))
                results.append(result(SearchEntityType::initiative, initiative.id, initiative.name,
                                      std::nullopt, initiative.updatedAt));
        }
        for (const Cycle& cycle : held.cycles) {
            // Held in a local because the same text is both matched and shown as the title.
            const QString name = cycle.displayName();
            if (containsQuery(name, query))
                results.append(
                    result(SearchEntityType::cycle, cycle.id, name, std::nullopt, cycle.updatedAt));
        }
        for (const Company& company : held.companies) {
            if (containsQuery(company.name, query))
                results.append(result(SearchEntityType::company, company.id, company.name, std::nullopt,
                                      company.updatedAt));
        }
        for (const Contact& contact : held.contacts) {
            // The job title is shown as the subtitle but is not matched.
            if (containsQuery(contact.name, query))
                results.append(result(SearchEntityType::contact, contact.id, contact.name, contact.jobTitle,
                                      contact.updatedAt));
        }
        for (const Deal& deal : held.deals) {
            if (containsQuery(deal.name, query))
                results.append(
                    result(SearchEntityType::deal, deal.id, deal.name, std::nullopt, deal.updatedAt));
        }
        for (const Note& note : held.notes) {
            if (containsQuery(note.title, query) || containsQuery(note.bodyMd, query))
                results.append(
                    result(SearchEntityType::note, note.id, note.title, std::nullopt, note.updatedAt));
        }
        for (const CustomerInvoice& invoice : held.invoices) {
            if (containsQuery(invoice.title, query) || containsQuery(invoice.number, query))
                results.append(result(SearchEntityType::invoice, invoice.id, invoice.title, invoice.number,
                                      invoice.updatedAt));
        }
        // An empty type list means no filter. Filtering after the scan spares each loop above a
        // type check of its own.
        if (!held.types.isEmpty()) {
            results.removeIf(
                [&held](const SearchResult& found) { return !held.types.contains(found.entityType); });
        }
        // The sort is stable, so results with equal times keep the order they were appended in: an
        // issue comes before a project updated at the same moment.
        std::stable_sort(results.begin(), results.end(), [](const SearchResult& a, const SearchResult& b) {
            return a.updatedAt > b.updatedAt;
        });
    };
    co_await WorkerPool::run(scan);
    const QList<SearchResult>& results = state->results;

    const qint64 total = results.size();
    // With 25 results, offset 20 and limit 10 keep the offset and cut the limit to 5. An offset of
    // 40 becomes 25 with a limit of 0, which gives an empty page. Negative values become 0; a
    // negative length would make `mid` return everything up to the end.
    const qint64 offset = std::clamp<qint64>(page.offset, 0, total);
    const qint64 limit = std::clamp<qint64>(page.limit, 0, total - offset);
    SearchResultsPage answer;
    answer.results = results.mid(offset, limit);
    // offset + limit < total, written so that it cannot overflow.
    const qint64 askedOffset = std::max<qint64>(page.offset, 0);
    const qint64 askedLimit = std::max<qint64>(page.limit, 0);
    // With 25 results and limit 10, offset 0 gives 10 < 25, so there is more; offset 20 gives 10 <
    // 5, so there is not. A limit of 0 before the end returns an empty page and still reports
    // more.
    answer.hasMore = askedOffset < total && askedLimit < total - askedOffset;
    co_return answer;
}

} // namespace orvane
