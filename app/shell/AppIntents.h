#pragma once

#include "app/shell/PendingIntent.h"

#include <optional>
#include <QStringList>

namespace orvane {

// The application's actions offered to the desktop (the desktop entry's actions) and to the
// command line, each handing one request to the main window:
//   --intent create-issue [--title TEXT]
//   --intent open-my-work
//   --intent ask-orvane [--question TEXT]
//   --intent record-meetings
//   --intent record-email
// Options may also be written "--intent=create-issue", "--title=TEXT", or with one dash.
struct AppIntentArguments {
    std::optional<PendingIntent::Request> request;
    QString unknownIntent; // a name given to --intent that names no action
    QStringList rest;      // every argument not taken by the options above, in order

    static AppIntentArguments parse(const QStringList& arguments);
};

namespace AppIntents {
inline constexpr auto createIssue = "create-issue";
inline constexpr auto openMyWork = "open-my-work";
inline constexpr auto askOrvane = "ask-orvane";
inline constexpr auto recordMeetings = "record-meetings";
inline constexpr auto recordEmail = "record-email";

// Parses the arguments and, when they name an action, submits its request to the shared
// hand-off. Returns the arguments left for other handlers (links to open).
QStringList perform(const QStringList& arguments);

// Takes the options above, with their values, out of a raw command line before the toolkit
// reads it: Qt on X11 takes "-title TEXT" and "--title TEXT" as the first window's title.
// Returns them, in order, to be read with the toolkit's arguments (ownArguments).
QStringList takeOwnOptions(int& argc, char** argv);
// The application's arguments once the toolkit has taken its own, with `own` after them.
QStringList programArguments(const QStringList& own);
} // namespace AppIntents

} // namespace orvane
