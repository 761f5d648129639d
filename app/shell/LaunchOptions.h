#pragma once

#include "design/tokens/OrvaneEnums.h"

#include <functional>
#include <optional>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace orvane {

// Options read once at launch: from the command line ("--OrvaneKey value" or
// "--OrvaneKey=value", and "--demo"), else from an environment variable named as the key.
struct LaunchOptions {
    bool demoMode = false;
    std::optional<OrvaneTheme> appearance;
    bool selfTest = false;
    std::optional<QString> selfTestOutput;
    std::optional<QString> openWindow;
    std::optional<QString> settingsTab;
    std::optional<QString> openRoute;
    std::optional<QString> section;
    std::optional<QString> snapshotDir;
    double snapshotDelay = 3;
    // Ends the process right after the first paint of the Focus page (start-up measurement).
    bool exitAfterFirstPaint = false;
    // Ends the process right after the first paint of the first screen's content.
    bool exitAfterContentPaint = false;
    std::optional<QSizeF> windowSize;
    bool onboardingPreview = false;
    std::optional<QString> sheet;
    bool noModelServer = false;
    std::optional<QString> pullModel;

    // One source of raw values, looked up by key.
    using Lookup = std::function<std::optional<QString>(const QString& key)>;
    static LaunchOptions read(const Lookup& lookup, bool demoFlag = false);
    // The process's own arguments, then its environment.
    static LaunchOptions fromProcess(const QStringList& arguments);
    static Lookup argumentLookup(const QStringList& arguments);

    static std::optional<QSizeF> parseWindowSize(const QString& text);
    // The wait before the snapshots, `afterMs` plus the snapshot delay, in whole milliseconds
    // as a timer takes them: a delay longer than a timer can wait is cut to the longest wait.
    int snapshotDelayMs(int afterMs = 0) const;
};

} // namespace orvane
