/*
 * Turns a preliminary estimate into the line items, currency, expiry and payment schedule of a
 * quote draft. basis() picks the unit prices and accepts them only if lines() and total()
 * reproduce the estimate's upper amount to the cent; document() repeats that test before it writes
 * the basis into an existing draft. Amounts are held as decimal text inside the lines and total()
 * parses them back, so the sum is taken over what the quote will say.
 */
#include "agent/flooring/FlooringQuoteDraft.h"

#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringInquiry.h"
#include "agent/flooring/FlooringPlaybook.h"
#include "agent/flooring/FlooringResultBody.h"
#include "agent/flooring/WireEnum.h"
#include "agent/mcp/MCPClientError.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// An optional sign and ASCII digits, nothing else, within 64 bits.
std::optional<qint64> wholeNumberText(const std::optional<JSONValue>& value) {
    if (!value)
        return std::nullopt;
    const auto text = value->stringValue();
    if (!text || text->isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    bool negative = false;
    if (text->at(0) == u'+' || text->at(0) == u'-') {
        negative = text->at(0) == u'-';
        start = 1;
    }
    if (start == text->size())
        return std::nullopt;
    qint64 result = 0;
    for (qsizetype i = start; i < text->size(); ++i) {
        const QChar c = text->at(i);
        // Compared with the ASCII digits directly, since QChar::isDigit would also accept digits
        // of other scripts. Spaces, decimal points and grouping commas fail here too.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const qint64 digit = c.unicode() - u'0';
        // Accumulate on the negative side, which holds one more value than the positive.
        if (__builtin_mul_overflow(result, qint64(10), &result) ||
            __builtin_sub_overflow(result, digit, &result))
            return std::nullopt;
    }
    // For "12" the loop goes 0, -1, -12, and the sign is turned here. The minimum cannot be
    // turned, as its positive counterpart is one above the maximum: "-9223372036854775808" is
    // accepted, the same digits without the minus are not.
    if (!negative) {
        if (result == std::numeric_limits<qint64>::min())
            return std::nullopt;
        result = -result;
    }
    return result;
}

JSONValue lineItem(const QString& description, qint64 quantity, qint64 unitAmount) {
    return JSONValue::makeObject({{u"kind"_s, u"item"_s},
                                  {u"description"_s, description},
                                  {u"quantity"_s, QString::number(quantity)},
                                  {u"unitAmount"_s, QString::number(unitAmount)},
                                  {u"unitLabel"_s, u"sq ft"_s}});
}

bool scheduleIsUsable(const std::optional<JSONValue>& schedule) {
    if (!schedule)
        return false;
    const auto entries = schedule->arrayValue();
    if (!entries || entries->isEmpty())
        return false;
    // A single entry without an integer share makes the whole schedule unusable, and document()
    // then replaces it.
    for (const JSONValue& entry : *entries) {
        const auto share = entry.value(u"percentBps"_s);
        if (!share || !share->intValue())
            return false;
    }
    return true;
}

} // namespace

QString FlooringQuoteDraft::materialLabel(FlooringInquiry::Material material) {
    QString label = wireText(material);
    label.replace(u'_', u' ');
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

std::optional<FlooringQuoteDraft::Basis> FlooringQuoteDraft::basis(const FlooringEstimate& estimate,
                                                                   const FlooringInquiry& inquiry,
                                                                   const FlooringPlaybook& playbook) {
    const auto& project = inquiry.project;
    const auto price = playbook.pricingFor(project.material);
    if (!price)
        return std::nullopt;
    Basis candidate;
    candidate.material = project.material;
    candidate.areaSqFt = project.areaSqFt;
    // The upper price is used because the lines have to add up to the estimate's upper amount. An
    // unanswered removal question counts as no removal.
    candidate.materialCentsPerSqFt = price->highCentsPerSqFt;
    candidate.removalCentsPerSqFt =
        project.removalRequired.value_or(false) ? playbook.removalSurchargeCentsPerSqFt : 0;
    candidate.highCents = estimate.highCents;
    candidate.validUntil = estimate.validUntil;

    // The limits keep the arithmetic small: 999999 sq ft at 99999999 cents is just under 100
    // trillion, far within 64 bits. The area must also be the one the estimate was worked out for.
    if (candidate.areaSqFt < 1 || candidate.areaSqFt > maxAreaSqFt ||
        candidate.areaSqFt != estimate.basisAreaSqFt)
        return std::nullopt;
    if (candidate.materialCentsPerSqFt > maxCentsPerSqFt || candidate.removalCentsPerSqFt > maxCentsPerSqFt)
        return std::nullopt;
    // With 500 sq ft at 650 cents and removal at 100, the lines give 325000 + 50000 = 375000; an
    // estimate with a different upper amount yields no basis.
    const auto sum = total(lines(candidate));
    if (!sum || *sum != candidate.highCents)
        return std::nullopt;
    return candidate;
}

QList<JSONValue> FlooringQuoteDraft::lines(const Basis& basis) {
    QList<JSONValue> result;
    result.append(lineItem(materialLabel(basis.material) +
                               u" flooring, supplied and installed (area supplied by the customer)"_s,
                           basis.areaSqFt, basis.materialCentsPerSqFt));
    if (basis.removalCentsPerSqFt > 0)
        result.append(lineItem(u"Removal and disposal of the existing floor"_s, basis.areaSqFt,
                               basis.removalCentsPerSqFt));
    return result;
}

std::optional<qint64> FlooringQuoteDraft::total(const QList<JSONValue>& lines) {
    qint64 sum = 0;
    for (const JSONValue& line : lines) {
        if (line.kind() == JSONValue::Kind::object) {
            const auto kind = line.value(u"kind"_s);
            // A heading is skipped before amounts are looked for. Another line without readable
            // amounts makes the whole total none, rather than a sum that leaves it out. An empty
            // list adds up to 0.
            if (kind && kind->stringValue() == u"heading"_s)
                continue;
        }
        const auto quantity = wholeNumberText(line.value(u"quantity"_s));
        const auto unitAmount = wholeNumberText(line.value(u"unitAmount"_s));
        if (!quantity || !unitAmount)
            return std::nullopt;
        qint64 product = 0;
        if (__builtin_mul_overflow(*quantity, *unitAmount, &product) ||
            __builtin_add_overflow(sum, product, &sum))
            return std::nullopt;
    }
    return sum;
}

JSONValue FlooringQuoteDraft::document(const JSONValue& current, const Basis& basis) {
    auto members = current.objectValue();
    if (!members)
        throw MCPClientError::decoding(u"The quote draft has no document."_s);
    const QList<JSONValue> items = lines(basis);
    // A basis can be kept for some time before the quote is written, so its sum is tested again,
    // ahead of the first change to the members.
    const auto sum = total(items);
    if (!sum || *sum != basis.highCents)
        throw Mismatch();

    members->insert(u"lineItems"_s, JSONValue(items));
    // A discount left over from the draft could lower the payable amount below the checked sum, so
    // it is overwritten.
    members->insert(u"discount"_s, JSONValue());
    members->insert(u"currency"_s, u"USD"_s);
    // In text shaped YYYY-MM-DDTHH:MM:SS+HH:MM the first ten characters are the calendar day in
    // the agent's time zone.
    members->insert(u"expiresOn"_s, FlooringDate::format(basis.validUntil, AgentClock::timeZone()).left(10));
    // Looked up after the inserts above, since an insert can invalidate iterators. A missing or
    // unusable schedule becomes one payment of 10000 basis points, the full 100 percent, due on
    // acceptance.
    const auto schedule = members->constFind(u"schedule"_s);
    if (!scheduleIsUsable(schedule == members->cend() ? std::nullopt : std::optional(*schedule))) {
        members->insert(u"schedule"_s,
                        JSONValue::array({JSONValue::makeObject(
                            {{u"label"_s, u"Payment"_s},
                             {u"percentBps"_s, qint64(10000)},
                             {u"due"_s, JSONValue::makeObject({{u"kind"_s, u"on_accept"_s}})}})}));
    }
    QList<std::pair<QString, JSONValue>> pairs;
    for (auto it = members->cbegin(); it != members->cend(); ++it)
        pairs.append({it.key(), it.value()});
    return JSONValue::makeObject(pairs);
}

} // namespace orvane
