/*
 * Turns the arguments of the inbox tools into JSON objects and back, and lists the tools a server
 * must offer. Each codec pairs a decoder, which first insists on an object and then reads members
 * by name, with an encoder that writes the same names. A name changed on one side alone breaks the
 * round trip. Several decoders fill their struct by position, so the declaration order in the
 * header matters here too.
 */
#include "agent/inbox/InboxToolArguments.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

const QList<QString>& InboxToolName::required() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. C++ lets just one thread run this initialization.
    static const QList<QString> names{QString(readConversation), QString(listConversations),
                                      QString(sendMessage), QString(replyDiscoveryRequest)};
    return names;
}

ReadInquiryConversationArguments JsonCodec<ReadInquiryConversationArguments>::decode(JsonRef value,
                                                                                     const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    return {decodeRequired<QString>(o, "conversationId"_L1, path)};
}

QJsonValue JsonCodec<ReadInquiryConversationArguments>::encode(const ReadInquiryConversationArguments& v) {
    return QJsonObject{{"conversationId"_L1, v.conversationId}};
}

ListInquiryConversationsArguments
JsonCodec<ListInquiryConversationsArguments>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // The order follows the declaration. `limit` and `offset` have the same type, so swapping them
    // would compile and quietly page through the wrong rows.
    return {strictjson::optionalMember<QString>(o, "profileId"_L1, path),
            strictjson::optionalMember<qint64>(o, "limit"_L1, path),
            strictjson::optionalMember<qint64>(o, "offset"_L1, path)};
}

QJsonValue JsonCodec<ListInquiryConversationsArguments>::encode(const ListInquiryConversationsArguments& v) {
    // Starts empty because no filter is mandatory; a listing without arguments is a valid call.
    QJsonObject o;
    strictjson::putOptional(o, "profileId"_L1, v.profileId);
    strictjson::putOptional(o, "limit"_L1, v.limit);
    strictjson::putOptional(o, "offset"_L1, v.offset);
    return o;
}

ListDiscoveryRequestsArguments JsonCodec<ListDiscoveryRequestsArguments>::decode(JsonRef value,
                                                                                 const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // `profileId` and `slug` share a type, as do `limit` and `offset`, so the compiler would not
    // notice either pair changing places.
    return {strictjson::optionalMember<QString>(o, "profileId"_L1, path),
            strictjson::optionalMember<QString>(o, "slug"_L1, path),
            strictjson::optionalMember<qint64>(o, "limit"_L1, path),
            strictjson::optionalMember<qint64>(o, "offset"_L1, path)};
}

QJsonValue JsonCodec<ListDiscoveryRequestsArguments>::encode(const ListDiscoveryRequestsArguments& v) {
    QJsonObject o;
    strictjson::putOptional(o, "profileId"_L1, v.profileId);
    strictjson::putOptional(o, "slug"_L1, v.slug);
    strictjson::putOptional(o, "limit"_L1, v.limit);
    strictjson::putOptional(o, "offset"_L1, v.offset);
    return o;
}

SendInquiryMessageArguments JsonCodec<SendInquiryMessageArguments>::decode(JsonRef value,
                                                                           const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Three strings in a row are matched by position alone: conversation, client message id, then
    // text.
    return {decodeRequired<QString>(o, "conversationId"_L1, path),
            decodeRequired<QString>(o, "clientMessageId"_L1, path),
            decodeRequired<QString>(o, "message"_L1, path),
            decodeRequired<qint64>(o, "expectedSequence"_L1, path)};
}

QJsonValue JsonCodec<SendInquiryMessageArguments>::encode(const SendInquiryMessageArguments& v) {
    // These members are written whatever they hold: an empty message goes out as an empty string,
    // an untouched `expectedSequence` as 0.
    return QJsonObject{{"conversationId"_L1, v.conversationId},
                       {"clientMessageId"_L1, v.clientMessageId},
                       {"message"_L1, v.message},
                       {"expectedSequence"_L1, v.expectedSequence}};
}

ReplyDiscoveryRequestArguments JsonCodec<ReplyDiscoveryRequestArguments>::decode(JsonRef value,
                                                                                 const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Filled member by member, because the four-argument constructor would copy `responseId` into
    // `requestId`. Read this way, an object with "r1" as one and "r2" as the other keeps both
    // values.
    ReplyDiscoveryRequestArguments a;
    a.inquiryId = decodeRequired<QString>(o, "inquiryId"_L1, path);
    a.responseId = decodeRequired<QString>(o, "responseId"_L1, path);
    a.message = decodeRequired<QString>(o, "message"_L1, path);
    a.structuredResponse = strictjson::optionalMember<FlooringResultBody>(o, "structuredResponse"_L1, path);
    a.requestId = decodeRequired<QString>(o, "requestId"_L1, path);
    return a;
}

QJsonValue JsonCodec<ReplyDiscoveryRequestArguments>::encode(const ReplyDiscoveryRequestArguments& v) {
    // Writes both ids as they stand. It is the constructor that makes them equal, so code that
    // sets the members itself has to keep them equal.
    QJsonObject o{{"inquiryId"_L1, v.inquiryId},
                  {"responseId"_L1, v.responseId},
                  {"message"_L1, v.message},
                  {"requestId"_L1, v.requestId}};
    strictjson::putOptional(o, "structuredResponse"_L1, v.structuredResponse);
    return o;
}

CloseInquiryConversationArguments
JsonCodec<CloseInquiryConversationArguments>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Closing carries a client message id and an expected sequence just as sending does, but no
    // text.
    return {decodeRequired<QString>(o, "conversationId"_L1, path),
            decodeRequired<QString>(o, "clientMessageId"_L1, path),
            decodeRequired<qint64>(o, "expectedSequence"_L1, path)};
}

QJsonValue JsonCodec<CloseInquiryConversationArguments>::encode(const CloseInquiryConversationArguments& v) {
    return QJsonObject{{"conversationId"_L1, v.conversationId},
                       {"clientMessageId"_L1, v.clientMessageId},
                       {"expectedSequence"_L1, v.expectedSequence}};
}

} // namespace orvane
