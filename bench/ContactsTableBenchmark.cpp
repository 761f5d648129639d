// The contacts page with 10,000 contacts: rebuilding its rows when the saved view changes, and
// sorting the table by a column.
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/clients/ContactsTableView.h"
#include "design/page/PageTable.h"

using namespace orvane;

namespace {

constexpr int contactCount = 10'000;

QList<Company> benchCompanies() {
    QList<Company> companies;
    for (int i = 0; i < 400; ++i) {
        Company company;
        company.id = QStringLiteral("company-%1").arg(i);
        company.name = QStringLiteral("Company %1").arg(i);
        companies.append(company);
    }
    return companies;
}

QList<Contact> benchContacts() {
    const char* first[] = {"ada", "Bea", "Cyril", "dora", "Emil", "Fay", "gus", "Hana", "Ivo", "June"};
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'750'000'000, QTimeZone::utc());
    QList<Contact> contacts;
    contacts.reserve(contactCount);
    for (int i = 0; i < contactCount; ++i) {
        Contact contact;
        contact.id = QStringLiteral("contact-%1").arg(i);
        // Mixed case and numbers, in no particular order.
        contact.name = QStringLiteral("%1 Plot %2")
                           .arg(QString::fromLatin1(first[(i * 7) % 10]))
                           .arg((i * 7919) % 10'000);
        contact.companyId = QStringLiteral("company-%1").arg(i % 400);
        contact.emails = {QStringLiteral("person%1@example.com").arg(i)};
        contact.phones = {QStringLiteral("+1 360 555 %1").arg(i % 10'000, 4, 10, QLatin1Char('0'))};
        contact.jobTitle = QStringLiteral("Title %1").arg(i % 37);
        if (i % 5 != 0)
            contact.lastContactedAt = base.addSecs(-qint64(i) * 3600);
        contacts.append(contact);
    }
    return contacts;
}

// A new saved view: the store's contacts change and the page builds and shows its rows.
void BM_ContactsViewChange(benchmark::State& state) {
    bench::ensureApplication();
    const QList<Company> companies = benchCompanies();
    const QList<Contact> all = benchContacts();
    const QList<Contact> half = all.mid(0, contactCount / 2);
    ContactsTableView page(nullptr, nullptr, nullptr);
    page.resize(1280, 800);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        page.applyRows(ContactsTableView::makeRows(flip ? all : half, companies, false));
        benchmark::DoNotOptimize(page.table()->sorted().size());
    }
}
BENCHMARK(BM_ContactsViewChange)->Unit(benchmark::kMillisecond);

// A click on a column header: the 10,000 rows re-sorted by that column.
void BM_ContactsSort(benchmark::State& state) {
    bench::ensureApplication();
    ContactsTableView page(nullptr, nullptr, nullptr);
    page.resize(1280, 800);
    page.applyRows(ContactsTableView::makeRows(benchContacts(), benchCompanies(), false));
    const QString column = state.range(0) == 0 ? QStringLiteral("Name") : QStringLiteral("Last contact");
    for (auto _ : state) {
        page.table()->toggleSort(column);
        benchmark::DoNotOptimize(page.table()->sorted().size());
    }
}
BENCHMARK(BM_ContactsSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
