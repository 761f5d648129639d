#pragma once

#include <QLocale>
#include <QString>

namespace orvane {

// The display format of a field that edits a day and a time, in the person's locale: its short
// date with the year written in full, then its short time without seconds ("M/d/yyyy h:mm AP",
// "dd/MM/yyyy HH:mm"). Pages write times without seconds, and a two-digit year cannot be typed
// into a field unambiguously.
QString dateTimeFieldFormat(const QLocale& locale = QLocale());
// The same for a field that edits a day alone.
QString dateFieldFormat(const QLocale& locale = QLocale());

} // namespace orvane
