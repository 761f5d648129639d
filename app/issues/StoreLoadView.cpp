/*
 * Wraps a LoadStateView as a plain QWidget: make() builds it, setLoad() translates Fields into its
 * LoadState, and shown() translates its current state back.
 */
#include "app/issues/StoreLoadView.h"

#include "design/page/LoadStateView.h"

namespace orvane::StoreLoadView {

QWidget* make(const QString& loadingLabel, std::function<void()> retry, QWidget* content, QWidget* parent) {
    return new LoadStateView(loadingLabel, std::move(retry), content, parent);
}

void setLoad(QWidget* view, const Fields& fields) {
    // A null pointer or any other kind of widget fails the cast and is left untouched.
    auto* loadView = qobject_cast<LoadStateView*>(view);
    if (!loadView) {
        return;
    }
    LoadState load;
    load.isRefreshing = fields.isRefreshing;
    load.hasData = fields.hasData;
    // The message and request id count only with hasError set; otherwise the load carries no
    // error.
    if (fields.hasError) {
        load.error = LoadStateError{QString(), fields.errorMessage, fields.errorRequestId};
    }
    loadView->setLoad(load);
}

Shown shown(const QWidget* view) {
    const auto* loadView = qobject_cast<const LoadStateView*>(view);
    if (!loadView) {
        // A widget that is not a LoadStateView counts as showing content.
        return Shown::content;
    }
    switch (loadView->shown()) {
    case LoadStateView::Shown::loading:
        return Shown::loading;
    case LoadStateView::Shown::error:
        return Shown::error;
    case LoadStateView::Shown::content:
        break;
    }
    return Shown::content;
}

} // namespace orvane::StoreLoadView
