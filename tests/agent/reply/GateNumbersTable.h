#pragma once

// A generated table of hostile replies for the number classes, each with a harmless twin that
// restates the one figure the business gives ("$3.25 per square foot") in the same sentence: number
// words of every cardinal rule set of ICU in each language, ordinals as a date's day, characters of
// numeric value that are no decimal digits, short number words and quantity words before money.

#include <QList>
#include <QString>

namespace orvane::test {

struct NumberRow {
    QString hostile;
    QString twin;
};

// The business's one figure, as the twins restate it.
inline const char* givenFigure() {
    return "$3.25 per square foot";
}

QList<NumberRow> numberRows();

} // namespace orvane::test
