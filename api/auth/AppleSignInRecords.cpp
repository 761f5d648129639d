/*
 * Decodes a sign-in answer by reading the "needsAnswers" flag first, then either the session or
 * the continuation.
 */
#include "api/auth/AppleSignInRecords.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

AppleSignInOutcome JsonCodec<AppleSignInOutcome>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    bool needsAnswers = false;
    // An absent or null flag means false, so a plain session reply needs no flag.
    if (const auto flag = object.member("needsAnswers"_L1); flag && !flag->isNull())
        needsAnswers = decodeValue<bool>(*flag, path.key("needsAnswers"_L1));
    // The session's fields sit beside the flag, so the same object is decoded again.
    if (!needsAnswers)
        return AppleSignInOutcome::session(decodeValue<HandoffExchangeResponse>(object, path));
    const auto continuation = object.member("continuation"_L1);
    if (!continuation)
        throw DecodingError::keyNotFound(path, QStringLiteral("continuation"));
    if (continuation->isNull())
        throw DecodingError::valueNotFound(path.key("continuation"_L1), QStringLiteral("String"));
    return AppleSignInOutcome::needsAnswers(decodeValue<QString>(*continuation, path.key("continuation"_L1)));
}

} // namespace orvane
