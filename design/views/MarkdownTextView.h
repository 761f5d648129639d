#pragma once

#include <functional>
#include <optional>
#include <QColor>
#include <QHash>
#include <QTextBrowser>
#include <QUrl>

#include "design/tokens/OrvaneColor.h"
#include "design/views/MarkdownDocument.h"

class QPainter;

namespace orvane {

// Read-only Markdown text that grows to its content's height, drawn block by block from the
// shared MarkdownDocument cache. Only http, https and mailto links ever open: they go to
// `onLink` when one is given, otherwise to the person's browser or mail program; any other
// link does nothing.
class MarkdownTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit MarkdownTextView(const QString& markdown, std::function<void(const QUrl&)> onLink = {},
                              std::optional<OrvaneColor::Token> textColor = std::nullopt,
                              QWidget* parent = nullptr);

    void setMarkdownText(const QString& markdown);
    const QString& markdownText() const { return markdown_; }
    // The given colour role, or primary text when none is given; resolved in the appearance in
    // force, so a change of appearance repaints the text in the new colours.
    void setTextColor(std::optional<OrvaneColor::Token> color);

    // What a click on a link does: nothing unless its scheme is openable; then the handler
    // when given, else the default opener. True when the link was handled.
    bool activateLink(const QUrl& url);

    // Fills `document` with the text as this view shows it, for lists that paint Markdown
    // without a view; true when a link of the text was left inert.
    static bool fill(QTextDocument* document, const QString& markdown, const QColor& textColor);
    // The code fills and quote bars of a filled document, drawn before its text.
    static void paintBlockMarks(QPainter& painter, const QTextDocument* document, qreal width);

    // The schemes opened without a handler: http, https and mailto, in any letter case.
    static bool isOpenableLink(const QUrl& url);
    // How a link is opened when no handler is given; replaced in tests.
    static std::function<void(const QUrl&)>& defaultOpener();

    // The height the whole text needs at a given width: no inner scrolling.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Service text never reads local files or fetches images.
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Code fills and quote bars sit behind the text.
    void paintEvent(QPaintEvent* event) override;

private:
    QColor textColor() const;
    void applyColor();
    void render();

    QString markdown_;
    std::function<void(const QUrl&)> onLink_;
    std::optional<OrvaneColor::Token> textColor_;
    int lastWidth_ = -1;
    // Layouts ask the height for the same few widths many times; each answer lays out a copy
    // of the document, so answers are kept until the text or its font changes.
    mutable QHash<int, int> heights_;
};

} // namespace orvane
