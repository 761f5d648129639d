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
    // The schemes opened without a handler: http, https and mailto, in any letter case.
    static bool isOpenableLink(const QUrl& url);
    // How a link is opened when no handler is given; replaced in tests.
    static std::function<void(const QUrl&)>& defaultOpener();
};

} // namespace orvane
