#pragma once

#include <mutex>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

namespace orvane {

// One stretch of a block's text with the same inline styles.
struct MarkdownSpan {
    QString text;
    bool emphasis = false;
    bool strong = false;
    bool strikethrough = false;
    bool code = false; // drawn in the code font on the code fill
    QUrl link;         // empty, or a link whose scheme may be opened

    friend bool operator==(const MarkdownSpan&, const MarkdownSpan&) = default;
};

// A Markdown text as an ordered list of display blocks. The parsing is Qt's (the same reader
// QTextDocument uses); this only regroups its blocks and drops links that must never open.
class MarkdownDocument {
public:
    enum class Kind { paragraph, heading, bullet, numbered, code, quote };

    struct Block {
        int id = 0; // position in `blocks`
        Kind kind = Kind::paragraph;
        int level = 0;   // heading: 1 for a top-level heading
        int ordinal = 0; // numbered: the list item's number
        QList<MarkdownSpan> spans;
        bool hasInertLinks = false;

        QString plainText() const;
        friend bool operator==(const Block&, const Block&) = default;
    };

    MarkdownDocument() = default;
    explicit MarkdownDocument(const QString& markdown);

    const QList<Block>& blocks() const { return blocks_; }
    friend bool operator==(const MarkdownDocument&, const MarkdownDocument&) = default;

    // http, https and mailto, in any letter case; a link without a scheme is not safe.
    static bool isAllowed(const QUrl& url);
    static const QString& inertLinkHint();
    // The shared cache's document for the text; callable from any thread.
    static MarkdownDocument cached(const QString& markdown);

private:
    QList<Block> blocks_;
};

// Parsed documents by their full source text, so re-rendering a streaming reply or a scrolling
// transcript parses each distinct text once. Cleared wholesale when it would pass its limit.
class MarkdownDocumentCache {
public:
    static constexpr int limit = 256;

    static MarkdownDocumentCache& shared();

    // The lock is never held while parsing: two callers missing on one text both parse it.
    MarkdownDocument document(const QString& markdown);
    qint64 parseCount() const;
    int size() const;

private:
    mutable std::mutex mutex_;
    QHash<QString, MarkdownDocument> documents_;
    qint64 parseCount_ = 0;
};

} // namespace orvane
