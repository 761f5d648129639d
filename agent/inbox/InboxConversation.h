#pragma once

#include "agent/flooring/FlooringResultBody.h"
#include "agent/inbox/StoredDiscoverySubmission.h"
#include "api/core/LenientEnum.h"

namespace orvane {

// One message of an inquiry conversation: the buyer's or the business's, drafts included.
struct InboxMessage {
    class SenderRole : public LenientEnum<SenderRole> {
    public:
        enum Case { buyer, business, unknown };
        static constexpr std::array wireValues{QLatin1StringView("buyer"), QLatin1StringView("business")};
        using LenientEnum::LenientEnum;
    };
    class State : public LenientEnum<State> {
    public:
        enum Case { visible, draft, rejected, unknown };
        static constexpr std::array wireValues{QLatin1StringView("visible"), QLatin1StringView("draft"),
                                               QLatin1StringView("rejected")};
        using LenientEnum::LenientEnum;
    };

    QString id;
    QString clientMessageId;
    std::optional<qint64> sequence;
    SenderRole senderRole;
    State state;
    QString message;
    std::optional<FlooringResultBody> structuredResponse;
    QDateTime createdAt;
    std::optional<QDateTime> publishedAt;

    friend bool operator==(const InboxMessage&, const InboxMessage&) = default;
};

// One inquiry conversation of the agent inbox, as the service returns it.
struct InboxConversation {
    class State : public LenientEnum<State> {
    public:
        enum Case { open, closed, canceled, unknown };
        static constexpr std::array wireValues{QLatin1StringView("open"), QLatin1StringView("closed"),
                                               QLatin1StringView("canceled")};
        using LenientEnum::LenientEnum;
    };

    QString id;
    QString profileId;
    QString profileName;
    QString requestId;
    State state;
    qint64 sequence = 0;
    QString contractHash;
    bool requiresHumanApproval = true;
    QList<InboxMessage> messages;
    StoredDiscoverySubmission submission;
    QString replayCursor;
    std::optional<QString> source;
    std::optional<QMap<QString, QString>> fieldLabels;
    std::optional<QString> requestedOutcomeLabel;
    std::optional<bool> archived;

    // Visible messages by sequence (none counts as 0), ties in received order.
    QList<InboxMessage> visibleMessages() const;
    std::optional<InboxMessage> lastVisibleMessage() const;
    bool lastVisibleIsFromBuyer() const;
    bool hasPendingBusinessDraft() const;
    // A business message, sent or drafted, carries a structured flooring answer: the lead-form
    // request has its answer, and what the buyer writes after it is a conversation message.
    bool hasFlooringAnswer() const;
    // The first business message, in any state, written under this client message id (none for
    // the empty id). The agent knows its own answers by `OwnAnswers`, not by this alone.
    std::optional<InboxMessage> message(const QString& clientMessageId) const;
    bool isOpen() const;
    bool isFlooring() const { return submission.hasCapabilityRequest; }
    const std::optional<FlooringInquiry>& flooringInquiry() const { return submission.capabilityRequest; }

    friend bool operator==(const InboxConversation&, const InboxConversation&) = default;
};

// One page of "list_inquiry_conversations": a row that cannot be read is dropped.
struct InboxConversationPage {
    QList<InboxConversation> conversations;
    qint64 limit = 0;
    qint64 offset = 0;
    bool hasMore = false;
    friend bool operator==(const InboxConversationPage&, const InboxConversationPage&) = default;
};

ORVANE_FLOORING_CODEC(InboxMessage)
ORVANE_FLOORING_CODEC(InboxConversation)
ORVANE_FLOORING_CODEC(InboxConversationPage)

} // namespace orvane
