// The flooring contract from arbitrary bytes: the inquiry a lead form carries and the result
// body a model or a stored reply gives, with the customer text, the checks of a result against
// an inquiry and the rules' own answer to the inquiry. A record that decodes is written, and
// once written reads back unchanged; a date the contract takes is written in its own form and
// read back as the same instant.

#include "fuzz/FuzzCheck.h"

#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringInquiry.h"
#include "agent/flooring/FlooringResultBody.h"
#include "agent/flooring/FlooringResultValidator.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/SampleInquiries.h"
#include "api/core/OrvaneCoding.h"

namespace {

using namespace orvane;

// The contract writes its date-times in whole seconds, so a record read with fractions of a
// second changes once, on its first write; what was written then reads back as it stands.
template <class T>
std::optional<T> decodedRoundTrip(const QByteArray& bytes) {
    std::optional<T> first;
    try {
        first = OrvaneCoding::decode<T>(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
    QByteArray written;
    try {
        written = OrvaneCoding::encode(*first);
        const T second = OrvaneCoding::decode<T>(written);
        const QByteArray rewritten = OrvaneCoding::encode(second);
        if (rewritten != written || !(OrvaneCoding::decode<T>(rewritten) == second)) {
            std::fprintf(stderr, "%s written as %s is written again as %s\n", coding::typeName<T>(),
                         written.constData(), rewritten.constData());
            FUZZ_CHECK(false);
        }
    } catch (const EncodingError& error) {
        std::fprintf(stderr, "%s: a decoded record cannot be written: %s\n", coding::typeName<T>(),
                     error.what());
        FUZZ_CHECK(false);
    } catch (const DecodingError& error) {
        std::fprintf(stderr, "%s: the written record does not read back: %s\n%s\n", coding::typeName<T>(),
                     error.what(), written.constData());
        FUZZ_CHECK(false);
    }
    return first;
}

void checkDate(QStringView text) {
    const std::optional<QDateTime> parsed = FlooringDate::parse(text);
    if (!parsed)
        return;
    FUZZ_CHECK(parsed->isValid());
    for (const QTimeZone& zone : {QTimeZone::utc(), AgentClock::timeZone()}) {
        const QString written = FlooringDate::format(*parsed, zone);
        const std::optional<QDateTime> reread = FlooringDate::parse(written);
        if (!reread || *reread != FlooringDate::wholeSeconds(*parsed)) {
            std::fprintf(stderr, "%s is written %s and reads back as %s\n", qPrintable(text.toString()),
                         qPrintable(written),
                         reread ? qPrintable(reread->toString(Qt::ISODateWithMs)) : "nothing");
            FUZZ_CHECK(false);
        }
    }
    formatBusinessDate(*parsed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzQuietQtLogs();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QList<FlooringInquiry> samples{SampleInquiries::estimateLVP(),
                                                SampleInquiries::inspection()};

    const std::optional<FlooringInquiry> inquiry = decodedRoundTrip<FlooringInquiry>(bytes);
    if (const std::optional<FlooringResultBody> body = decodedRoundTrip<FlooringResultBody>(bytes)) {
        body->message();
        for (const FlooringInquiry& against : samples) {
            const bool valid = FlooringResultValidator::isValid(*body, against, SampleInquiries::now());
            FUZZ_CHECK(valid ==
                       FlooringResultValidator::violations(*body, against, SampleInquiries::now()).isEmpty());
        }
    }
    // The rules answer a decoded inquiry only with a result that passes the checks.
    if (inquiry) {
        const FlooringPlaybook& playbook = ResponderPlaybook::sampleFlooringContractor();
        for (const bool approval : {false, true}) {
            const std::optional<FlooringDecision> decision = FlooringRulesEngine::evaluate(
                *inquiry, playbook, SampleInquiries::now(), approval, AgentClock::calendar());
            if (decision) {
                FUZZ_CHECK(
                    FlooringResultValidator::isValid(decision->body, *inquiry, SampleInquiries::now()));
                decision->message();
            }
        }
    }
    checkDate(QString::fromUtf8(bytes));
    return 0;
}
