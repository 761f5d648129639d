#include "design/helpers/ExternalLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"

namespace orvane::ExternalLink {

namespace {

Opener& opener() {
    static Opener current = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return current;
}

void showUnopened(const QUrl& url, QWidget* parent) {
    auto* dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setObjectName(QStringLiteral("BrowserDidNotOpen"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("No browser opened"));
    dialog->setMinimumWidth(440);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(12);
    auto* text = new QLabel(unopenedMessage(), dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* address = new QLineEdit(url.toString(), dialog);
    address->setObjectName(QStringLiteral("Address"));
    address->setReadOnly(true);
    address->selectAll();
    layout->addWidget(address);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* copy = buttons->addButton(QStringLiteral("Copy Address"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    QObject::connect(copy, &QPushButton::clicked, dialog, [url, copy] {
        QGuiApplication::clipboard()->setText(url.toString());
        copy->setText(QStringLiteral("Copied"));
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->open();
}

} // namespace

void setOpener(Opener replacement) {
    opener() = replacement ? std::move(replacement)
                           : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

QString unopenedMessage() {
    return QStringLiteral("Orvane could not open a web browser. Choose a default browser in your desktop's "
                          "settings, or copy this address into a browser yourself.");
}

bool open(const QUrl& url, QWidget* parent) {
    if (opener()(url))
        return true;
    showUnopened(url, parent);
    return false;
}

QIcon icon() {
    return OrvaneSymbols::icon(QStringLiteral("arrow.up.right.square"), OrvaneColor::textSecondary(), 12);
}

void mark(QAbstractButton* button) {
    if (!button)
        return;
    button->setLayoutDirection(Qt::RightToLeft); // the mark after the text, as a link's
    button->setIcon(icon());
    if (button->toolTip().isEmpty())
        button->setToolTip(QStringLiteral("Opens in your browser"));
    button->setProperty("external", true);
}

} // namespace orvane::ExternalLink
