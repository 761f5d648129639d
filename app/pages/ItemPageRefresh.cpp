// The store work behind a page refresh, apart from the page: the stores' load state and the
// design system's view of it share a name.
#include "app/pages/ItemPageView.h"

#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
// The stores hold the two above by QPointer.
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InboxStore.h"
#include "kit/stores/InvoiceStore.h"

namespace orvane {

QCoro::Task<void> ItemPageView::refreshStores(ContentSelection item,
                                              std::shared_ptr<WorkspaceStores> stores) {
    using K = ContentSelection::Kind;
    switch (item.kind) {
    case K::issue:
    case K::cycle:
    case K::note:
        break;
    case K::triage:
    case K::notification:
        co_await stores->inbox()->refresh();
        break;
    case K::action:
        co_await stores->actions()->refresh();
        break;
    case K::project:
    case K::initiative:
        // Their stores keep no detail of their own yet.
        break;
    case K::contact:
        co_await stores->clients()->contactDetail(item.id);
        co_await stores->clients()->refresh();
        break;
    case K::company:
        co_await stores->clients()->companyDetail(item.id);
        co_await stores->clients()->refresh();
        break;
    case K::deal:
        co_await stores->clients()->dealDetail(item.id);
        co_await stores->clients()->refresh();
        break;
    case K::invoice:
        co_await stores->invoices()->detail(item.id);
        break;
    }
}

} // namespace orvane
