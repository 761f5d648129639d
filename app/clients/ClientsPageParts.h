#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <QCollator>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>
#include <QWidget>

#include "api/core/Cancellation.h"
#include "kit/app/WebHandoff.h"
#include "kit/stores/ClientViews.h"

class QPainter;

namespace orvane {

class AppModel;
class ClientsStore;
class LoadMoreRow;
class PageTable;

// Pieces shared by the client pages: link opening, the shared section load, the "Import CSV"
// button, the archived banner and the helpers of their table cells.
namespace ClientsPage {

// The schemes a record's links may open with.
const QStringList& externalLinkSchemes();

// Opens `url` in the person's default application when its scheme is one of `allowedSchemes`;
// otherwise does nothing. Returns whether it was handed on.
bool openExternalLink(AppModel* app, const QUrl& url, const QStringList& allowedSchemes);
// Opens a page of the service's web application in the browser, only when its address is on
// the current server. Returns whether it was handed on.
bool openServerPage(AppModel* app, const WebHandoff::WebPage& page);

// "mailto:" before the address, when that forms a link.
std::optional<QUrl> mailtoURL(const QString& address);
// "tel:" before the number with its white space removed, when that forms a link.
std::optional<QUrl> telURL(const QString& phone);

// The clients section load: cached lists first, then the service; joins one already running.
QCoro::Task<void> loadSection(QPointer<ClientsStore> store, CancellationToken cancel = {});
QCoro::Task<void> refresh(QPointer<ClientsStore> store);
// Shows "Load more" under `table` while the store has more of `list` to load. Returns whether
// the footer came or went.
bool syncLoadMore(PageTable* table, QPointer<LoadMoreRow>& footer, QPointer<ClientsStore> store,
                  ClientList list);
// Loads the client lists once for a record page that was opened before any list page.
QCoro::Task<void> ensureClientListsLoaded(QPointer<ClientsStore> store);

// The time of the last contact, or none for never.
std::optional<QDateTime> lastContact(const std::optional<QDateTime>& contacted,
                                     const std::optional<QDateTime>& heard);
// "—" for never, else the short relative time against `now`, its dates in `zone`.
QString lastContactText(const std::optional<QDateTime>& date, const QDateTime& now,
                        const QTimeZone& zone = QTimeZone::systemTimeZone());

// The order a person expects of names: case-insensitive, digits by value, locale-aware; equal
// names keep their order. Each name's key is made once.
template <class Row>
void sortByName(QList<Row>& rows) {
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.append({collator.sortKey(rows[i].name), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    for (const auto& key : keys)
        sorted.append(std::move(rows[key.second]));
    rows = std::move(sorted);
}

// "1 contact", "0 contacts".
QString countText(qsizetype count, const QString& singular, const QString& plural);

} // namespace ClientsPage

// The "Import CSV" head button: opens the service's import page in the browser.
class ImportCSVButton : public QPushButton {
    Q_OBJECT
public:
    explicit ImportCSVButton(AppModel* app, QWidget* parent = nullptr);
    // The page to open; none when it does not belong to the current server.
    std::optional<QUrl> importURL() const;

private:
    QPointer<AppModel> app_;
};

// The notice over an archived record's page, with "Restore".
class ArchivedBanner : public QWidget {
    Q_OBJECT
public:
    ArchivedBanner(const QString& noun, std::function<void()> restore, QWidget* parent = nullptr);
    static QString text(const QString& noun);
    QPushButton* restoreButton() const { return restore_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* restore_;
};

} // namespace orvane
