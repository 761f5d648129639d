/*
 * Names the service's inbox tools and holds the arguments of their calls as plain structs. A
 * caller fills a struct, the codec declared for it at the end turns it into JSON, and the tool's
 * name travels beside it. Optional members are those a call may leave out; the others are written
 * even when empty or zero.
 */
#pragma once

#include "agent/flooring/FlooringResultBody.h"

namespace orvane {

// The agent inbox tools of the service's MCP endpoint.
struct InboxToolName {
    // These strings are sent as the tool names, so changing one changes which tool is called. They
    // are views of literals, which a suspended coroutine can hold without owning them.
    static constexpr QLatin1StringView readConversation{"read_inquiry_conversation"};
    static constexpr QLatin1StringView listConversations{"list_inquiry_conversations"};
    static constexpr QLatin1StringView sendMessage{"send_inquiry_message"};
    static constexpr QLatin1StringView closeConversation{"close_inquiry_conversation"};
    static constexpr QLatin1StringView listDiscoveryRequests{"list_discovery_requests"};
    static constexpr QLatin1StringView replyDiscoveryRequest{"reply_discovery_request"};
    // What a server must offer for the agent to listen; closing and listing requests are extras.
    static const QList<QString>& required();
};

struct ReadInquiryConversationArguments {
    QString conversationId;
    friend bool operator==(const ReadInquiryConversationArguments&,
                           const ReadInquiryConversationArguments&) = default;
};

struct ListInquiryConversationsArguments {
    std::optional<QString> profileId;
    // Unset differs from 0: without a value no limit was given, while 0 is a limit of its own.
    std::optional<qint64> limit;
    std::optional<qint64> offset;
    friend bool operator==(const ListInquiryConversationsArguments&,
                           const ListInquiryConversationsArguments&) = default;
};

struct ListDiscoveryRequestsArguments {
    std::optional<QString> profileId;
    std::optional<QString> slug;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
    friend bool operator==(const ListDiscoveryRequestsArguments&,
                           const ListDiscoveryRequestsArguments&) = default;
};

struct SendInquiryMessageArguments {
    QString conversationId;
    QString clientMessageId;
    QString message;
    // Not optional: left alone it is sent as 0, so the caller has to set it deliberately.
    qint64 expectedSequence = 0;
    friend bool operator==(const SendInquiryMessageArguments&, const SendInquiryMessageArguments&) = default;
};

// A reply always sends one value as both "responseId" and "requestId".
struct ReplyDiscoveryRequestArguments {
    // Declaring the constructor below removes the implicit default one, and the codec's decoder
    // starts from an empty struct.
    ReplyDiscoveryRequestArguments() = default;
    // `responseId` is copied into its own member and moved into `requestId` afterwards. Members
    // are initialized in declaration order, not in the order of this list, so `requestId` must
    // stay declared after `responseId`; otherwise the copy would read a moved-from string.
    ReplyDiscoveryRequestArguments(QString inquiryId, QString responseId, QString message,
                                   std::optional<FlooringResultBody> structuredResponse)
        : inquiryId(std::move(inquiryId))
        , responseId(responseId)
        , message(std::move(message))
        , structuredResponse(std::move(structuredResponse))
        , requestId(std::move(responseId)) {}

    QString inquiryId;
    QString responseId;
    QString message;
    std::optional<FlooringResultBody> structuredResponse;
    QString requestId;
    friend bool operator==(const ReplyDiscoveryRequestArguments&,
                           const ReplyDiscoveryRequestArguments&) = default;
};

struct CloseInquiryConversationArguments {
    QString conversationId;
    QString clientMessageId;
    qint64 expectedSequence = 0;
    friend bool operator==(const CloseInquiryConversationArguments&,
                           const CloseInquiryConversationArguments&) = default;
};

ORVANE_FLOORING_CODEC(ReadInquiryConversationArguments)
ORVANE_FLOORING_CODEC(ListInquiryConversationsArguments)
ORVANE_FLOORING_CODEC(ListDiscoveryRequestsArguments)
ORVANE_FLOORING_CODEC(SendInquiryMessageArguments)
ORVANE_FLOORING_CODEC(ReplyDiscoveryRequestArguments)
ORVANE_FLOORING_CODEC(CloseInquiryConversationArguments)

} // namespace orvane
