#pragma once

#include "ai/tools/arguments/ArgumentForm.h"
#include "ai/tools/ToolGroup.h"
#include "api/core/Cancellation.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvane {

class LanguageModelProvider;

// The six standard areas a model may name when it classifies a message.
enum class ToolGroupArgument { work, planning, clients, waiting, invoices, lookups };
ORVANE_ARGUMENT_ENUM(ToolGroupArgument, "work", "planning", "clients", "waiting", "invoices", "lookups")
// All ten areas.
enum class AgentToolGroupArgument {
    work,
    planning,
    clients,
    waiting,
    invoices,
    lookups,
    initiatives,
    people,
    knowledge,
    inbox
};
ORVANE_ARGUMENT_ENUM(AgentToolGroupArgument, "work", "planning", "clients", "waiting", "invoices", "lookups",
                     "initiatives", "people", "knowledge", "inbox")

ToolGroup toToolGroup(ToolGroupArgument area);
ToolGroup toToolGroup(AgentToolGroupArgument area);

// What the model fills when it classifies a message over the standard areas.
struct ToolGroupChoice {
    ToolGroupArgument first = ToolGroupArgument::work;
    std::optional<ToolGroupArgument> second;

    static constexpr const char* structuredOutputName = "ToolGroupChoice";
    static DynamicSchema generationSchema();
    static QString jsonSchema(); // computed once
    friend bool operator==(const ToolGroupChoice&, const ToolGroupChoice&) = default;
};
ORVANE_CODING(ToolGroupChoice, field("first", &ToolGroupChoice::first),
              field("second", &ToolGroupChoice::second))

// The same over all ten areas.
struct AgentToolGroupChoice {
    AgentToolGroupArgument first = AgentToolGroupArgument::work;
    std::optional<AgentToolGroupArgument> second;

    static constexpr const char* structuredOutputName = "AgentToolGroupChoice";
    static DynamicSchema generationSchema();
    static QString jsonSchema(); // computed once
    friend bool operator==(const AgentToolGroupChoice&, const AgentToolGroupChoice&) = default;
};
ORVANE_CODING(AgentToolGroupChoice, field("first", &AgentToolGroupChoice::first),
              field("second", &AgentToolGroupChoice::second))

// Chooses the tool groups a message needs: keyword scores, then (when they find nothing
// under `hybrid`, or always under `model`) the model's classification, then `work` alone.
class ToolRouter {
public:
    enum class Strategy { keywords, model, hybrid };

    struct Decision {
        enum class Source { keywords, model, fallback };

        Decision(ToolGroupSet groups, std::optional<ToolGroup> primary, Source source,
                 QMap<ToolGroup, int> scores);

        ToolGroupSet groups;
        ToolGroup primary = ToolGroup::work;
        Source source = Source::fallback;
        QMap<ToolGroup, int> scores; // groups that scored above 0
        friend bool operator==(const Decision&, const Decision&) = default;
    };

    ToolRouter(Strategy strategy, QList<ToolGroup> groups, int maximumGroups,
               QMap<ToolGroup, QStringList> vocabulary = {});

    Strategy strategy;
    QList<ToolGroup> groups;
    int maximumGroups = 2;
    QMap<ToolGroup, QStringList> vocabulary; // replaces a group's built-in keywords

    // Never fails: any failure of the model ends in the fallback. Cancelling `cancel` aborts
    // the model's classification, which then falls back.
    QCoro::Task<Decision> route(QString message, std::shared_ptr<LanguageModelProvider> provider,
                                CancellationToken cancel = {}) const;

    // Standard: every group is a standard one and there is no vocabulary.
    bool isStandardConfiguration() const;
    QMap<ToolGroup, int> scores(const QString& message) const;
    QList<ToolGroup> keywordPick(const QMap<ToolGroup, int>& scores) const;

    // Lower case, every character but letters, marks, numbers, ' and - made a space, and
    // single spaces between the words.
    static QString normalise(const QString& text);
    static const QString& standardInstructions();
    static QString agentInstructions(const QList<ToolGroup>& groups);

private:
    QCoro::Task<std::optional<QList<ToolGroup>>> classify(QString message,
                                                          std::shared_ptr<LanguageModelProvider> provider,
                                                          CancellationToken cancel) const;
};

QString toWire(ToolRouter::Strategy strategy);
QString toWire(ToolRouter::Decision::Source source);

// Coded as their raw values; any other text fails.
template <>
struct JsonCodec<ToolRouter::Strategy> {
    static constexpr const char* name = "Strategy";
    static ToolRouter::Strategy decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(ToolRouter::Strategy strategy) { return toWire(strategy); }
};
template <>
struct JsonCodec<ToolRouter::Decision::Source> {
    static constexpr const char* name = "Source";
    static ToolRouter::Decision::Source decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(ToolRouter::Decision::Source source) { return toWire(source); }
};

} // namespace orvane
