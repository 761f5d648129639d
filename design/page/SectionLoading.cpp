/*
 * Decides when a section's load runs, lets callers with the same owner share one run, and guards
 * unsaved text with a question. LoadsOnce watches its view's show, paint and hide events and
 * compares the token it last started with the current one. A load started for a visible view is
 * cancelled on hide or on a new token, while one started by returning to the section root runs on.
 * The shared runs live in one static table keyed by owner.
 */
#include "design/page/SectionLoading.h"

#include "api/core/SignalOrGone.h"
#include "design/page/SheetOverlay.h"

#include <QEvent>
#include <QHash>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The table of running section loads, one per owner; main thread only.
class SectionLoadRun : public QObject {
    Q_OBJECT
public:
    CancellationSource source;
    bool done = false;
    std::optional<QCoro::Task<void>> task;
Q_SIGNALS:
    void finished();
};

// The owner's address serves only as a key and is never dereferenced. A run that has been deleted
// reads as null, the same as no entry.
QHash<const QObject*, QPointer<SectionLoadRun>>& runningLoads() {
    static QHash<const QObject*, QPointer<SectionLoadRun>> table;
    return table;
}

QCoro::Task<void> runLoad(SectionLoadRun* run, SectionLoad operation) {
    try {
        co_await operation(run->source.token());
    } catch (...) {
        // The store reports its own failures; the load has ended either way.
    }
    // Set before the signal, so a caller arriving during the emit starts a new run and does not
    // wait for a signal already sent.
    run->done = true;
    Q_EMIT run->finished();
}

// Taking the load by value keeps the callable, and whatever it captured, alive in this coroutine's
// frame while it is suspended.
QCoro::Task<void> runAndForget(SectionLoad load, CancellationToken token) {
    try {
        co_await load(token);
    } catch (...) {
    }
}

} // namespace

QCoro::Task<void> coalesceSectionLoad(const QObject* owner, SectionLoad operation, CancellationToken cancel) {
    auto& table = runningLoads();
    // A joining caller's own operation is dropped, and its token is not looked at.
    if (QPointer<SectionLoadRun> running = table.value(owner); running && !running->done) {
        co_await signalOrGone(running.data(), &SectionLoadRun::finished);
        co_return;
    }
    QPointer<SectionLoadRun> run = new SectionLoadRun;
    table.insert(owner, run);
    cancel.onCancelled(run, [run] {
        if (run) {
            run->source.cancel();
        }
    });
    run->task.emplace(runLoad(run.data(), std::move(operation)));
    // The task starts at once, so a load that never suspends has already emitted finished() here,
    // and waiting for it would not end.
    if (run && !run->done) {
        co_await signalOrGone(run.data(), &SectionLoadRun::finished);
    }
    // Another caller may have put a newer run in the table meanwhile; that entry must stay.
    if (table.value(owner) == run) {
        table.remove(owner);
    }
    // Deleted later because the run owns the task, which may still be inside its emit.
    if (run) {
        run->deleteLater();
    }
}

LoadsOnce::LoadsOnce(QWidget* view, SectionLoad load, int token)
    : QObject(view)
    , view_(view)
    , load_(std::move(load))
    , token_(token) {
    view->installEventFilter(this);
    // A view already on screen may get no Show event, so its load starts here.
    if (view->isVisible()) {
        runTied();
    }
}

bool LoadsOnce::isLoading() const {
    return afterPaint_ || (tiedTask_ && !tiedTask_->isReady()) || (untiedTask_ && !untiedTask_->isReady());
}

void LoadsOnce::setToken(int token) {
    if (token == token_) {
        return;
    }
    token_ = token;
    stopTied();
    if (view_ && view_->isVisible()) {
        runTied();
    }
}

void LoadsOnce::setPathEmpty(bool empty) {
    const bool becameEmpty = empty && !pathEmpty_;
    pathEmpty_ = empty;
    if (becameEmpty && started_ != token_) {
        // Not tied to the view: it runs to its end.
        started_ = token_;
        untiedTask_.emplace(runAndForget(load_, CancellationToken()));
    }
}

bool LoadsOnce::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        if (event->type() == QEvent::Show) {
            // The page's first picture goes first: making, laying out and painting a page and
            // applying what its store loads are each a frame's work, not one long one. A view
            // that is not painted soon (its window hidden) loads all the same.
            afterPaint_ = true;
            QTimer::singleShot(unpaintedMs, this, [this] { runAfterPaint(); });
        } else if (event->type() == QEvent::Paint && afterPaint_) {
            // The filter sees the event before the view paints, so the load waits for the next
            // turn of the event loop.
            QTimer::singleShot(0, this, [this] { runAfterPaint(); });
        } else if (event->type() == QEvent::Hide) {
            afterPaint_ = false;
            stopTied();
        }
    }
    return QObject::eventFilter(watched, event);
}

void LoadsOnce::runAfterPaint() {
    if (!afterPaint_)
        return;
    afterPaint_ = false;
    if (view_ && view_->isVisible())
        runTied();
}

void LoadsOnce::runTied() {
    // The first load runs even under a detail page. After that, with token 1 started and 2 set
    // while covered, nothing runs until setPathEmpty(true) finds 1 != 2.
    if (started_ == token_ || (started_ && !pathEmpty_)) {
        return;
    }
    started_ = token_;
    stopTied();
    tied_.emplace();
    tiedTask_.emplace(runAndForget(load_, tied_->token()));
}

void LoadsOnce::stopTied() {
    if (tied_) {
        tied_->cancel();
        tied_.reset();
    }
}

DiscardGuardModifier::DiscardGuardModifier(QWidget* form, std::function<void()> discard)
    : QObject(form)
    , form_(form)
    , discard_(std::move(discard)) {
    ask = [](QWidget* parent, const QString& title, const QString& message) {
        return askInWindow(parent, title, message, u"Discard"_s, u"Keep editing"_s, true);
    };
}

bool DiscardGuardModifier::present() {
    presented_ = true;
    const bool discard = ask && ask(form_, u"Discard your changes?"_s,
                                    u"What you have typed here has not been saved and will be lost."_s);
    presented_ = false;
    if (discard && discard_) {
        discard_();
    }
    return discard;
}

} // namespace orvane

#include "SectionLoading.moc"
