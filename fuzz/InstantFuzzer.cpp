// The instant and day readers on arbitrary text. What they read must be written back as the
// service's form and read again as the same value; day arithmetic must stay within valid days.

#include "fuzz/FuzzCheck.h"

#include "api/core/CalendarDay.h"
#include "api/core/OrvaneCoding.h"

#include <cstring>

namespace {

using namespace orvane;

void checkInstant(const QString& text) {
    const std::optional<QDateTime> instant = OrvaneCoding::parseISO8601(text);
    if (!instant)
        return;
    FUZZ_CHECK(instant->isValid());
    FUZZ_CHECK(instant->timeSpec() == Qt::UTC);
    const QString written = OrvaneCoding::formatISO8601(*instant);
    const std::optional<QDateTime> reread = OrvaneCoding::parseISO8601(written);
    if (!reread || *reread != *instant) {
        std::fprintf(stderr, "%s is written as %s, which reads differently\n", qPrintable(text),
                     qPrintable(written));
        FUZZ_CHECK(false);
    }
}

void checkDay(const QString& text, qint64 offset) {
    const std::optional<CalendarDay> day = CalendarDay::fromString(text);
    if (!day)
        return;
    FUZZ_CHECK(day->isoString() == text);
    FUZZ_CHECK(day->month >= 1 && day->month <= 12 && day->day >= 1 && day->day <= 31);
    const QTimeZone utc = OrvaneCoding::utcCalendar();
    const QDateTime noon = day->date(utc);
    FUZZ_CHECK(noon.isValid());
    const CalendarDay moved = day->adding(offset, utc);
    FUZZ_CHECK(moved.month >= 1 && moved.month <= 12 && moved.day >= 1 && moved.day <= 31);
    const CalendarDay back = CalendarDay::fromDate(moved.date(utc), utc);
    FUZZ_CHECK(back == moved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first eight bytes, when there are more, are a day count for the arithmetic.
    qint64 offset = 0;
    if (size > 8) {
        std::memcpy(&offset, data, sizeof offset);
        offset %= 4'000'000; // beyond about ten thousand years either way
        data += 8;
        size -= 8;
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    checkInstant(text);
    checkDay(text, offset);

    // The same text as a JSON string in an instant field and in a day field.
    const QByteArray json = OrvaneCoding::serialize(text);
    try {
        const QDateTime instant = OrvaneCoding::decode<QDateTime>(json);
        FUZZ_CHECK(instant.isValid());
        FUZZ_CHECK(OrvaneCoding::decode<QDateTime>(OrvaneCoding::encode(instant)) == instant);
    } catch (const DecodingError&) {
    }
    try {
        const CalendarDay day = OrvaneCoding::decode<CalendarDay>(json);
        FUZZ_CHECK(OrvaneCoding::decode<CalendarDay>(OrvaneCoding::encode(day)) == day);
    } catch (const DecodingError&) {
    }
    return 0;
}
