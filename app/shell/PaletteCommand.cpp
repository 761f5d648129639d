/*
 * Builds the list of commands the palette offers and narrows it to what has been typed. The full
 * list is made afresh on each call, from a fixed table into which one command per settings tab is
 * then spliced. Filtering works on whatever list it is handed and looks at titles alone, so the
 * wording of a title decides how a command can be found. Neither step keeps any state, and both
 * preserve the order of the list.
 */
#include "app/shell/PaletteCommand.h"

#include "app/settings/SettingsView.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// The caller's `pipelineWord` changes only the title of the pipeline command; its id and
// destination stay fixed.
QList<PaletteCommand> PaletteCommand::all(const QString& pipelineWord) {
    using S = SidebarItem::Kind;
    using WebHandoff::WebPage;
    const auto go = [](S kind) { return Action::go(SidebarItem::of(kind)); };
    // Sections by the sidebar's own words.
    const auto goTitle = [](S kind) { return u"Go to "_s + SidebarItem::of(kind).title(); };
    // The text must end in a null character, as a u"" literal does, because no length is passed
    // on.
    const auto hint = [](const char16_t* text) { return std::optional<QString>(QString::fromUtf16(text)); };
    QList<PaletteCommand> commands{
        {u"focus"_s, goTitle(S::work), u"scope"_s, hint(u"G then F"), go(S::work)},
        {u"inbox"_s, goTitle(S::inbox), u"tray"_s, std::nullopt, go(S::inbox)},
        {u"actions"_s, goTitle(S::actions), u"clock.arrow.circlepath"_s, std::nullopt, go(S::actions)},
        {u"issues"_s, goTitle(S::issues), u"circle.dashed"_s, hint(u"G then I"), go(S::issues)},
        {u"projects"_s, goTitle(S::projects), u"folder"_s, hint(u"G then P"), go(S::projects)},
        {u"initiatives"_s, goTitle(S::initiatives), u"flag"_s, hint(u"G then N"), go(S::initiatives)},
        {u"cycles"_s, goTitle(S::cycles), u"arrow.triangle.2.circlepath"_s, hint(u"G then C"), go(S::cycles)},
        {u"notes"_s, goTitle(S::notes), u"note.text"_s, std::nullopt, go(S::notes)},
        {u"companies"_s, goTitle(S::companies), u"building.2"_s, std::nullopt, go(S::companies)},
        {u"contacts"_s, goTitle(S::contacts), u"person"_s, std::nullopt, go(S::contacts)},
        {u"pipeline"_s, u"Go to "_s + pipelineWord, u"chart.bar.xaxis"_s, std::nullopt, go(S::pipeline)},
        {u"invoices"_s, goTitle(S::invoices), u"doc.text"_s, std::nullopt, go(S::invoices)},
        {u"capture"_s, u"Capture an issue"_s, u"pencil.line"_s, hint(u"C"), Action::capture()},
        // The settings command's key is Ctrl+, here.
        {u"settings"_s, u"Open Settings"_s, u"gear"_s, hint(u"Ctrl+,"), Action::settings()},
        {u"help"_s, u"Open Help Center"_s, u"questionmark.circle"_s, std::nullopt,
         Action::web(WebPage::help())},
        {u"api"_s, u"Open API documentation"_s, u"chevron.left.forwardslash.chevron.right"_s,
         hint(u"Developer reference"), Action::web(WebPage::help(u"/api"_s))},
        {u"keys"_s, u"Manage API keys"_s, u"key"_s, std::nullopt,
         Action::web(WebPage::settings(u"/api-keys"_s))},
        {u"support"_s, u"Report a problem or send feedback"_s, u"bubble.left"_s, std::nullopt,
         Action::web(WebPage::support())},
    };
    // Each settings tab by its own title, after the command that opens the settings.
    qsizetype at = 1 +
                   std::find_if(commands.cbegin(), commands.cend(),
                                [](const PaletteCommand& command) { return command.id == u"settings"_s; }) -
                   commands.cbegin();
    // `at` starts just past the "settings" command, which therefore has to stay in the table: at
    // index 13 there, the first tab goes in at 14 and the next at 15. Stepping it after each
    // insertion keeps the tabs in their own order; a fixed index would reverse them.
    for (const SettingsTab tab : allSettingsTabs)
        commands.insert(at++, {u"settings."_s + toWire(tab), settingsTabCommandTitle(tab), u"gear"_s,
                               std::nullopt, Action::settings(tab)});
    return commands;
}

// The shared prefix lets the word "settings" find every tab, while a word from the tab's own title
// narrows the choice.
QString PaletteCommand::settingsTabCommandTitle(SettingsTab tab) {
    return u"Settings \u203A "_s + SettingsView::tabTitle(tab);
}

QList<PaletteCommand> PaletteCommand::filtered(const QList<PaletteCommand>& commands, const QString& query) {
    // Every word typed, in any order, as people type what they see ("settings ai"). Blanks part
    // the words; newlines do not: a pasted line break is part of what was typed.
    QStringList words;
    QString word;
    for (const QChar c : query) {
        if (c.isSpace() && c != u'\n' && c != u'\r') {
            // Leading or doubled blanks arrive here with nothing collected, and add no empty word.
            if (!word.isEmpty())
                words << word.toLower();
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word usually has no blank after it, so the loop has not stored it yet.
    if (!word.isEmpty())
        words << word.toLower();
    if (words.isEmpty())
        return commands;
    QList<PaletteCommand> matching;
    for (const PaletteCommand& command : commands) {
        const QString title = command.title.toLower();
        // Words match anywhere in the title, even inside a word: "issue cap" finds "Capture an
        // issue". Ids and hints are not searched.
        if (std::all_of(words.cbegin(), words.cend(),
                        [&](const QString& each) { return title.contains(each); }))
            matching << command;
    }
    return matching;
}

} // namespace orvane
