#pragma once

#include <QList>
#include <QString>
#include <utility>

class QWidget;

namespace orvane {

// The look's rules for the standard controls (fields, push and tool buttons, check boxes, menus,
// tool tips, panels), built from the tokens. Each control carries the rules of its own kind as
// its style sheet, so the many widgets that are none of these (rows, labels, pages) are drawn by
// the style alone and never pay for style-sheet matching, which an application-wide sheet costs
// every widget as it is polished.
//
// A control's own sheet, and its ancestors' sheets, still win over the look's rules for every
// property they set, as they would over an application sheet: the look's declarations of those
// properties are left out of the control's rules.
class ControlSheets {
public:
    struct Rule {
        QString selector;
        QList<std::pair<QString, QString>> declarations;
    };

    // The mark of a field that is the text of its sheet itself rather than a box in it (the
    // composer's title, read as the sheet's heading, and its description): it keeps no frame
    // and no fill, and the look's checks pass it by.
    static constexpr const char* documentFieldKey = "orvaneDocumentField";

    // Every rule of the look in one appearance, in order.
    static QList<Rule> rules(bool dark);
    // The same rules as one sheet: what an application-wide sheet would say.
    static QString wholeSheet(bool dark);

    // Gives the widget the rules of its kind in the current appearance (again after the
    // appearance changed or the widget was given a sheet of its own); a scroll area loses its
    // frame. Nothing for other widgets. The style calls it as it polishes each widget.
    static void apply(QWidget* widget);
    // Gives every control the rules of the current appearance.
    static void applyToAll();
    // The sheet the widget was given by its own code, without the look's rules.
    static QString ownSheet(const QWidget* widget);
    // The look's rules the widget takes, with the properties its own and its ancestors' sheets
    // set left out; empty for a widget that takes none.
    static QString sheetFor(const QWidget* widget, bool dark);
    // Marks a control that paints and measures itself from the tokens, so the look's rules
    // would change nothing on it: it takes none, and is spared the sheet's parse and polish.
    // Call before the widget is first polished.
    static void markDrawsItself(QWidget* widget);
    // The kept control whose sheet draws and measures this one, for a plain push button that
    // nothing else styles: it takes its kind's rules without a sheet of its own, so Qt parses
    // and polishes them once rather than for each such button a page makes. The style draws
    // and measures the button through the kept control's sheet style. Null for other widgets.
    static const QWidget* sharedRulesOf(const QWidget* widget);
    // Whether the widget is being given its rules now: the style polishes it again under them
    // from inside, before the sheet's own polish has settled.
    static bool isGiving(const QWidget* widget);
};

} // namespace orvane
