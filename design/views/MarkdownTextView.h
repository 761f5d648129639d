#pragma once

#include <functional>
#include <optional>
#include <QColor>
#include <QTextBrowser>
#include <QUrl>

namespace orvane {

// Read-only Markdown text that grows to its content's height. A link is handed to `onLink`
// when one is given; otherwise it opens in the person's browser or mail program only when its
// scheme is http, https or mailto, and does nothing else.
class MarkdownTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit MarkdownTextView(const QString& markdown, std::function<void(const QUrl&)> onLink = {},
                              std::optional<QColor> textColor = std::nullopt, QWidget* parent = nullptr);

    void setMarkdownText(const QString& markdown);
    const QString& markdownText() const { return markdown_; }
    // The given colour, or the primary text colour of the appearance in force when none is given.
    void setTextColor(std::optional<QColor> color);

    // What a click on a link does: the handler when given, else the default opener for the
    // openable schemes, else nothing.
    void activateLink(const QUrl& url);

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

private:
    void applyColor();

    QString markdown_;
    std::function<void(const QUrl&)> onLink_;
    std::optional<QColor> textColor_;
    int lastWidth_ = -1;
};

} // namespace orvane
