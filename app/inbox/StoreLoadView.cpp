/*
 * Switches a stack between a loading row, an error view and the caller's content, as choose
 * decides from a status. The loading row and content stay in the stack throughout, while the error
 * view is made anew for each failed status.
 */
#include "app/inbox/StoreLoadView.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "design/page/LoadStateView.h"
#include "design/views/StateViews.h"

namespace orvane {

StoreLoadView::StoreLoadView(const QString& loadingLabel, std::function<void()> retry, QWidget* content,
                             QWidget* parent)
    : QWidget(parent)
    , loadingLabel_(loadingLabel)
    , retry_(std::move(retry))
    , content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    stack_ = new QStackedWidget(this);
    loading_ = new LoadingRow(loadingLabel_, stack_);
    stack_->addWidget(loading_);
    stack_->addWidget(content_);
    stack_->setCurrentWidget(content_);
    layout->addWidget(stack_);
}

StoreLoadView::Shown StoreLoadView::choose(const Status& status) {
    // Tested before the failure, so a retry with nothing on screen shows the loading row even if
    // the last error is still set.
    if (status.isRefreshing && !status.hasData)
        return Shown::loading;
    if (status.failed && !status.hasData)
        return Shown::error;
    return Shown::content;
}

void StoreLoadView::setStatus(const Status& status) {
    shown_ = choose(status);
    switch (shown_) {
    case Shown::loading:
        stack_->setCurrentWidget(loading_);
        break;
    case Shown::error: {
        // The message and request id are given at construction, so an earlier error view is
        // replaced, not updated.
        if (error_) {
            stack_->removeWidget(error_);
            error_->deleteLater();
        }
        // The handler holds its own copy of the callback and needs nothing from this view.
        const std::function<void()> retry = retry_;
        error_ = new ErrorStateView(status.errorMessage, status.requestId, [retry] {
            if (retry)
                retry();
        });
        stack_->addWidget(error_);
        stack_->setCurrentWidget(error_);
        break;
    }
    case Shown::content:
        stack_->setCurrentWidget(content_);
        break;
    }
}

QWidget* makeLoadingRow(const QString& label, QWidget* parent) {
    return new LoadingRow(label, parent);
}

} // namespace orvane
