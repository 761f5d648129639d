/*
 * Shows Markdown as a QTextDocument filled from cached parsed blocks, in a browser widget with its
 * scroll bars off and its height taken from its text. A new text, a new colour and a change of
 * appearance all end in render, which has fill rewrite the document and tag code and quote blocks
 * through their user state. paintEvent reads those tags back and draws the backgrounds before the
 * base class draws the text. Each rewrite also empties the kept heights, so the next layout pass
 * measures afresh through heightForWidth. Clicked links come to activateLink instead of being
 * followed by the browser itself.
 */
#include "design/views/MarkdownTextView.h"

#include <cmath>
#include <memory>
#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

MarkdownTextView::MarkdownTextView(const QString& markdown, std::function<void(const QUrl&)> onLink,
                                   std::optional<OrvaneColor::Token> textColor, QWidget* parent)
    : QTextBrowser(parent)
    , onLink_(std::move(onLink))
    , textColor_(std::move(textColor)) {
    setReadOnly(true);
    // With this off, QTextBrowser does not load a clicked link as a new page; it only emits
    // anchorClicked, which leads to activateLink.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setFont(OrvaneFont::body());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // paintBlockMarks draws from x = 0, so a document margin would shift the text away from its
    // fills and bars.
    document()->setDocumentMargin(0);

    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownTextView::activateLink);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    // Connected before the first setMarkdownText below, so no height measured for an earlier
    // content outlives a rewrite.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { heights_.clear(); });
    // fill writes resolved colours into the character formats, so a repaint alone would keep the
    // old ones; the text has to be filled again.
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] {
        applyColor();
        render();
    });
    applyColor();
    setMarkdownText(markdown);
}

void MarkdownTextView::setMarkdownText(const QString& markdown) {
    markdown_ = markdown;
    render();
}

namespace {

// Marks the blocks that carry a painted background, in QTextBlock::userState.
enum BlockMark { plainMark = -1, codeMark = 1, quoteMark = 2 };

constexpr int blockSpacing = 8;
// Used twice: fill reserves it as margin around code, and paintBlockMarks grows the background by
// the same amount. The two must stay equal or the fill and its room drift apart.
constexpr int codePadding = 10;
constexpr int markerFrame = 16;
constexpr int markerGap = 8;
constexpr int quoteBarWidth = 2;
constexpr int quoteGap = 10;

QString markerText(const MarkdownDocument::Block& block) {
    return block.kind == MarkdownDocument::Kind::numbered ? QString::number(block.ordinal) + QLatin1Char('.')
                                                          : QStringLiteral("•");
}

QFont codeFont() {
    QFont font = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

// The description is reset on each pass, so the hint disappears when a new text has no inert link.
void MarkdownTextView::render() {
    const bool inert = fill(document(), markdown_, textColor());
    setAccessibleDescription(inert ? MarkdownDocument::inertLinkHint() : QString());
    updateGeometry();
    viewport()->update();
}

// Replaces whatever the document held. It touches no view state, so it works on any document, and
// an empty text leaves one empty block and returns false.
bool MarkdownTextView::fill(QTextDocument* doc, const QString& markdown, const QColor& bodyColor) {
    const MarkdownDocument parsed = MarkdownDocument::cached(markdown);
    doc->clear();
    doc->setDefaultFont(OrvaneFont::body());
    QTextCursor cursor(doc);
    bool inert = false;

    for (const MarkdownDocument::Block& block : parsed.blocks()) {
        using Kind = MarkdownDocument::Kind;
        inert = inert || block.hasInertLinks;
        QTextBlockFormat format;
        // Further margins add to this one: a later code block gets 8 + 10 = 18 above it, a later
        // heading 8 + 4 = 12, and a heading that opens the text just 4.
        format.setTopMargin(block.id == 0 ? 0 : blockSpacing);
        QTextCharFormat base;
        base.setFont(OrvaneFont::body());
        base.setForeground(bodyColor);
        QString marker;
        int mark = plainMark;

        switch (block.kind) {
        case Kind::heading:
            base.setFont(block.level <= 1 ? OrvaneFont::title(QFont::DemiBold) : OrvaneFont::headline());
            base.setForeground(OrvaneColor::textStrong());
            format.setTopMargin(format.topMargin() + 4);
            break;
        case Kind::paragraph:
            break;
        case Kind::bullet:
        case Kind::numbered: {
            marker = markerText(block);
            QFont markerFont = OrvaneFont::body();
            // A bullet narrower than 16 gets a frame of 16, so the left margin is 24, the first
            // line is pulled back by 24, and the tabs stand at 16 and 24. A number 30 wide widens
            // the frame instead: margin 38, tabs at 30 and 38.
            const int frame = std::max(markerFrame, QFontMetrics(markerFont).horizontalAdvance(marker));
            // A hanging indent: the marker sits right-aligned in its frame, wrapped lines start
            // under the text.
            format.setLeftMargin(frame + markerGap);
            format.setTextIndent(-(frame + markerGap));
            format.setTabPositions({QTextOption::Tab(frame, QTextOption::RightTab),
                                    QTextOption::Tab(frame + markerGap, QTextOption::LeftTab)});
            break;
        }
        case Kind::code:
            base.setFont(codeFont());
            base.setForeground(OrvaneColor::text());
            format.setTopMargin(format.topMargin() + codePadding);
            format.setBottomMargin(codePadding);
            format.setLeftMargin(codePadding);
            format.setRightMargin(codePadding);
            // Long code lines may wrap, since the view has no horizontal scroll bar to reach their
            // ends.
            format.setNonBreakableLines(false);
            mark = codeMark;
            break;
        case Kind::quote:
            base.setForeground(OrvaneColor::textMuted());
            format.setLeftMargin(quoteBarWidth + quoteGap);
            mark = quoteMark;
            break;
        }

        // A cleared document still has one empty block. The first parsed block, whose id is 0,
        // takes it over; inserting a block there would leave a blank line on top.
        if (block.id == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        // Both branches above leave the cursor in the block just formatted, so the mark lands on
        // it. The text inserted below holds no line feed from the source, so the block is not
        // split afterwards.
        cursor.block().setUserState(mark);
        if (!marker.isEmpty()) {
            QTextCharFormat markerFormat = base;
            markerFormat.setFont(OrvaneFont::body());
            markerFormat.setFontFixedPitch(false);
            markerFormat.setForeground(OrvaneColor::textMuted());
            // The first tab right-aligns the marker against the end of its frame, and the second
            // moves on to where the text starts.
            cursor.insertText(QStringLiteral("\t") + marker + QStringLiteral("\t"), markerFormat);
        }
        for (const MarkdownSpan& span : block.spans) {
            QTextCharFormat chars = base;
            if (span.emphasis)
                chars.setFontItalic(true);
            if (span.strong)
                chars.setFontWeight(QFont::Bold);
            if (span.strikethrough)
                chars.setFontStrikeOut(true);
            if (span.code) {
                chars.setFont(codeFont());
                // setFont overwrites the font properties set so far, so italics are applied again
                // after it. A link's underline is set further down for the same reason.
                chars.setFontItalic(span.emphasis);
                chars.setBackground(OrvaneColor::codeBackground());
            }
            if (!span.link.isEmpty()) {
                chars.setAnchor(true);
                // MarkdownDocument has already dropped links with other schemes, so a span's link
                // is either empty or one that activateLink will accept.
                chars.setAnchorHref(span.link.toString(QUrl::FullyEncoded));
                chars.setForeground(OrvaneColor::accent());
                chars.setFontUnderline(true);
            }
            // A three-line code block thus remains one text block with one mark, and
            // paintBlockMarks draws a single fill behind it.
            QString text = span.text;
            // Lines inside one block break without starting a new block.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, chars);
        }
    }
    return inert;
}

// The inner scope ends this painter before the base class opens its own on the viewport; two
// painters may not be active on one device.
void MarkdownTextView::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        // Block positions are in document coordinates, so the painter is moved by the scroll
        // offset to match them.
        painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        // textWidth is -1 while no width has been set; the viewport's width stands in then.
        const qreal fullWidth = document()->textWidth() > 0 ? document()->textWidth() : viewport()->width();
        paintBlockMarks(painter, document(), fullWidth);
    }
    QTextBrowser::paintEvent(event);
}

// The positions come from the document's last layout, so a caller lays the document out at its
// width first and moves the painter to the document's origin.
void MarkdownTextView::paintBlockMarks(QPainter& painter, const QTextDocument* document, qreal fullWidth) {
    for (QTextBlock block = document->begin(); block != document->end(); block = block.next()) {
        // Qt's default user state is -1, the same as plainMark, so blocks that were never marked
        // are passed over too.
        if (block.userState() != codeMark && block.userState() != quoteMark)
            continue;
        // The text's own rectangle: where the block's lines sit, without its margins.
        const QTextLayout* lines = block.layout();
        if (!lines)
            continue;
        const qreal top = lines->position().y() + lines->boundingRect().top();
        const qreal bottom = top + lines->boundingRect().height();
        if (block.userState() == codeMark) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(OrvaneColor::codeBackground());
            // Lines from 40 to 94 give a rectangle that starts at 30 and is 54 + 20 = 74 high. A
            // quote's bar keeps to the lines themselves, 40 to 94.
            painter.drawRoundedRect(QRectF(0, top - codePadding, fullWidth, bottom - top + 2 * codePadding),
                                    6, 6);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(OrvaneColor::borderStrong());
            painter.drawRoundedRect(QRectF(0, top, quoteBarWidth, bottom - top), 1, 1);
        }
    }
}

void MarkdownTextView::setTextColor(std::optional<OrvaneColor::Token> color) {
    textColor_ = std::move(color);
    applyColor();
    render();
}

// Resolved at each call and not stored, so the result follows the appearance in force.
QColor MarkdownTextView::textColor() const {
    return textColor_ ? OrvaneColor::color(*textColor_) : OrvaneColor::textPrimary();
}

// The filled text carries its own colours, so callers follow this with render to recolour it. The
// transparent base lets the marks painted beneath the text show through.
void MarkdownTextView::applyColor() {
    QPalette palette = this->palette();
    const QColor text = textColor();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    setPalette(palette);
    viewport()->setPalette(palette);
    // The application's style sheet frames and pads text editors; this text sits in the page.
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: none; padding: 0px;"
                                 " border-radius: 0px; color: %1; }")
                      .arg(styleColor(text)));
}

// The scheme is checked before either route, so onLink_ is never called with another kind of link,
// even when this is called directly.
bool MarkdownTextView::activateLink(const QUrl& url) {
    if (!isOpenableLink(url))
        return false;
    if (onLink_)
        onLink_(url);
    else
        defaultOpener()(url);
    return true;
}

bool MarkdownTextView::isOpenableLink(const QUrl& url) {
    return MarkdownDocument::isAllowed(url);
}

// One function shared by all views and looked up at each click, so a replacement also reaches
// views that already exist. It must stay callable: calling an empty std::function throws.
std::function<void(const QUrl&)>& MarkdownTextView::defaultOpener() {
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

int MarkdownTextView::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // Kept at 1 or more, because a negative text width means "no limit" to QTextDocument and would
    // measure unwrapped lines.
    const int textWidth = std::max(1, width - margins.left() - margins.right());
    if (const auto known = heights_.constFind(textWidth); known != heights_.cend())
        return *known + margins.top() + margins.bottom();
    // Measured on a copy: setting the width on the shown document would lay it out again and emit
    // documentSizeChanged, which calls updateGeometry and makes the layout ask once more.
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDefaultFont(font());
    copy->setTextWidth(textWidth);
    const int height = int(std::ceil(copy->size().height()));
    if (heights_.size() >= 8)
        heights_.clear();
    // Stored without the margins, which are added on return, so a change of margins needs no
    // clearing. A height of 101.2 is kept as 102 so the last line is not cut.
    heights_.insert(textWidth, height);
    return height + margins.top() + margins.bottom();
}

QSize MarkdownTextView::sizeHint() const {
    const int width = this->width() > 1 ? this->width() : 320;
    return {width, heightForWidth(width)};
}

// Zero width lets a layout make the view narrower, while the height still asks for the whole text
// at the present width.
QSize MarkdownTextView::minimumSizeHint() const {
    return {0, heightForWidth(width() > 1 ? width() : 320)};
}

QVariant MarkdownTextView::loadResource(int, const QUrl&) {
    return {};
}

void MarkdownTextView::changeEvent(QEvent* event) {
    // The measurement uses font(), and a change of font need not alter the document's contents, so
    // contentsChanged alone would not cover it.
    if (event->type() == QEvent::FontChange)
        heights_.clear();
    QTextBrowser::changeEvent(event);
}

void MarkdownTextView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    // Only a new width changes the height needed. Reacting to height as well would answer the
    // layout's own resize with another request. lastWidth_ starts at -1, so the first resize
    // counts.
    if (event->size().width() != lastWidth_) {
        lastWidth_ = event->size().width();
        updateGeometry();
    }
}

} // namespace orvane
