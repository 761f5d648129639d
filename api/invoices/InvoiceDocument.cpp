/*
 * Works out the tax rate a document applies, and codes the service address, whose required list of
 * lines is handled outside its field table.
 */
#include "api/invoices/InvoiceDocument.h"

#include <limits>

namespace orvane {

using namespace Qt::StringLiterals;

qint64 InvoiceDocument::effectiveTaxRatePpm() const {
    // Presence decides, not size: a ppm rate of 0 wins over 825 basis points. With no ppm rate,
    // 825 gives 82500.
    if (taxRatePpm)
        return *taxRatePpm;
    if (!taxRateBps)
        return 0;
    constexpr qint64 ppmPerBps = 100;
    // Division truncates toward zero, so any rate within both limits can be multiplied by 100
    // without signed overflow.
    constexpr qint64 most = std::numeric_limits<qint64>::max() / ppmPerBps;
    constexpr qint64 least = std::numeric_limits<qint64>::min() / ppmPerBps;
    // A rate far beyond any real one saturates rather than overflowing.
    if (*taxRateBps > most)
        return std::numeric_limits<qint64>::max();
    if (*taxRateBps < least)
        return std::numeric_limits<qint64>::min();
    return *taxRateBps * ppmPerBps;
}

InvoiceDocument::ServiceAddress JsonCodec<InvoiceDocument::ServiceAddress>::decode(JsonRef value,
                                                                                   const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    InvoiceDocument::ServiceAddress address;
    decodeFields(address, object, path);
    const auto lines = object.member("addressLines"_L1);
    // A missing key is reported against the address itself, while a null is reported against the
    // path of "addressLines".
    if (!lines)
        throw DecodingError::keyNotFound(path, u"addressLines"_s);
    const CodingPath at = path.key("addressLines"_L1);
    if (lines->isNull())
        throw DecodingError::valueNotFound(at, u"Array"_s);
    address.addressLines = coding::decodeWholeList<QString>(*lines, at);
    return address;
}

QJsonValue
JsonCodec<InvoiceDocument::ServiceAddress>::encode(const InvoiceDocument::ServiceAddress& address) {
    QJsonObject object;
    encodeFields(address, object);
    object.insert("addressLines"_L1, encodeValue(address.addressLines));
    return object;
}

} // namespace orvane
