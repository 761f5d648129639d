#pragma once

#include <functional>
#include <QIcon>
#include <QUrl>

class QAbstractButton;
class QAction;
class QWidget;

namespace orvane {

// Hand-offs to the person's browser.
namespace ExternalLink {

// Hands `url` to the browser without waiting for it. When none opens, a message inside the window
// of `parent` (or the active window, if `parent` has gone) says so and shows the address, selected, with a
// button to copy it.
void open(const QUrl& url, QWidget* parent = nullptr);

// Quitting has begun: what the hand-offs still running answer from now on is dropped. They are
// left to end on their own, never ended with the application. The application's `aboutToQuit`
// says the same, later.
void applicationQuitting();

// What opens an address: it calls `done` once, later or at once, with whether a browser took it.
using Opener = std::function<void(const QUrl& url, std::function<void(bool opened)> done)>;
// The desktop's browser unless a test replaces it; null puts the desktop's back.
void setOpener(Opener opener);

// Starts `program` with the address as its one argument (no shell between), and counts the
// address opened when the program ends with status 0, or is still running after `patience` (a
// browser it started in the foreground). A program that cannot start, crashes or ends with
// another status did not open it. The program outlives the application if need be: its end
// never stops it.
Opener programOpener(const QString& program, int patienceMs = 10000);
// The desktop's way: `xdg-open` where there is one, whose status tells whether a browser took the
// address (the desktop services' call reports success as soon as `xdg-open` starts); otherwise
// the desktop services.
Opener desktopOpener();

// The sentence of the message shown when no browser opened.
QString unopenedMessage();

// Marks a button that leaves the application for the web: the external-link symbol after its
// text, and a tool tip that says so. The button lays itself out right to left for that, which
// also turns a layout's left alignment of it into right: align it with Qt::AlignAbsolute.
void mark(QAbstractButton* button);
// Marks a menu item that opens the web: the external-link symbol, and tips that say so.
void mark(QAction* action);
// The external-link symbol.
QIcon icon();

} // namespace ExternalLink

} // namespace orvane
