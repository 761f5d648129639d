#pragma once

#include "app/shell/MacRouter.h"
#include "kit/app/WebHandoff.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// One fixed navigation command of the command palette.
struct PaletteCommand {
    struct Action {
        enum class Kind { go, web, capture, settings };
        Kind kind = Kind::capture;
        SidebarItem section;                     // go
        std::optional<WebHandoff::WebPage> page; // web
        std::optional<SettingsTab> tab;          // settings: the tab to open, else the last one

        static Action go(SidebarItem section) {
            return {Kind::go, std::move(section), std::nullopt, std::nullopt};
        }
        static Action web(WebHandoff::WebPage page) { return {Kind::web, {}, std::move(page), std::nullopt}; }
        static Action capture() { return {Kind::capture, {}, std::nullopt, std::nullopt}; }
        static Action settings(std::optional<SettingsTab> tab = std::nullopt) {
            return {Kind::settings, {}, std::nullopt, tab};
        }
        friend bool operator==(const Action&, const Action&) = default;
    };

    QString id;
    QString title;
    QString symbol;
    std::optional<QString> hint;
    Action action;

    friend bool operator==(const PaletteCommand&, const PaletteCommand&) = default;

    // The commands in list order, each settings tab among them; `pipelineWord` is the workspace's plural
    // pipeline noun, title-cased ("Deals").
    static QList<PaletteCommand> all(const QString& pipelineWord);
    // "Settings › AI": the command that opens one tab of the settings.
    static QString settingsTabCommandTitle(SettingsTab tab);
    // The commands whose lower-cased title contains the query (trimmed of blanks, not of
    // newlines, and lower-cased); all of them for an empty query.
    static QList<PaletteCommand> filtered(const QList<PaletteCommand>& commands, const QString& query);
};

} // namespace orvane
