/*
 * Builds one activity entry as a row: a tinted symbol at the left and, beside it, the summary, a
 * line with form and time, and link buttons. All of it is laid out once in the constructor from
 * the entry; afterwards only the symbol is painted again, when the appearance changes. Opening a
 * link is left to the host's callback.
 */
#include "app/agent/LocalAgentActivityRow.h"

#include "agent/flooring/WireEnum.h"
#include "app/agent/LocalAgentState.h"
#include "app/notes/ClampedText.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// An entry without a form name gives the time alone, with no separator. The current time is a
// parameter, so the wording can be checked against a fixed clock.
QString LocalAgentActivityRow::metaLine(const AgentActivityEntry& entry, const QDateTime& now) {
    const QString time = agentTimeText(entry.at, now);
    if (!entry.profileName)
        return time;
    return *entry.profileName + u" · "_s + time;
}

QString LocalAgentActivityRow::linkHelp(const AgentActivityLink& link) {
    return u"Open “"_s + link.title + u"” in Orvane on the web"_s;
}

LocalAgentActivityRow::LocalAgentActivityRow(const AgentActivityEntry& entry, bool compact, Open open,
                                             QWidget* parent)
    : QWidget(parent)
    , m_entry(entry) {
    setObjectName(u"activityRow"_s);
    const QFont summaryFont = compact ? OrvaneFont::subheadline() : OrvaneFont::callout();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The symbol sits on the summary's first line.
    const ActivityStyle style = activityStyle(wireText(entry.kind));
    auto* symbol = new QLabel(this);
    symbol->setObjectName(u"activitySymbol"_s);
    // One width for all symbols keeps the summaries of stacked rows in line.
    symbol->setFixedWidth(18);
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const int symbolSize = 14;
    // Centres the symbol on the first line of text: with a font 20 high the top margin is (20 -
    // 14) / 2 = 3. A font lower than the symbol would give a negative margin, so it stops at 0.
    symbol->setContentsMargins(0, std::max(0, (QFontMetrics(summaryFont).height() - symbolSize) / 2), 0, 0);
    symbol->setProperty("orvaneSymbol", style.symbolName);
    const auto paint = [symbol, style] {
        symbol->setPixmap(OrvaneSymbols::pixmap(style.symbolName, symbolSize, toneColor(style.tone),
                                                symbol->devicePixelRatioF()));
    };
    paint();
    // The symbol is the context, so the connection ends when the label is destroyed.
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, symbol, paint);
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    m_summary = new ClampedText(
        entry.summary, summaryFont, [] { return OrvaneColor::textBody(); }, compact ? 2 : 3, this);
    m_summary->setObjectName(u"activitySummary"_s);
    column->addWidget(m_summary);

    auto* meta = new TokenLabel(metaLine(entry), OrvaneFont::subheadline(), OrvaneColor::textSecondary, this);
    meta->setObjectName(u"activityMeta"_s);
    meta->setTextFormat(Qt::PlainText);
    meta->setWordWrap(true);
    column->addWidget(meta);

    // Without a callback the buttons could do nothing, so none are made; linkButtons() is then
    // empty.
    if (open && entry.links && !entry.links->isEmpty()) {
        auto* links = new QHBoxLayout;
        links->setContentsMargins(0, 0, 0, 0);
        links->setSpacing(8);
        // mid() copes with shorter lists: five links give the first three, two links give both.
        for (const AgentActivityLink& link : entry.links->mid(0, maxLinks)) {
            auto* button = new QPushButton(link.title, this);
            button->setObjectName(u"activityLink"_s);
            button->setProperty("link", true);
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setFont(OrvaneFont::subheadline());
            button->setToolTip(linkHelp(link));
            // The callback and the link are copied into the closure, since the constructor's
            // parameters are gone by the time of a click.
            connect(button, &QPushButton::clicked, this, [open, link] { open(link); });
            links->addWidget(button);
            m_links.append(button);
        }
        // Takes up the spare width, so the buttons keep their natural size at the start of the
        // line.
        links->addStretch(1);
        column->addLayout(links);
    }
    row->addLayout(column, 1);
}

} // namespace orvane
