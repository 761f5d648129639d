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

        static Action go(SidebarItem section) { return {Kind::go, std::move(section), std::nullopt}; }
        static Action web(WebHandoff::WebPage page) { return {Kind::web, {}, std::move(page)}; }
        static Action capture() { return {Kind::capture, {}, std::nullopt}; }
        static Action settings() { return {Kind::settings, {}, std::nullopt}; }
        friend bool operator==(const Action&, const Action&) = default;
    };

    QString id;
    QString title;
    QString symbol;
    std::optional<QString> hint;
    Action action;

    friend bool operator==(const PaletteCommand&, const PaletteCommand&) = default;

    // The fourteen commands in list order; `pipelineWord` is the workspace's plural pipeline
    // noun, title-cased ("Deals").
    static QList<PaletteCommand> all(const QString& pipelineWord);
    // The commands whose lower-cased title contains the query (trimmed of blanks, not of
    // newlines, and lower-cased); all of them for an empty query.
    static QList<PaletteCommand> filtered(const QList<PaletteCommand>& commands, const QString& query);
};

} // namespace orvane
