#pragma once

#include <QString>

#include <optional>

namespace orvane {

// Merges a finished transcript into a composer's text and says where the cursor goes.
// Positions count characters as the person sees them (grapheme clusters).
namespace TranscriptInsertion {

struct Selection {
    qsizetype start = 0;
    qsizetype end = 0;
    static Selection caret(qsizetype position) { return {position, position}; }
    bool operator==(const Selection&) const = default;
};

struct Result {
    QString value;
    qsizetype cursor = 0;
    bool operator==(const Result&) const = default;
};

// Without a selection the transcript becomes a new paragraph after the text.
Result insert(const QString& text, std::optional<Selection> selection, const QString& transcript);

} // namespace TranscriptInsertion

// A live transcript in three tiers of words, so the newest words can be shown largest.
struct TranscriptCascade {
    static constexpr int latestWordCount = 12;
    static constexpr int middleWordCount = 18;

    QString older;
    QString middle;
    QString latest;

    explicit TranscriptCascade(const QString& text);
    bool operator==(const TranscriptCascade&) const = default;
};

} // namespace orvane
