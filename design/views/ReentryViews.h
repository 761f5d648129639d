#pragma once

#include <optional>
#include <QStringList>
#include <QWidget>

#include "design/tokens/OrvaneEnums.h"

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

// The card of an issue to pick up again.
class ReentryCardView : public QWidget {
    Q_OBJECT
public:
    explicit ReentryCardView(ReentryCardModel model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
