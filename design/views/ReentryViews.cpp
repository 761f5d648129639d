#include "design/views/ReentryViews.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

void paintCard(QWidget* widget) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::fillFaint());
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::md,
                            OrvaneRadius::md);
}

} // namespace

QString StaleState::text() const {
    if (kind == Kind::touchedToday) {
        return u"Touched today"_s;
    }
    return days == 1 ? u"Quiet for 1 day"_s : u"Quiet for %1 days"_s.arg(days);
}

ReentryBriefView::ReentryBriefView(ReentryBriefModel model, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(
        new TokenLabel(model.title, OrvaneFont::eyebrow(), [] { return OrvaneColor::textSecondary(); }));
    head->addStretch(1);
    if (model.stale) {
        const bool quiet = model.stale->kind == StaleState::Kind::quietFor;
        head->addWidget(new PillView(model.stale->text(), quiet ? OrvaneTone::warn : OrvaneTone::ok));
    }
    layout->addLayout(head);
    layout->addWidget(new TokenLabel(model.meta, OrvaneFont::monospaced(OrvaneFont::Style::caption),
                                     [] { return OrvaneColor::textTertiary(); }));
    auto* stands =
        new TokenLabel(model.whereItStands, OrvaneFont::body(), [] { return OrvaneColor::textBody(); });
    stands->setWordWrap(true);
    layout->addWidget(stands);
    if (!model.nextSteps.isEmpty()) {
        layout->addWidget(new TokenLabel(u"Next steps"_s, OrvaneFont::subheadline(QFont::DemiBold),
                                         [] { return OrvaneColor::textPrimary(); }));
        for (const QString& step : model.nextSteps) {
            auto* line = new TokenLabel(u"•  "_s + step, OrvaneFont::callout(),
                                        [] { return OrvaneColor::textBody(); });
            line->setWordWrap(true);
            layout->addWidget(line);
        }
    }
}

void ReentryBriefView::paintEvent(QPaintEvent*) {
    paintCard(this);
}

ReentryCardView::ReentryCardView(ReentryCardModel model, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    const OrvaneTone tone = model.statusTone;
    auto* dot = new TokenLabel(u"●"_s, OrvaneFont::caption(), [tone] { return toneColor(tone); });
    head->addWidget(dot);
    head->addWidget(new TokenLabel(model.identifier, OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                                   [] { return OrvaneColor::textTertiary(); }));
    head->addStretch(1);
    head->addWidget(
        new TokenLabel(model.staleText, OrvaneFont::caption(), [] { return OrvaneColor::textTertiary(); }));
    layout->addLayout(head);
    auto* title = new TokenLabel(model.title, OrvaneFont::body(QFont::DemiBold),
                                 [] { return OrvaneColor::textPrimary(); });
    title->setElided(true);
    layout->addWidget(title);
    auto* summary =
        new TokenLabel(model.summary, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    summary->setWordWrap(true);
    layout->addWidget(summary);
    if (model.nextAction) {
        auto* next = new TokenLabel(u"Next: "_s + *model.nextAction, OrvaneFont::callout(QFont::Medium),
                                    [] { return OrvaneColor::textBody(); });
        next->setWordWrap(true);
        layout->addWidget(next);
    }
}

void ReentryCardView::paintEvent(QPaintEvent*) {
    paintCard(this);
}

} // namespace orvane
