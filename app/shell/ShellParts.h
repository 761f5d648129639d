#pragma once

#include <functional>
#include <QWidget>

#include "app/shell/MacRouter.h"

class QDialog;

namespace orvane {

class AppModel;

// The screens and panels the shell places, each made by the part of the application that owns
// it. A part left empty shows a plain placeholder naming what belongs there.
struct ShellParts {
    using Screen = std::function<QWidget*(AppModel* app, MacRouter* router, QWidget* parent)>;
    using Sheet = std::function<QDialog*(AppModel* app, MacRouter* router, QWidget* parent)>;

    Screen signIn;          // signed out, signing in, exchanging
    Screen gate;            // an account gate
    Screen settings;        // the settings page (its own tab list and pages)
    Screen sidebar;         // the sections and the workspace switcher
    Screen settingsSidebar; // the settings tab list beside the page while settings are shown
    Screen pageStack;       // the section's root page with the detail pages on top
    Screen trailingPanel;   // the assistant or the inspector column
    Sheet palette;          // the command palette
    Sheet composer;         // the new-issue composer

    // A page of its own that names what is missing, for parts not yet in place.
    static QWidget* placeholder(const QString& title, QWidget* parent);
};

} // namespace orvane
