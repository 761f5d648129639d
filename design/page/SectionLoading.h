#pragma once

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "api/core/Cancellation.h"

namespace orvane {

using SectionLoad = std::function<QCoro::Task<void>(CancellationToken)>;

// Runs a section's load when the section is first shown and once for every refresh token,
// but never while a detail page covers the section: a refresh asked for meanwhile runs when
// the person is back at the section root.
class LoadsOnce : public QObject {
    Q_OBJECT
public:
    LoadsOnce(QWidget* view, SectionLoad load, int token);

    void setToken(int token);
    // Whether no detail page is stacked over the section.
    void setPathEmpty(bool empty);
    std::optional<int> started() const { return started_; }
    // Whether a load it started has not finished yet.
    bool isLoading() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runAfterPaint();
    void runTied();
    void stopTied();

    QPointer<QWidget> view_;
    SectionLoad load_;
    int token_;
    bool pathEmpty_ = true;
    // Shown, and the load waits for the first paint (or this long without one).
    bool afterPaint_ = false;
    static constexpr int unpaintedMs = 50;
    std::optional<int> started_;
    std::optional<CancellationSource> tied_;
    std::optional<QCoro::Task<void>> tiedTask_;
    std::optional<QCoro::Task<void>> untiedTask_;
};

// Lets several views that load the same owner at the same moment share one load. Returns
// when the owner's load, this caller's or one already running, has finished. Cancelling the
// caller that started the load cancels it; cancelling a caller that joined one does not.
QCoro::Task<void> coalesceSectionLoad(const QObject* owner, SectionLoad operation,
                                      CancellationToken cancel = {});

// Asks before unsaved text is thrown away: "Discard" runs `discard`, "Keep editing" does
// nothing more than close the question.
class DiscardGuardModifier : public QObject {
    Q_OBJECT
public:
    DiscardGuardModifier(QWidget* form, std::function<void()> discard);
    // Shows the question; returns whether the text was discarded.
    bool present();
    bool isPresented() const { return presented_; }
    // The platform dialog; tests replace it. Returns true for "Discard".
    std::function<bool(QWidget* form, const QString& title, const QString& message)> ask;

private:
    QPointer<QWidget> form_;
    std::function<void()> discard_;
    bool presented_ = false;
};

} // namespace orvane
