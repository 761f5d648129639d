#pragma once

// A census of the figures of a text that knows no grammar and nothing of the gate's reader: it
// marks every run of characters with a Unicode numeric value, every word a spell-out rule set of
// ICU writes alone for a number (cardinal and ordinal, every gender and case, every language ICU
// spells), the compounds of a hundred or a thousand it writes as one word ("ezerkétszáz") and
// the same past the one it glues before them, run together ("hundratjugo", "stodvadsať"), the
// numbers Korean and Thai write in words without
// blanks, and the quantity words of its own list. It reads Qt and ICU alone.

#include <QList>
#include <QSet>
#include <QString>

namespace orvane::census {

struct Mark {
    enum class Source { numeric, spelled, quantity };
    qsizetype start = 0;
    qsizetype end = 0;
    Source source = Source::numeric;
};

class NumberCensus {
public:
    NumberCensus();
    QList<Mark> marks(const QString& text) const;
    // The words it marks, sorted: for texts of random words.
    QList<QString> words() const;

private:
    QSet<QString> m_spelled;
    QSet<QString> m_quantities;
    QList<QString> m_glued; // Korean and Thai spellings, longest first
};

} // namespace orvane::census
