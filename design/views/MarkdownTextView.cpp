#include "design/views/MarkdownTextView.h"

#include <QDesktopServices>

namespace orvane {

MarkdownTextView::MarkdownTextView(const QString& markdown, std::function<void(const QUrl&)> onLink,
                                   std::optional<QColor> textColor, QWidget* parent)
    : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    Q_UNUSED(textColor);
    connect(this, &QTextBrowser::anchorClicked, this, [onLink = std::move(onLink)](const QUrl& url) {
        if (onLink)
            onLink(url);
        else if (isOpenableLink(url))
            defaultOpener()(url);
    });
    setMarkdownText(markdown);
}

void MarkdownTextView::setMarkdownText(const QString& markdown) {
    setMarkdown(markdown);
}

bool MarkdownTextView::isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

std::function<void(const QUrl&)>& MarkdownTextView::defaultOpener() {
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

} // namespace orvane
