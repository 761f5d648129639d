#pragma once

#include <functional>
#include <QIcon>
#include <QUrl>

class QAbstractButton;
class QWidget;

namespace orvane {

// Hand-offs to the person's browser.
namespace ExternalLink {

// Opens `url` in the browser. When none opens, a message over `parent` says so and shows the
// address, selected, with a button to copy it. Returns whether the browser took the address.
bool open(const QUrl& url, QWidget* parent = nullptr);

// What opens an address; the desktop's browser unless a test replaces it.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

// The sentence of the message shown when no browser opened.
QString unopenedMessage();

// Marks a button that leaves the application for the web: the external-link symbol after its
// text, and a tool tip that says so.
void mark(QAbstractButton* button);
// The external-link symbol, for menu items that open the web.
QIcon icon();

} // namespace ExternalLink

} // namespace orvane
