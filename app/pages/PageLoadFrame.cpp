/*
 * Switches a stack between a loading row, an error page and the caller's content according to the
 * last status given. `setStatus` drops repeats, lets `choose` pick the view, and builds an error
 * page only when one is needed.
 */
#include "app/pages/PageLoadFrame.h"

#include <QStackedWidget>
#include <QVBoxLayout>

// Only the loading row is taken from here; the load state type of this header stays unused.
#include "design/page/LoadStateView.h"
#include "design/views/StateViews.h"

namespace orvane {

PageLoadFrame::PageLoadFrame(const QString& loadingLabel, std::function<void()> retry, QWidget* content,
                             QWidget* parent)
    : QWidget(parent)
    , m_retry(std::move(retry))
    , m_stack(new QStackedWidget(this))
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->addWidget(new LoadingRow(loadingLabel));
    m_stack->addWidget(m_content);
    // A stack shows the first widget added to it, here the loading row, so content is selected
    // explicitly to match the initial `m_shown`.
    m_stack->setCurrentWidget(m_content);
}

PageLoadFrame::Shown PageLoadFrame::choose(const Status& status) {
    // Loading is tested before the error, so a retry that still carries the old error shows the
    // loading row. With data present neither test passes, and an idle status with no data and no
    // error also shows content.
    if (status.isRefreshing && !status.hasData)
        return Shown::loading;
    if (status.error && !status.hasData)
        return Shown::error;
    return Shown::content;
}

void PageLoadFrame::setStatus(const Status& status) {
    // `m_status` starts empty, so the first status is applied even if it equals a default one.
    if (m_status == status)
        return;
    m_status = status;
    m_shown = choose(status);
    switch (m_shown) {
    case Shown::loading:
        // The loading row was added first and is never removed, so its index stays 0 as error
        // pages come and go.
        m_stack->setCurrentIndex(0);
        break;
    case Shown::error: {
        if (m_error) {
            m_stack->removeWidget(m_error);
            m_error->deleteLater();
        }
        // The error's title is not shown: the message says what happened.
        m_error = new QWidget;
        auto* padded = new QVBoxLayout(m_error);
        padded->setContentsMargins(20, 20, 20, 20);
        padded->addWidget(new ErrorStateView(status.error->message, status.error->requestId, m_retry));
        padded->addStretch(1);
        m_stack->addWidget(m_error);
        m_stack->setCurrentWidget(m_error);
        break;
    }
    case Shown::content:
        m_stack->setCurrentWidget(m_content);
        break;
    }
}

} // namespace orvane
