/*
 * Runs a record page as a small state machine: store signals and the detail read both end in
 * render(), which picks one of four views and swaps it for the one shown before. start() reaches
 * pure virtual functions, so it must run after the subclass is built and not from this class's
 * constructor. The coroutines hold the page as a QPointer and test it before touching it after a
 * co_await, since it can be deleted while a read is in flight. A failed read is shown in the page,
 * a failed archive write through the app model.
 */
#include "app/clients/ClientRecordPage.h"

#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>

#include "app/clients/ClientDetailParts.h"
#include "app/clients/ClientsPageParts.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/FormSheetChrome.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/SheetOverlay.h"
#include "design/tokens/OrvaneColor.h"
#include "design/views/StateViews.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

// m_clients is taken from the member m_stores, because the parameter has been moved from by then;
// this relies on m_stores being declared first.
ClientRecordPage::ClientRecordPage(QString id, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                   MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_id(std::move(id))
    , m_stores(std::move(stores))
    , m_app(app)
    , m_router(router)
    , m_clients(m_stores ? m_stores->clients() : nullptr) {
    fillWithToken(this, [] { return OrvaneColor::background(); });
    m_layout = columnLayout(this, QMargins(), 0);
}

void ClientRecordPage::start() {
    if (m_clients) {
        for (auto signal :
             {&ClientsStore::contactsChanged, &ClientsStore::companiesChanged, &ClientsStore::dealsChanged,
              &ClientsStore::stagesChanged, &ClientsStore::notesChanged, &ClientsStore::contactDetailsChanged,
              &ClientsStore::companyDetailsChanged, &ClientsStore::dealDetailsChanged,
              &ClientsStore::companyActivityChanged})
            connect(m_clients, signal, this, &ClientRecordPage::scheduleRender);
    }
    // Draws before the read begins, so a record the store already holds appears at once.
    render();
    load(this);
}

QCoro::Task<void> ClientRecordPage::load(QPointer<ClientRecordPage> self) {
    if (!self)
        co_return;
    self->m_loaded = false;
    co_await self->fetchDetail();
    if (!self)
        co_return;
    // No store signal announces m_loaded, so the page is rendered directly; otherwise a read that
    // changed nothing in the store would leave the loading row up.
    self->m_loaded = true;
    self->render();
    co_await self->afterLoad();
    if (self)
        co_await ClientsPage::ensureClientListsLoaded(self->m_clients);
}

void ClientRecordPage::scheduleRender() {
    if (m_renderScheduled)
        return;
    // Store signals that arrive in one burst lead to a single render once control is back in the
    // event loop. The flag is cleared before render(), so a change signalled during it schedules
    // another.
    m_renderScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_renderScheduled = false;
        render();
    });
}

void ClientRecordPage::render() {
    QWidget* next = nullptr;
    // A held record wins over a failure, so a failed re-read does not take the content away. The
    // failure counts only once m_loaded is set, which keeps an old error hidden while a retry
    // runs.
    if (hasRecord()) {
        m_shown = Shown::content;
        next = buildContent();
    } else if (const auto failure = m_loaded && m_clients ? m_clients->detailFailure(m_id) : std::nullopt) {
        // Only the service's "not found" means the record is gone; anything else can be retried.
        m_shown = Shown::failed;
        QPointer<ClientRecordPage> self(this);
        next = new ErrorStateView(failure->message(), failure->requestId(), [self] {
            if (self)
                self->retryLoad();
        });
    } else if (m_loaded) {
        m_shown = Shown::notFound;
        next = buildNotFound();
    } else {
        m_shown = Shown::loading;
        next = new LoadingRow(u"Loading…"_s);
    }
    // The old view may hold the "Try again" button whose click led here, so it is hidden now and
    // deleted later, not in the middle of its own signal.
    if (m_current) {
        m_layout->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = next;
    m_layout->addWidget(next, 1);
}

void ClientRecordPage::retryLoad() {
    // load() renders only after its read, so the loading row has to be drawn here first.
    m_loaded = false;
    render();
    load(this);
}

bool ClientRecordPage::detailFailed() const {
    return m_loaded && m_clients && m_clients->detailFailure(m_id);
}

QWidget* ClientRecordPage::detailFailureRows() {
    const std::optional<PresentableError> failure = m_clients ? m_clients->detailFailure(m_id) : std::nullopt;
    auto* rows = new QWidget;
    rows->setObjectName(u"DetailFailureRows"_s);
    QPointer<ClientRecordPage> self(this);
    columnLayout(rows, QMargins(28, 8, 28, 8), 0)
        ->addWidget(new ErrorStateView(failure ? failure->message() : QString(),
                                       failure ? failure->requestId() : std::nullopt, [self] {
                                           if (self)
                                               self->retryLoad();
                                       }));
    return rows;
}

void ClientRecordPage::archive(bool archived) {
    runArchive(this, archived);
}

QCoro::Task<void> ClientRecordPage::runArchive(QPointer<ClientRecordPage> self, bool archived) {
    if (!self)
        co_return;
    // Taken before the await, so a failed write is still reported when the page has closed
    // meanwhile.
    QPointer<AppModel> app = self->m_app;
    try {
        co_await self->writeArchived(archived);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

QWidget* ClientRecordPage::archivedBanner(const QString& word) {
    return new ArchivedBanner(word, [this] { archive(false); });
}

QWidget* ClientRecordPage::archiveControls(const QString& word, bool archived) {
    return new ArchiveRestoreControls(
        word, archived, false, [this] { archive(true); }, [this] { archive(false); });
}

void ClientRecordPage::openSheet(QDialog* sheet) {
    m_sheet = sheet;
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    SheetOverlay::present(m_sheet, this);
    trackSheet();
}

void ClientRecordPage::trackSheet() {
    // The sheet counts as open until it is finished; its deletion waits for the event loop.
    if (QDialog* sheet = m_sheet) {
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            // Another sheet may have replaced this one before it finished; only the sheet still in
            // m_sheet clears it.
            if (m_sheet == sheet)
                m_sheet = nullptr;
        });
    }
}

void ClientRecordPage::reloadDetail() {
    // The page is a parameter, not a capture: the coroutine frame keeps parameters, while captures
    // would die with the temporary lambda. m_loaded stays as it is, so the page does not fall back
    // to loading.
    [](QPointer<ClientRecordPage> self) -> QCoro::Task<void> {
        if (self)
            co_await self->fetchDetail();
    }(this);
}

std::function<void()> ClientRecordPage::detailReloader() {
    QPointer<ClientRecordPage> self(this);
    return [self] {
        if (self)
            self->reloadDetail();
    };
}

QString ClientRecordPage::pipelineWord() const {
    return pipelineNounOf(m_stores).title().toLower();
}

QString ClientRecordPage::pipelinePlural() const {
    return pipelineNounOf(m_stores).pluralTitle();
}

} // namespace orvane
