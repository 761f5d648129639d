#pragma once

#include <functional>
#include <optional>
#include <QDateTime>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>

#include "api/core/Cancellation.h"
#include "design/page/ViewLoadState.h"

namespace orvane {

class TokenLabel;

// A small spinner beside a label, centred in the space it is given.
class LoadingRow : public QWidget {
    Q_OBJECT
public:
    explicit LoadingRow(const QString& label, QWidget* parent = nullptr);
    QString label() const;

private:
    TokenLabel* label_;
};

// Loading row, error state or the content, by the load state: data already on screen stays
// while it refreshes and when a refresh fails.
class LoadStateView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, content };
    static Shown choose(const ViewLoadState& load);

    LoadStateView(const QString& loadingLabel, std::function<void()> retry, QWidget* content,
                  QWidget* parent = nullptr);
    void setLoad(const ViewLoadState& load);
    Shown shown() const { return shown_; }
    QWidget* currentView() const { return stack_->currentWidget(); }

private:
    QString loadingLabel_;
    std::function<void()> retry_;
    QStackedWidget* stack_;
    QWidget* content_;
    QWidget* errorView_ = nullptr;
    Shown shown_ = Shown::content;
    std::optional<ViewLoadState> last_;
};

// The last row of a paged list: "More…", or a spinner while the next page loads. Coming on
// screen (its first paint after it was shown) starts the page load; hiding cancels it. A page
// that failed shows why with a way to ask again, and is not asked for again by itself.
class LoadMoreRow : public QWidget {
    Q_OBJECT
public:
    explicit LoadMoreRow(std::function<void(CancellationToken)> loadMore, QWidget* parent = nullptr);
    void setLoading(bool loading);
    bool isLoading() const { return loading_; }
    // The message of the page that failed; none: the failure is over (a retry, a new list).
    void setFailure(const std::optional<QString>& message);
    bool hasFailed() const { return failed_; }
    // The failure's "Try again" button.
    QPushButton* retryButton() const { return retry_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<void(CancellationToken)> loadMore_;
    std::optional<CancellationSource> running_;
    bool loading_ = false;
    bool failed_ = false;
    QStackedWidget* stack_;
    TokenLabel* failure_;
    QPushButton* retry_;
};

// The reading column of detail pages: at most 800 points wide, centred, scrolling.
class ReadingColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit ReadingColumn(QList<QWidget*> content, QWidget* parent = nullptr);
};

// One line of metadata: the non-empty parts joined with " · ".
class MetaLine : public QWidget {
    Q_OBJECT
public:
    explicit MetaLine(const QStringList& parts, QWidget* parent = nullptr);
    QString text() const;

private:
    TokenLabel* label_;
};

} // namespace orvane
