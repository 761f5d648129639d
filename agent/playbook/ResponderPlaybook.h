#pragma once

#include "agent/flooring/FlooringPlaybook.h"

#include <QStringList>

namespace orvane {

// The business's rules for the agent's replies, kept in "playbook.json".
struct ResponderPlaybook {
    static constexpr qsizetype maxInstructionsLength = 1500;

    enum class Tone { friendly, professional, concise };

    struct Guardrails {
        qint64 maxRepliesPerConversationPerHour = 2;
        qint64 maxConsecutiveFailures = 3;
        qint64 reconciliationIntervalMinutes = 10;
        friend bool operator==(const Guardrails&, const Guardrails&) = default;
    };

    struct Generic {
        qint64 maxMessageChars = 1200;
        friend bool operator==(const Generic&, const Generic&) = default;
    };

    struct Autonomy {
        static constexpr qint64 writesPerHourCeiling = 30;
        // The writes of one quote draft: the draft, its lines and its link to the inquiry.
        static constexpr qint64 quoteDraftWrites = 3;
        static constexpr qint64 writesPerDayCeiling = 150;
        static constexpr qint64 followUpsPerConversationCeiling = 2;

        bool captureLeads = true;
        bool followUps = true;
        bool quoteDrafts = true;
        bool memory = true;
        std::optional<QString> followUpTeamKey;
        qint64 followUpWithinHours = 24;
        qint64 maxWritesPerHour = writesPerHourCeiling;
        qint64 maxWritesPerDay = writesPerDayCeiling;
        qint64 maxFollowUpsPerConversation = followUpsPerConversationCeiling;

        Autonomy validated() const;
        // Why quote drafts cannot be on under these write limits (a limit below the writes of
        // one draft), or none: the editor refuses it and a read switches them off, in these words.
        std::optional<QString> quoteDraftsBlocked() const;
        friend bool operator==(const Autonomy&, const Autonomy&) = default;
    };

    QString businessName;
    QString instructions;
    Tone tone = Tone::friendly;
    QList<QString> forbiddenPromises;
    QList<QString> allowedURLs;
    Guardrails guardrails;
    FlooringPlaybook flooring;
    Generic generic;
    Autonomy autonomy;
    // Set on the playbook that stands in for a file that could not be read: the agent then
    // answers nothing and writes nothing on its own. Never in the file; a saved playbook is
    // the person's word again.
    bool heldForPerson = false;

    // The flooring rules and quote drafts read only their own part of the playbook, so they
    // take that part and need not know the rest.
    operator const FlooringPlaybook&() const noexcept { return flooring; }

    // maxMessageChars held to 80…4000; every use of the reply length goes through it.
    qint64 replyCharacterLimit() const;

    static const ResponderPlaybook& empty();
    static const ResponderPlaybook& sampleFlooringContractor();

    // `base` with every action of its own switched off and held for the person.
    static ResponderPlaybook heldInPlaceOf(const ResponderPlaybook& base);

    // Tidied copy, or throws the first PlaybookValidationError. Clears heldForPerson.
    ResponderPlaybook validated() const;
    // The tidied copy in which every value outside the editor's limits took its default; each
    // such value adds one sentence to `notices`. Never fails.
    ResponderPlaybook withinLimits(QStringList& notices) const;

    friend bool operator==(const ResponderPlaybook&, const ResponderPlaybook&) = default;
};

template <>
struct WireCases<ResponderPlaybook::Tone> {
    static constexpr const char* name = "Tone";
    static constexpr std::array values{QLatin1StringView("friendly"), QLatin1StringView("professional"),
                                       QLatin1StringView("concise")};
};

ORVANE_FLOORING_CODEC(ResponderPlaybook::Guardrails)
ORVANE_FLOORING_CODEC(ResponderPlaybook::Generic)
ORVANE_FLOORING_CODEC(ResponderPlaybook::Autonomy)
ORVANE_FLOORING_CODEC(ResponderPlaybook)

} // namespace orvane
