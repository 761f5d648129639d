#include "design/views/MarkdownTextView.h"

#include <cmath>
#include <memory>
#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QResizeEvent>
#include <QTextDocument>

#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

MarkdownTextView::MarkdownTextView(const QString& markdown, std::function<void(const QUrl&)> onLink,
                                   std::optional<QColor> textColor, QWidget* parent)
    : QTextBrowser(parent)
    , onLink_(std::move(onLink))
    , textColor_(std::move(textColor)) {
    setReadOnly(true);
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
    document()->setDocumentMargin(0);

    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownTextView::activateLink);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, &MarkdownTextView::applyColor);
    applyColor();
    setMarkdownText(markdown);
}

void MarkdownTextView::setMarkdownText(const QString& markdown) {
    markdown_ = markdown;
    // Raw HTML in service text stays text, as it would on the service's own pages.
    const QTextDocument::MarkdownFeatures features =
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub) | QTextDocument::MarkdownNoHTML;
    document()->setMarkdown(markdown, features);
    updateGeometry();
}

void MarkdownTextView::setTextColor(std::optional<QColor> color) {
    textColor_ = std::move(color);
    applyColor();
}

void MarkdownTextView::applyColor() {
    QPalette palette = this->palette();
    const QColor text = textColor_.value_or(OrvaneColor::textPrimary());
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

void MarkdownTextView::activateLink(const QUrl& url) {
    if (onLink_) {
        onLink_(url);
    } else if (isOpenableLink(url)) {
        defaultOpener()(url);
    }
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

int MarkdownTextView::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int textWidth = std::max(1, width - margins.left() - margins.right());
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDefaultFont(font());
    copy->setTextWidth(textWidth);
    return int(std::ceil(copy->size().height())) + margins.top() + margins.bottom();
}

QSize MarkdownTextView::sizeHint() const {
    const int width = this->width() > 1 ? this->width() : 320;
    return {width, heightForWidth(width)};
}

QSize MarkdownTextView::minimumSizeHint() const {
    return {0, heightForWidth(width() > 1 ? width() : 320)};
}

QVariant MarkdownTextView::loadResource(int, const QUrl&) {
    return {};
}

void MarkdownTextView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    if (event->size().width() != lastWidth_) {
        lastWidth_ = event->size().width();
        updateGeometry();
    }
}

} // namespace orvane
