/*
 * Gathers what the client pages share: opening links, the table's "load more" footer, loads of the
 * store, short texts, the import button and the archived banner. Links opened here go through
 * openExternalLink(), so the scheme is tested before handOn() passes the address to the app's own
 * opener or the system. Addresses of server pages must also match the current server environment.
 * The store helpers hold the store as a QPointer and do nothing once it is gone.
 */
#include "app/clients/ClientsPageParts.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include "app/shell/AppModel.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageTable.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/RelativeDate.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace orvane {

namespace ClientsPage {

const QStringList& externalLinkSchemes() {
    static const QStringList schemes{u"http"_s, u"https"_s, u"mailto"_s};
    return schemes;
}

namespace {

void handOn(AppModel* app, const QUrl& url) {
    if (app && app->openExternalURL)
        app->openExternalURL(url);
    else
        ExternalLink::open(url, QApplication::activeWindow());
}

} // namespace

// True means the address was handed on, not that anything opened. The scheme is lower-cased before
// the comparison, so `allowedSchemes` must hold lower-case names. An address without a scheme,
// such as "example.com/a", is refused.
bool openExternalLink(AppModel* app, const QUrl& url, const QStringList& allowedSchemes) {
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || !allowedSchemes.contains(scheme))
        return false;
    handOn(app, url);
    return true;
}

bool openServerPage(AppModel* app, const WebHandoff::WebPage& page) {
    if (!app || !app->services())
        return false;
    const ServerEnvironment& environment = app->services()->environment();
    const QUrl url = WebHandoff::url(page, environment);
    if (!url.isValid() || !linkMatchesServer(url, environment))
        return false;
    return openExternalLink(app, url, {u"http"_s, u"https"_s});
}

std::optional<QUrl> mailtoURL(const QString& address) {
    if (address.isEmpty())
        return std::nullopt;
    // Strict parsing rejects a malformed address, which the default tolerant mode would try to
    // correct.
    const QUrl url(u"mailto:"_s + address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// Only whitespace is removed: "020 7946 0000" becomes "tel:02079460000", while dashes and brackets
// stay. Text of nothing but spaces gives none. "tel" is not among externalLinkSchemes(), so
// opening the result takes a list that names it.
std::optional<QUrl> telURL(const QString& phone) {
    QString digits = phone;
    digits.remove(QRegularExpression(u"\\s"_s));
    if (digits.isEmpty())
        return std::nullopt;
    const QUrl url(u"tel:"_s + digits, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// Returns whether the footer changed. `footer` itself records whether a row is up, so a table must
// be given the same pointer on every call; when it already agrees with hasMore() nothing is
// touched.
bool syncLoadMore(PageTable* table, QPointer<LoadMoreRow>& footer, QPointer<ClientsStore> store,
                  ClientList list) {
    const bool more = store && store->hasMore(list);
    if (more == bool(footer))
        return false;
    QPointer<LoadMoreRow> old = footer;
    footer = more ? new LoadMoreRow([store, list](CancellationToken) {
        if (store)
            store->loadMore(list);
    })
                  : nullptr;
    // The table gets its new footer, or none, before the old row is released, and deleteLater lets
    // a row that is still handling an event finish.
    table->setFooterView(footer);
    if (old)
        old->deleteLater();
    return true;
}

QCoro::Task<void> loadSection(QPointer<ClientsStore> store, CancellationToken cancel) {
    if (!store)
        co_return;
    ClientsStore* owner = store.data();
    // A named local, not a temporary, so the captured store lives in this coroutine's frame until
    // the await below ends.
    auto operation = [store](CancellationToken) -> QCoro::Task<void> {
        if (store)
            co_await store->restoreAndRefresh();
    };
    co_await coalesceSectionLoad(owner, operation, cancel);
}

QCoro::Task<void> refresh(QPointer<ClientsStore> store) {
    if (store)
        co_await store->refresh();
}

QCoro::Task<void> ensureClientListsLoaded(QPointer<ClientsStore> store) {
    // Stages stand for all the lists: once one is held, nothing is read. A workspace whose stages
    // come back empty is therefore loaded again on the next call.
    if (!store || !store->stages().isEmpty() || store->load().isRefreshing)
        co_return;
    co_await loadSection(store);
}

std::optional<QDateTime> lastContact(const std::optional<QDateTime>& contacted,
                                     const std::optional<QDateTime>& heard) {
    // `contacted` wins even when `heard` is later: contacted a week ago and heard from yesterday
    // gives a week ago.
    return contacted ? contacted : heard;
}

QString lastContactText(const std::optional<QDateTime>& date, const QDateTime& now, const QTimeZone& zone) {
    return date ? RelativeDate::shortText(*date, now, QLocale(), zone) : u"\u2014"_s;
}

QString countText(qsizetype count, const QString& singular, const QString& plural) {
    // Zero takes the plural, as in "0 contacts", and large numbers get no group separators: "1200
    // contacts".
    return QString::number(count) + u' ' + (count == 1 ? singular : plural);
}

} // namespace ClientsPage

ImportCSVButton::ImportCSVButton(AppModel* app, QWidget* parent)
    : QPushButton(OrvaneSymbols::icon(u"square.and.arrow.down"_s, OrvaneColor::textBody(), 14),
                  u"Import CSV"_s, parent)
    , app_(app) {
    connect(this, &QPushButton::clicked, this, [this] {
        // The address is worked out at each click, so the services may become available after the
        // button is built; without a usable address the click does nothing.
        if (const auto url = importURL())
            ClientsPage::openExternalLink(app_, *url, {u"http"_s, u"https"_s});
    });
}

std::optional<QUrl> ImportCSVButton::importURL() const {
    if (!app_ || !app_->services())
        return std::nullopt;
    const ServerEnvironment& environment = app_->services()->environment();
    const QUrl url = WebHandoff::url(WebHandoff::WebPage::crmImport(), environment);
    if (!url.isValid() || !linkMatchesServer(url, environment))
        return std::nullopt;
    return url;
}

ArchivedBanner::ArchivedBanner(const QString& noun, std::function<void()> restore, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"ArchivedBanner"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(OrvaneSymbols::icon(u"archivebox"_s, OrvaneColor::textSecondary(), 14).pixmap(14, 14));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* label = new TokenLabel(
        text(noun), OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); }, this);
    label->setWordWrap(true);
    row->addWidget(label, 1, Qt::AlignVCenter);
    restore_ = new QPushButton(u"Restore"_s, this);
    restore_->setFont(OrvaneFont::subheadline());
    // The click only calls `restore`; the banner stays up until its owner removes it.
    connect(restore_, &QPushButton::clicked, this, [restore = std::move(restore)] {
        if (restore)
            restore();
    });
    row->addWidget(restore_, 0, Qt::AlignVCenter);
}

QString ArchivedBanner::text(const QString& noun) {
    return u"This "_s + noun + u" is archived. It stays out of lists and pickers until restored."_s;
}

void ArchivedBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    // The colour is asked for on each paint, so a changed one shows at the next repaint.
    painter.fillPath(path, OrvaneColor::groupedBackground());
}

} // namespace orvane
