#include "design/views/MarkdownDocument.h"

#include <QFont>
#include <QHash>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <vector>

namespace orvane {

namespace {

struct ListLevel {
    int indent = 0;
    int ordinal = 0;
    bool ordered = false;
};

bool isOrderedStyle(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return true;
    default:
        return false;
    }
}

// The numbers of the ordered list items in the source, in order. Qt's reader keeps each item's
// place in its list but drops the number a list starts at, so "3." after a paragraph would
// read as 1 again. This scan follows the reader's rules closely enough for the common cases:
// fenced code is skipped, a quote's markers are stripped, and a number other than 1 does not
// interrupt a paragraph. Where its count disagrees with the reader's, it is not used.
QList<int> orderedItemNumbers(const QString& markdown) {
    static const QRegularExpression item(QStringLiteral("^( *)(\\d{1,9})[.)]( |\\t|$)"));
    static const QRegularExpression quote(QStringLiteral("^ {0,3}> ?"));
    QList<int> numbers;
    QString fence;
    bool previousBlank = true;
    bool inList = false;
    for (QString line : markdown.split(QLatin1Char('\n'))) {
        line.replace(QLatin1Char('\t'), QStringLiteral("    "));
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        while (true) {
            const QRegularExpressionMatch marker = quote.match(line);
            if (!marker.hasMatch())
                break;
            line.remove(0, marker.capturedLength());
        }
        const QString trimmed = line.trimmed();
        if (!fence.isEmpty()) {
            if (trimmed.startsWith(fence))
                fence.clear();
            continue;
        }
        if (trimmed.startsWith(QLatin1String("```")) || trimmed.startsWith(QLatin1String("~~~"))) {
            fence = trimmed.left(3);
            previousBlank = false;
            continue;
        }
        if (trimmed.isEmpty()) {
            previousBlank = true;
            continue;
        }
        const QRegularExpressionMatch match = item.match(line);
        int indent = 0;
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
        if (match.hasMatch() && (inList || indent < 4)) {
            const int number = match.captured(2).toInt();
            if (previousBlank || inList || number == 1) {
                numbers.append(number);
                inList = true;
                previousBlank = false;
                continue;
            }
        }
        // After a blank line, text back at the margin ends the list.
        if (previousBlank && indent < 2 && !trimmed.startsWith(QLatin1Char('-')) &&
            !trimmed.startsWith(QLatin1Char('*')) && !trimmed.startsWith(QLatin1Char('+')))
            inList = false;
        previousBlank = false;
    }
    return numbers;
}

// The number each ordered list of the parsed document starts at, when the source says so.
QHash<const QTextList*, int> listStarts(const QTextDocument& parsed, const QString& markdown) {
    struct Item {
        const QTextList* list;
        int index;
    };
    QList<Item> items;
    for (QTextBlock block = parsed.begin(); block != parsed.end(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list && isOrderedStyle(list->format().style()))
            items.append({list, list->itemNumber(block)});
    }
    QHash<const QTextList*, int> starts;
    if (items.isEmpty())
        return starts;
    const QList<int> numbers = orderedItemNumbers(markdown);
    if (numbers.size() != items.size())
        return starts;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].index == 0)
            starts.insert(items[i].list, numbers[i]);
    }
    return starts;
}

// Where a block sits among the lists around it. Qt flattens nested lists into blocks that each
// name their own list and its depth, so the chain of enclosing items is rebuilt as blocks pass.
struct ListChain {
    std::vector<ListLevel> levels; // outermost first
    QHash<const QTextList*, int> starts;

    void enterItem(const QTextBlock& block) {
        const QTextList* list = block.textList();
        const int indent = list->format().indent();
        while (!levels.empty() && levels.back().indent >= indent)
            levels.pop_back();
        levels.push_back({indent, starts.value(list, 1) + list->itemNumber(block),
                          isOrderedStyle(list->format().style())});
    }
    // A further paragraph of a list item carries the item's depth as its own indent.
    void continueAt(int indent) {
        while (!levels.empty() && levels.back().indent > indent)
            levels.pop_back();
    }
    // An ordered list anywhere in the chain makes the item numbered; the outermost item's
    // number is the one shown.
    std::pair<MarkdownDocument::Kind, int> kind() const {
        bool ordered = false;
        for (const ListLevel& level : levels)
            ordered = ordered || level.ordered;
        if (ordered)
            return {MarkdownDocument::Kind::numbered, levels.front().ordinal};
        return {MarkdownDocument::Kind::bullet, 0};
    }
};

} // namespace

QString MarkdownDocument::Block::plainText() const {
    QString text;
    for (const MarkdownSpan& span : spans)
        text += span.text;
    return text;
}

MarkdownDocument::MarkdownDocument(const QString& markdown) {
    if (markdown.isEmpty())
        return;
    QTextDocument parsed;
    // Raw HTML in service or model text stays text.
    parsed.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub) |
                                     QTextDocument::MarkdownNoHTML);

    Block current;
    bool open = false;
    bool previousWasCode = false;
    ListChain lists;
    lists.starts = listStarts(parsed, markdown);

    const auto close = [&] {
        if (!open)
            return;
        open = false;
        if (current.spans.isEmpty() || current.plainText().isEmpty())
            return;
        // Qt has already dropped the line feed that ends a code block's last line.
        current.id = int(blocks_.size());
        blocks_.append(current);
    };

    for (QTextBlock block = parsed.begin(); block != parsed.end(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const bool isCode = format.hasProperty(QTextFormat::BlockCodeLanguage) ||
                            format.hasProperty(QTextFormat::BlockCodeFence);

        if (block.textList())
            lists.enterItem(block);
        else if (format.indent() > 0)
            lists.continueAt(format.indent());
        else
            lists.levels.clear();

        // Qt gives each line of a code block a block of its own; they are one block here.
        const bool continuesCode = isCode && previousWasCode && open;
        previousWasCode = isCode;
        if (continuesCode) {
            if (current.spans.isEmpty())
                current.spans.append(MarkdownSpan{});
            current.spans.last().text += QLatin1Char('\n');
        } else {
            close();
            current = Block{};
            open = true;
            if (format.headingLevel() > 0) {
                current.kind = Kind::heading;
                current.level = format.headingLevel();
            } else if (isCode) {
                current.kind = Kind::code;
            } else if (format.property(QTextFormat::BlockQuoteLevel).toInt() > 0) {
                current.kind = Kind::quote;
            } else if (!lists.levels.empty()) {
                const auto [kind, ordinal] = lists.kind();
                current.kind = kind;
                current.ordinal = ordinal;
            }
        }

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            MarkdownSpan span;
            span.text = fragment.text();
            span.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            span.emphasis = chars.fontItalic();
            // Headings are bold in Qt's reading; their weight is the heading's own style here.
            span.strong = current.kind != Kind::heading && chars.fontWeight() >= QFont::Bold;
            span.strikethrough = chars.fontStrikeOut();
            span.code = current.kind != Kind::code && chars.fontFixedPitch();
            if (chars.isAnchor() && !chars.anchorHref().isEmpty()) {
                const QUrl url(chars.anchorHref());
                if (isAllowed(url))
                    span.link = url;
                else
                    current.hasInertLinks = true;
            }
            current.spans.append(span);
        }
    }
    close();
}

bool MarkdownDocument::isAllowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

const QString& MarkdownDocument::inertLinkHint() {
    static const QString hint = QStringLiteral("Unsupported link — Orvane will not open this");
    return hint;
}

MarkdownDocument MarkdownDocument::cached(const QString& markdown) {
    return MarkdownDocumentCache::shared().document(markdown);
}

MarkdownDocumentCache& MarkdownDocumentCache::shared() {
    static MarkdownDocumentCache cache;
    return cache;
}

MarkdownDocument MarkdownDocumentCache::document(const QString& markdown) {
    {
        const std::lock_guard lock(mutex_);
        const auto found = documents_.constFind(markdown);
        if (found != documents_.cend())
            return *found;
    }
    MarkdownDocument parsed(markdown);
    const std::lock_guard lock(mutex_);
    if (documents_.size() >= limit)
        documents_.clear();
    documents_.insert(markdown, parsed);
    ++parseCount_;
    return parsed;
}

qint64 MarkdownDocumentCache::parseCount() const {
    const std::lock_guard lock(mutex_);
    return parseCount_;
}

int MarkdownDocumentCache::size() const {
    const std::lock_guard lock(mutex_);
    return int(documents_.size());
}

} // namespace orvane
