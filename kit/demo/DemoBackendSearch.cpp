#include "kit/demo/DemoBackend.h"

#include <algorithm>

namespace orvane {

namespace {

bool containsQuery(const QString& field, const QString& query) {
    return field.toLower().contains(query);
}

bool containsQuery(const std::optional<QString>& field, const QString& query) {
    return field && containsQuery(*field, query);
}

SearchResult result(SearchEntityType type, const QString& id, const QString& title,
                    std::optional<QString> subtitle, const QDateTime& updatedAt) {
    return SearchResult{type, id, title, std::move(subtitle), updatedAt};
}

} // namespace

QCoro::Task<SearchResultsPage> DemoBackend::search(QString q, QList<SearchEntityType> types,
                                                   std::optional<QString>, OffsetPage page,
                                                   CancellationToken) {
    // A plain scan of every collection, newest first; the team key is not read.
    const QString query = q.toLower();
    QList<SearchResult> results;
    for (const IssueListItem& item : issues) {
        const Issue& issue = item.issue;
        if (containsQuery(issue.title, query) || containsQuery(issue.identifier, query) ||
            containsQuery(issue.descriptionMd, query))
            results.append(result(SearchEntityType::issue, issue.id, issue.identifier + u' ' + issue.title,
                                  issue.identifier, issue.updatedAt));
    }
    for (const Project& project : projects) {
        if (containsQuery(project.name, query) || containsQuery(project.summary, query))
            results.append(result(SearchEntityType::project, project.id, project.name, project.summary,
                                  project.updatedAt));
    }
    for (const Initiative& initiative : initiatives) {
        if (containsQuery(initiative.name, query))
            results.append(result(SearchEntityType::initiative, initiative.id, initiative.name, std::nullopt,
                                  initiative.updatedAt));
    }
    for (const Cycle& cycle : cycles) {
        const QString name = cycle.displayName();
        if (containsQuery(name, query))
            results.append(result(SearchEntityType::cycle, cycle.id, name, std::nullopt, cycle.updatedAt));
    }
    for (const Company& company : companies) {
        if (containsQuery(company.name, query))
            results.append(
                result(SearchEntityType::company, company.id, company.name, std::nullopt, company.updatedAt));
    }
    for (const Contact& contact : contacts) {
        if (containsQuery(contact.name, query))
            results.append(result(SearchEntityType::contact, contact.id, contact.name, contact.jobTitle,
                                  contact.updatedAt));
    }
    for (const Deal& deal : deals) {
        if (containsQuery(deal.name, query))
            results.append(result(SearchEntityType::deal, deal.id, deal.name, std::nullopt, deal.updatedAt));
    }
    for (const Note& note : notes) {
        if (containsQuery(note.title, query) || containsQuery(note.bodyMd, query))
            results.append(result(SearchEntityType::note, note.id, note.title, std::nullopt, note.updatedAt));
    }
    for (const CustomerInvoice& invoice : invoices) {
        if (containsQuery(invoice.title, query) || containsQuery(invoice.number, query))
            results.append(result(SearchEntityType::invoice, invoice.id, invoice.title, invoice.number,
                                  invoice.updatedAt));
    }
    if (!types.isEmpty()) {
        results.removeIf([&types](const SearchResult& found) { return !types.contains(found.entityType); });
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const SearchResult& a, const SearchResult& b) { return a.updatedAt > b.updatedAt; });

    const qint64 total = results.size();
    const qint64 offset = std::clamp<qint64>(page.offset, 0, total);
    const qint64 limit = std::clamp<qint64>(page.limit, 0, total - offset);
    SearchResultsPage answer;
    answer.results = results.mid(offset, limit);
    // offset + limit < total, written so that it cannot overflow.
    const qint64 askedOffset = std::max<qint64>(page.offset, 0);
    const qint64 askedLimit = std::max<qint64>(page.limit, 0);
    answer.hasMore = askedOffset < total && askedLimit < total - askedOffset;
    co_return answer;
}

} // namespace orvane
