/*
 * Shows how far the loading of a page or list has come, and lays out detail pages. LoadStateView
 * switches a stack between a loading row, an error view and the content when setLoad() receives a
 * state that differs from the last. LoadMoreRow asks for the next page itself: its first paint
 * creates a cancellation source and queues the load, hiding cancels it, and the owner reports back
 * through setLoading() and setFailure(). The source doubles as the mark that a load was already
 * asked for, so it stays set after the callback returns.
 */
#include "design/page/LoadStateView.h"
#include "design/page/Spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "design/helpers/PageHelpers.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The small indeterminate spinner.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent = nullptr)
        : QWidget(parent) {
        setFixedSize(16, 16);
        timer_.setInterval(80);
        connect(&timer_, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % 12;
            update();
        });
    }

protected:
    // Running the timer only while shown keeps hidden spinners, such as those on a stack's other
    // pages, from waking the program every 80 ms.
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < 12; ++i) {
            QColor color = OrvaneColor::textSecondary();
            // The strokes fade from 1.0 to 0.15 behind the leading one. At step_ 3, stroke 2 gives
            // (2 - 3 + 12) % 12 = 11 and alpha 1.0, while stroke 3 gives 0 and alpha 0.15. Adding
            // 12 keeps the remainder from going negative. Twelve steps of 80 ms make one turn in
            // 960 ms.
            color.setAlphaF(float(0.15 + 0.85 * ((i - step_ + 12) % 12) / 11.0));
            painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -4), QPointF(0, -7));
            painter.rotate(30);
        }
    }

private:
    QTimer timer_;
    int step_ = 0;
};

} // namespace

QWidget* makeSpinner(QWidget* parent) {
    return new Spinner(parent);
}

LoadingRow::LoadingRow(const QString& label, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(new Spinner);
    label_ = new TokenLabel(label, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    layout->addWidget(label_);
    layout->addStretch(1);
    setAccessibleName(label);
}

QString LoadingRow::label() const {
    return label_->text();
}

// Refreshing is tested first, so a retry after a failure shows the loading row even if the old
// error is still set. With no data, no error and no refresh the content is shown.
LoadStateView::Shown LoadStateView::choose(const ViewLoadState& load) {
    if (load.isRefreshing && !load.hasData) {
        return Shown::loading;
    }
    if (load.error && !load.hasData) {
        return Shown::error;
    }
    return Shown::content;
}

LoadStateView::LoadStateView(const QString& loadingLabel, std::function<void()> retry, QWidget* content,
                             QWidget* parent)
    : QWidget(parent)
    , loadingLabel_(loadingLabel)
    , retry_(std::move(retry))
    , stack_(new QStackedWidget)
    , content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    // Index 0 is the loading row, which setLoad() selects by number. It and the content stay in
    // the stack for good; an error view is added after them, so removing it shifts neither.
    stack_->addWidget(new LoadingRow(loadingLabel_));
    stack_->addWidget(content_);
    stack_->setCurrentWidget(content_);
}

void LoadStateView::setLoad(const ViewLoadState& load) {
    // Stores notify on any change of their content; the error view is made anew only for a new state.
    if (last_ == load)
        return;
    last_ = load;
    shown_ = choose(load);
    switch (shown_) {
    case Shown::loading:
        stack_->setCurrentIndex(0);
        break;
    case Shown::error: {
        if (errorView_) {
            stack_->removeWidget(errorView_);
            // Deleted later and not at once, as this call may come from the retry button inside
            // this very view.
            errorView_->deleteLater();
        }
        // The error's title is not shown: the message says what happened.
        errorView_ = new QWidget;
        auto* padded = new QVBoxLayout(errorView_);
        padded->setContentsMargins(20, 20, 20, 20);
        padded->addWidget(new ErrorStateView(load.error->message, load.error->requestId, retry_));
        padded->addStretch(1);
        stack_->addWidget(errorView_);
        stack_->setCurrentWidget(errorView_);
        break;
    }
    case Shown::content:
        stack_->setCurrentWidget(content_);
        break;
    }
}

LoadMoreRow::LoadMoreRow(std::function<void(CancellationToken)> loadMore, QWidget* parent)
    : QWidget(parent)
    , loadMore_(std::move(loadMore))
    , stack_(new QStackedWidget) {
    setMinimumHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(stack_);
    layout->addStretch(1);
    stack_->addWidget(
        new TokenLabel(u"More…"_s, OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }));
    stack_->addWidget(new Spinner);
    auto* failed = new QWidget;
    auto* failedRow = new QHBoxLayout(failed);
    failedRow->setContentsMargins(0, 0, 0, 0);
    failedRow->setSpacing(8);
    failure_ =
        new TokenLabel(QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); });
    retry_ = new QPushButton(u"Try again"_s);
    retry_->setFont(OrvaneFont::subheadline());
    // A failed attempt leaves running_ set unless the row was hidden since, so the old source is
    // cancelled and replaced. Setting the new one before calling loadMore_ also keeps the next
    // paint from asking for the page a second time.
    connect(retry_, &QPushButton::clicked, this, [this] {
        setFailure(std::nullopt);
        setLoading(true);
        if (running_)
            running_->cancel();
        running_.emplace();
        if (loadMore_)
            loadMore_(running_->token());
    });
    failedRow->addWidget(failure_);
    failedRow->addWidget(retry_);
    stack_->addWidget(failed);
    stack_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(u"Loading more"_s);
}

// While a failure is shown only the flag changes; setFailure(std::nullopt) later picks the spinner
// or "More…" from it.
void LoadMoreRow::setLoading(bool loading) {
    loading_ = loading;
    if (!failed_)
        stack_->setCurrentIndex(loading ? 1 : 0);
}

void LoadMoreRow::setFailure(const std::optional<QString>& message) {
    failed_ = message.has_value();
    if (message) {
        failure_->setText(*message);
        stack_->setCurrentIndex(2);
        setAccessibleName(*message);
    } else {
        stack_->setCurrentIndex(loading_ ? 1 : 0);
        setAccessibleName(u"Loading more"_s);
    }
    stack_->adjustSize();
}

void LoadMoreRow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Shown is not on screen yet: a list holds its last row below the fold until it is scrolled
    // to, and only then paints it. A failed page waits for the person's retry.
    if (running_ || failed_)
        return;
    // Set at once, so repaints before or during the load do not queue another.
    running_.emplace();
    // Not from inside the paint: the page that arrives may replace this row.
    QTimer::singleShot(0, this, [this, token = running_->token()] {
        // A row hidden before this runs has its token cancelled, and nothing is asked for.
        if (!token.isCancelled() && loadMore_)
            loadMore_(token);
    });
}

void LoadMoreRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Dropping the source lets the next paint after a new show ask again. failed_ is left alone,
    // so a failed row still waits for its retry when it returns.
    if (running_) {
        running_->cancel();
        running_.reset();
    }
}

ReadingColumn::ReadingColumn(QList<QWidget*> content, QWidget* parent)
    : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A click gives the column the scrolling keys; Tab goes to the controls in it (the column
    // follows the focused one) rather than framing the whole page.
    setFocusPolicy(Qt::ClickFocus);
    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(canvas);
    outer->setContentsMargins(OrvaneLayout::pageInset, 20, OrvaneLayout::pageInset, 40);
    auto* column = new QWidget;
    column->setMaximumWidth(OrvaneLayout::readingWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(24);
    // Each item takes the column's width, so wrapped text is measured at the width it gets.
    for (QWidget* child : content) {
        stack->addWidget(child);
    }
    stack->addStretch(1);
    outer->addStretch(1);
    // Up to its maximum width the column takes 100 of 102 parts of the width; past that the two
    // side stretches share the rest equally and so centre it.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    setWidget(canvas);
    viewport()->setAutoFillBackground(false);
}

MetaLine::MetaLine(const QStringList& parts, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = new TokenLabel(metaLineText(parts), OrvaneFont::figures(OrvaneFont::Style::subheadline),
                            [] { return OrvaneColor::textTertiary(); });
    label_->setElided(true);
    layout->addWidget(label_);
}

QString MetaLine::text() const {
    return label_->text();
}

} // namespace orvane
