#pragma once

#include <optional>
#include <QStringList>
#include <QWidget>

#include "design/tokens/OrvaneEnums.h"
#include "design/views/WrappedText.h"

namespace orvane {

// How long a record has been left alone.
struct StaleState {
    enum class Kind { touchedToday, quietFor };
    Kind kind = Kind::touchedToday;
    int days = 0;
    static StaleState touchedToday() { return {Kind::touchedToday, 0}; }
    static StaleState quietFor(int days) { return {Kind::quietFor, days}; }
    QString text() const;
    friend bool operator==(const StaleState&, const StaleState&) = default;
};

struct ReentryBriefModel {
    QString title;
    QString meta;
    std::optional<StaleState> stale;
    QString whereItStands;
    QStringList nextSteps;
    friend bool operator==(const ReentryBriefModel&, const ReentryBriefModel&) = default;
};

// The re-entry brief of a record: where it stands and what to do next.
class ReentryBriefView : public QWidget {
    Q_OBJECT
public:
    explicit ReentryBriefView(ReentryBriefModel model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct ReentryCardModel {
    QString id;
    QString identifier;
    QString title;
    QString summary;
    QString staleText;
    std::optional<QString> nextAction;
    OrvaneTone statusTone = OrvaneTone::neutral;
    friend bool operator==(const ReentryCardModel&, const ReentryCardModel&) = default;
};

// How a re-entry card is measured and drawn: its wrapped texts are laid out once per width and
// painted from that layout, so a page of cards makes no label widgets.
class ReentryCardDrawing {
public:
    explicit ReentryCardDrawing(ReentryCardModel model);

    const ReentryCardModel& model() const { return model_; }
    // The same width for every card, so cards in equal columns stay equal.
    QSize sizeHint() const;
    int heightForWidth(int width) const;
    void paint(QPainter& painter, const QRect& rect) const;

private:
    int headHeight() const;
    void paintPieces(QPainter& painter, const QRect& rect) const;

    ReentryCardModel model_;
    QFont captionFont_; // the status dot and the stale time
    QFont identifierFont_;
    QFont titleFont_;
    mutable WrappedText summary_;
    mutable std::optional<WrappedText> next_;
};

// The card of an issue to pick up again.
class ReentryCardView : public QWidget {
    Q_OBJECT
public:
    explicit ReentryCardView(ReentryCardModel model, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReentryCardDrawing drawing_;
};

} // namespace orvane
