#pragma once

#include "agent/reply/ReplySanitizer.h"
#include "agent/store/ActionPlan.h"
#include "ai/tools/BridgedTool.h"

#include <memory>
#include <optional>
#include <QList>
#include <QMutex>
#include <QString>

namespace orvane {

// One intent tool offered to the model while it plans; its raw value is the tool's name.
enum class ResponderIntent {
    lookupBuyer,
    captureLead,
    createFollowUp,
    draftQuote,
    rememberForClient,
    decide
};

template <>
struct WireCases<ResponderIntent> {
    static constexpr const char* name = "ResponderIntent";
    static constexpr std::array values{
        QLatin1StringView("lookup_buyer"),        QLatin1StringView("capture_lead"),
        QLatin1StringView("create_follow_up"),    QLatin1StringView("draft_quote"),
        QLatin1StringView("remember_for_client"), QLatin1StringView("decide")};
};

// Which optional intents the workflow allows for one inquiry.
struct ResponderIntentOffer {
    bool capture = false;
    bool followUp = false;
    bool quote = false;
    bool memory = false;

    // lookup_buyer, the allowed ones in order, then decide.
    QList<ResponderIntent> intents() const;
    friend bool operator==(const ResponderIntentOffer&, const ResponderIntentOffer&) = default;
};

// What the model proposed in one planning turn. Nothing here has happened yet: the workflow
// checks every proposal and fills ids, owners, dates and prices itself.
struct ResponderProposals {
    std::optional<ResponderActionPlan::Decision> decision;
    std::optional<QString> reason;
    std::optional<QString> nextStep;
    std::optional<QString> followUp;
    bool draftQuote = false;
    std::optional<QString> memory;
    bool lookedUp = false;
    friend bool operator==(const ResponderProposals&, const ResponderProposals&) = default;
};

// The proposals of one tool-calling turn, shared by its tools (run by the dispatcher) and the
// planner. Every read and change holds the lock.
class ResponderProposalRecorder {
public:
    // Records one call and gives the answer for the model. Arguments that do not decode
    // record nothing; the usual answer is still given.
    QString record(ResponderIntent intent, const QString& argumentsJSON, bool returning, qint64 openDeals);
    ResponderProposals snapshot() const;
    int calls() const;

private:
    mutable QMutex m_lock;
    ResponderProposals m_state;
    int m_calls = 0;
};

namespace ResponderIntentTools {

extern const QString queuedAnswer;
extern const QString decidedAnswer;

QString description(ResponderIntent intent);
QString jsonSchema(ResponderIntent intent);

// One read tool per offered intent, in the offer's order.
QList<BridgedTool> tools(const ResponderIntentOffer& offer,
                         std::shared_ptr<ResponderProposalRecorder> recorder, bool returning,
                         qint64 openDeals);

// "reply"/"answer" → reply, "spam"/"junk" → spam, anything else → leave for owner.
ResponderActionPlan::Decision decision(const QString& word);

// Model text made safe to keep: the sanitizer's cleaning with no link allowed, money amounts
// replaced, made plain and cut to `limit` UTF-16 units. None when no letter or digit remains.
std::optional<QString> cleaned(const QString& text, qsizetype limit);

// The workflow cuts its own texts the way the sanitizer does.
using ReplySanitizer::truncatedWithEllipsis;

} // namespace ResponderIntentTools

} // namespace orvane
