#pragma once

#include "kit/workspace/DateText.h"

#include <QLocale>
#include <QString>

namespace orvane {

// The display format of a field that edits a day and a time, in the person's locale: its short
// date with the year written in full, then its short time without seconds ("M/d/yyyy h:mm AP",
// "dd/MM/yyyy HH:mm"). Written by the same formatter as the pages' days (`DateText`).
inline QString dateTimeFieldFormat(const QLocale& locale = QLocale()) {
    return DateText::fieldFormatWithTime(locale);
}
// The same for a field that edits a day alone.
inline QString dateFieldFormat(const QLocale& locale = QLocale()) {
    return DateText::fieldFormat(locale);
}

} // namespace orvane
