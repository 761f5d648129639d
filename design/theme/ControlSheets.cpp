#include "design/theme/ControlSheets.h"

#include <algorithm>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const char* const ownKey = "orvaneOwnStyleSheet";
const char* const givenKey = "orvaneGivenStyleSheet";
const char* const drawsItselfKey = "orvaneDrawsItself";

// One compound of a selector: `QPushButton[prominent="true"]:disabled`, `QMenu::item:selected`.
struct Compound {
    QString type;
    QString id;
    QString subControl;
    QString states; // the pseudo-states, sorted, joined
    QList<std::pair<QString, QString>> attributes;
};

Compound parseCompound(const QString& text) {
    Compound compound;
    int at = 0;
    const int length = int(text.size());
    auto identifierAt = [&text, length](int from) {
        int end = from;
        while (end < length &&
               (text[end].isLetterOrNumber() || text[end] == u'_' || text[end] == u'-' || text[end] == u'*'))
            ++end;
        return end;
    };
    int end = identifierAt(0);
    compound.type = text.left(end);
    at = end;
    QStringList states;
    while (at < length) {
        const QChar mark = text[at];
        if (mark == u'[') {
            const int close = int(text.indexOf(u']', at));
            const QString inner = text.mid(at + 1, (close < 0 ? length : close) - at - 1);
            const int equals = int(inner.indexOf(u'='));
            QString value = equals < 0 ? QString() : inner.mid(equals + 1).trimmed();
            if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')))
                value = value.mid(1, value.size() - 2);
            compound.attributes.append({(equals < 0 ? inner : inner.left(equals)).trimmed(), value});
            at = close < 0 ? length : close + 1;
        } else if (mark == u':' && at + 1 < length && text[at + 1] == u':') {
            end = identifierAt(at + 2);
            compound.subControl = text.mid(at + 2, end - at - 2);
            at = end;
        } else if (mark == u':' || mark == u'#' || mark == u'.') {
            const int from = at + 1 + (mark == u':' && at + 1 < length && text[at + 1] == u'!' ? 1 : 0);
            end = identifierAt(from);
            const QString name = text.mid(at + 1, end - at - 1);
            if (mark == u':')
                states.append(name);
            else if (mark == u'#')
                compound.id = name;
            else
                compound.type = name;
            at = end;
        } else {
            ++at;
        }
    }
    std::sort(states.begin(), states.end());
    compound.states = states.join(u':');
    return compound;
}

// The compounds of a selector, outermost first; combinators are dropped.
QList<Compound> parseSelector(const QString& selector) {
    QList<Compound> compounds;
    const QStringList parts = QString(selector).replace(u'>', u' ').split(u' ', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        compounds.append(parseCompound(part));
    return compounds;
}

bool isType(const QWidget* widget, const QString& type) {
    if (type.isEmpty() || type == u"*")
        return true;
    // Tool tips are drawn by a private label class the sheets know by this name.
    if (type == u"QToolTip")
        return widget->inherits("QTipLabel");
    QString name = type;
    name.replace(u"--"_s, u"::"_s);
    return widget->inherits(name.toLatin1().constData());
}

bool appliesTo(const Compound& compound, const QWidget* widget) {
    return isType(widget, compound.type) && (compound.id.isEmpty() || compound.id == widget->objectName());
}

bool isTextEdit(const QWidget* widget) {
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The editor inside a stepper or an editable picker: the box around it draws the frame, and
// the field's own frame and padding would take the room its text was measured for.
bool isInnerEditor(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent &&
           (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent));
}

// Whether the widget is of a kind some rule is written for: a quick test every widget passes
// through as it is polished.
bool isControl(const QWidget* widget) {
    if (qobject_cast<const QAbstractButton*>(widget)) {
        // A field's clear and action buttons paint their icon alone; no rule reaches them.
        if (widget->inherits("QLineEditIconButton"))
            return false;
        return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget) ||
               qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
    }
    if (qobject_cast<const QLineEdit*>(widget))
        return !isInnerEditor(widget);
    if (isTextEdit(widget) || qobject_cast<const QMenu*>(widget))
        return true;
    if (widget->windowType() == Qt::ToolTip)
        return widget->inherits("QTipLabel");
    return widget->testAttribute(Qt::WA_StyledBackground) && widget->property("panel").toBool();
}

bool mayTakeRules(const QWidget* widget) {
    // The mark is looked up by name, which costs more than the kind: the many widgets that are
    // no control never ask for it.
    return isControl(widget) && !widget->property(drawsItselfKey).toBool();
}

// What a sheet sets for the widget: each property with the sub-control and states it is set
// for, from the rules whose selectors end at the widget.
struct Setting {
    QString subControl;
    QString states;
    QString property;
};

void collectSettings(const QString& sheet, const QWidget* widget, QList<Setting>& settings) {
    QString text = sheet;
    for (qsizetype open = text.indexOf(u"/*"_s); open >= 0; open = text.indexOf(u"/*"_s, open)) {
        const qsizetype close = text.indexOf(u"*/"_s, open + 2);
        text.remove(open, close < 0 ? text.size() - open : close + 2 - open);
    }
    // A sheet of bare declarations is one rule for the widget and everything inside it.
    if (!text.contains(u'{'))
        text = u"* {"_s + text + u'}';
    for (const QString& chunk : text.split(u'}', Qt::SkipEmptyParts)) {
        const qsizetype open = chunk.indexOf(u'{');
        if (open < 0)
            continue;
        QStringList properties;
        for (const QString& declaration : chunk.mid(open + 1).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon > 0)
                properties.append(declaration.left(colon).trimmed().toLower());
        }
        for (const QString& selector : chunk.left(open).split(u',', Qt::SkipEmptyParts)) {
            const QList<Compound> compounds = parseSelector(selector.trimmed());
            if (compounds.isEmpty() || !appliesTo(compounds.last(), widget))
                continue;
            for (const QString& property : properties)
                settings.append({compounds.last().subControl, compounds.last().states, property});
        }
    }
}

// Whether setting `property` decides `declared` too: the same property, or a shorthand and one
// of its parts ("border" covers "border-color", not "border-radius").
bool covers(const QString& property, const QString& declared) {
    if (declared == property)
        return true;
    if (!declared.startsWith(property + u'-'))
        return false;
    return !(property == u"border" && declared.endsWith(u"radius"));
}

bool overridden(const QList<Setting>& settings, const Compound& target, const QString& property) {
    return std::any_of(settings.begin(), settings.end(), [&target, &property](const Setting& setting) {
        return setting.subControl == target.subControl &&
               (setting.states.isEmpty() || setting.states == target.states) &&
               covers(setting.property, property);
    });
}

} // namespace

QList<ControlSheets::Rule> ControlSheets::rules(bool dark) {
    auto c = [dark](OrvaneColor::Token token) { return styleColor(OrvaneColor::pair(token).resolve(dark)); };
    using T = OrvaneColor::Token;
    const QString small = u"%1px"_s.arg(OrvaneRadius::sm);
    const QList<std::pair<QString, QString>> field{{u"background"_s, c(T::fieldFill)},
                                                   {u"color"_s, c(T::textPrimary)},
                                                   {u"border"_s, u"1px solid "_s + c(T::borderStrong)},
                                                   {u"border-radius"_s, small},
                                                   {u"padding"_s, u"3px 6px"_s}};
    const QList<std::pair<QString, QString>> checkable{{u"color"_s, c(T::textPrimary)},
                                                       {u"spacing"_s, u"8px"_s}};
    const QList<std::pair<QString, QString>> checkableDisabled{{u"color"_s, c(T::textTertiary)}};
    const QList<std::pair<QString, QString>> frameless{{u"border"_s, u"none"_s}};
    return {
        // Scroll areas lose their frames; the text fields among them take the field's frame
        // back from the rules below, which come later and so win.
        {u"QScrollArea"_s, frameless},
        {u"QAbstractScrollArea"_s, frameless},
        {u"QLineEdit"_s, field},
        {u"QPlainTextEdit"_s, field},
        {u"QTextEdit"_s, field},
        {u"QLineEdit:focus"_s, {{u"border-color"_s, c(T::accent)}}},
        // The editor inside a stepper or a picker is drawn by the box around it.
        {u"QAbstractSpinBox QLineEdit, QComboBox QLineEdit"_s,
         {{u"background"_s, u"transparent"_s}, {u"border"_s, u"none"_s}, {u"padding"_s, u"0"_s}}},
        {u"QPushButton"_s,
         {{u"background"_s, c(T::background)},
          {u"color"_s, c(T::textPrimary)},
          {u"border"_s, u"1px solid "_s + c(T::borderStrong)},
          {u"border-radius"_s, small},
          {u"padding"_s, u"4px 12px"_s}}},
        {u"QPushButton:hover"_s, {{u"background"_s, c(T::fillHover)}}},
        {u"QPushButton:checked"_s,
         {{u"background"_s, c(T::controlSelected)}, {u"border-color"_s, c(T::borderStrong)}}},
        {u"QPushButton:disabled"_s, {{u"color"_s, c(T::textTertiary)}}},
        {u"QPushButton[prominent=\"true\"]"_s,
         {{u"background"_s, c(T::textStrong)},
          {u"color"_s, c(T::background)},
          {u"border-color"_s, c(T::textStrong)}}},
        {u"QPushButton[prominent=\"true\"]:disabled"_s,
         {{u"background"_s, c(T::fillSelected)},
          {u"color"_s, c(T::textTertiary)},
          {u"border-color"_s, c(T::fillSelected)}}},
        // Labels laid inside a primary button (a title beside a key cap) take the button's text
        // colour: under a style sheet a label's own palette does not reach the screen.
        {u"QPushButton[prominent=\"true\"] QLabel"_s, {{u"color"_s, c(T::background)}}},
        {u"QPushButton[prominent=\"true\"] QLabel:disabled"_s, {{u"color"_s, c(T::textTertiary)}}},
        {u"QPushButton[plain=\"true\"]"_s,
         {{u"background"_s, u"transparent"_s}, {u"border"_s, u"none"_s}, {u"padding"_s, u"0"_s}}},
        // A button that reads as a link: the link colour, underlined, no frame.
        {u"QPushButton[link=\"true\"]"_s,
         {{u"background"_s, u"transparent"_s},
          {u"border"_s, u"none"_s},
          {u"padding"_s, u"0"_s},
          {u"color"_s, c(T::info)},
          {u"text-decoration"_s, u"underline"_s}}},
        // Tool buttons: flat until hovered; a checked one (a segment, a toggle) keeps a visible fill.
        {u"QToolButton"_s,
         {{u"color"_s, c(T::textPrimary)},
          {u"border"_s, u"1px solid transparent"_s},
          {u"border-radius"_s, small},
          {u"padding"_s, u"3px 6px"_s}}},
        {u"QToolButton:hover"_s, {{u"background"_s, c(T::fillHover)}}},
        {u"QToolButton:pressed"_s, {{u"background"_s, c(T::fillSelected)}}},
        {u"QToolButton:checked"_s,
         {{u"background"_s, c(T::controlSelected)}, {u"border-color"_s, c(T::borderStrong)}}},
        {u"QToolButton:disabled"_s, {{u"color"_s, c(T::textTertiary)}}},
        {u"QCheckBox"_s, checkable},
        {u"QRadioButton"_s, checkable},
        {u"QCheckBox:disabled"_s, checkableDisabled},
        {u"QRadioButton:disabled"_s, checkableDisabled},
        // A raised panel on a dimmed or busy background (a message over the window, say).
        {u"QWidget[panel=\"true\"]"_s,
         {{u"background"_s, c(T::surface)},
          {u"border"_s, u"1px solid "_s + c(T::hairline)},
          {u"border-radius"_s, u"%1px"_s.arg(OrvaneRadius::lg)}}},
        {u"QToolTip"_s,
         {{u"background"_s, c(T::surface)},
          {u"color"_s, c(T::textPrimary)},
          {u"border"_s, u"1px solid "_s + c(T::hairline)}}},
        {u"QMenu"_s,
         {{u"background"_s, c(T::surface)},
          {u"color"_s, c(T::textPrimary)},
          {u"border"_s, u"1px solid "_s + c(T::hairline)}}},
        {u"QMenu::item:selected"_s, {{u"background"_s, c(T::fillSelected)}}},
        // The menu's text colour would otherwise reach its disabled items too.
        {u"QMenu::item:disabled"_s, {{u"color"_s, c(T::textTertiary)}}},
    };
}

namespace {

QString ruleText(const QString& selector, const QList<std::pair<QString, QString>>& declarations) {
    QString text = selector + u" {"_s;
    for (const auto& [property, value] : declarations)
        text += u' ' + property + u": "_s + value + u';';
    return text + u" }\n"_s;
}

} // namespace

QString ControlSheets::wholeSheet(bool dark) {
    QString sheet;
    for (const Rule& rule : rules(dark))
        sheet += ruleText(rule.selector, rule.declarations);
    return sheet;
}

namespace {

struct ParsedRule {
    ControlSheets::Rule rule;
    QList<Compound> compounds;
};

// The rules of each appearance, parsed once: the tokens do not change while the application runs.
const QList<ParsedRule>& parsedRules(bool dark) {
    static QList<ParsedRule> light;
    static QList<ParsedRule> darkRules;
    QList<ParsedRule>& parsed = dark ? darkRules : light;
    if (parsed.isEmpty()) {
        for (const ControlSheets::Rule& rule : ControlSheets::rules(dark))
            parsed.append({rule, parseSelector(rule.selector)});
    }
    return parsed;
}

// The properties the rules are taken by (a primary button's, a panel's), in order.
const QList<QByteArray>& attributeNames(bool dark) {
    static QList<QByteArray> light;
    static QList<QByteArray> darkNames;
    QList<QByteArray>& names = dark ? darkNames : light;
    if (names.isEmpty()) {
        for (const ParsedRule& parsed : parsedRules(dark))
            for (const auto& attribute : parsed.compounds.first().attributes)
                if (!names.contains(attribute.first.toLatin1()))
                    names.append(attribute.first.toLatin1());
    }
    return names;
}

// The rules composed for a kind of control that nothing else styles, by kind, appearance and
// those properties' values: a handful of kinds, kept for the application's life.
QHash<QString, QString>& composedSheets() {
    static QHash<QString, QString> sheets;
    return sheets;
}

} // namespace

QString ControlSheets::ownSheet(const QWidget* widget) {
    const QString sheet = widget->styleSheet();
    if (sheet.isEmpty())
        return sheet;
    const QVariant given = widget->property(givenKey);
    if (given.isValid() && given.toString() == sheet)
        return widget->property(ownKey).toString();
    return sheet;
}

QString ControlSheets::sheetFor(const QWidget* widget, bool dark) {
    if (!mayTakeRules(widget))
        return {};
    QList<Setting> settings;
    const QString own = ownSheet(widget);
    if (!own.isEmpty())
        collectSettings(own, widget, settings);
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->styleSheet().isEmpty())
            collectSettings(ownSheet(parent), widget, settings);
    }
    // With nothing set by its own or its ancestors' sheets, a widget's rules follow from its
    // kind and the properties the rules name: the same for every such control a page makes.
    QString key;
    if (settings.isEmpty()) {
        // By meta-object, which is what the rules' kinds are matched by.
        key = QString::number(quintptr(widget->metaObject()), 16) + (dark ? u"\n1"_s : u"\n0"_s);
        for (const QByteArray& name : attributeNames(dark))
            key += u'\n' + widget->property(name.constData()).toString();
        if (const auto found = composedSheets().constFind(key); found != composedSheets().cend())
            return *found;
    }
    QString sheet;
    for (const ParsedRule& parsed : parsedRules(dark)) {
        const Rule& rule = parsed.rule;
        const QList<Compound>& compounds = parsed.compounds;
        const Compound& first = compounds.first();
        if (!isType(widget, first.type))
            continue;
        // The frame rules are the text fields' here; other scroll areas lose their frames
        // without a sheet, which would reach every widget inside them.
        if ((first.type == u"QScrollArea" || first.type == u"QAbstractScrollArea") && !isTextEdit(widget))
            continue;
        // A rule for a kind of widget with a property set (a panel, a primary button) is taken
        // only by the widgets that have it: as under one application sheet, a property changed
        // later counts once the widget is polished again, which gives it its rules anew.
        if (!std::all_of(first.attributes.begin(), first.attributes.end(), [widget](const auto& attribute) {
                return widget->property(attribute.first.toLatin1().constData()).toString() ==
                       attribute.second;
            }))
            continue;
        QList<std::pair<QString, QString>> declarations = rule.declarations;
        // A rule for the widget itself gives way to what its own and its ancestors' sheets say.
        if (compounds.size() == 1 && !settings.isEmpty()) {
            declarations.removeIf([&settings, &first](const std::pair<QString, QString>& declaration) {
                return overridden(settings, first, declaration.first);
            });
        }
        if (!declarations.isEmpty())
            sheet += ruleText(rule.selector, declarations);
    }
    if (!key.isNull())
        composedSheets().insert(key, sheet);
    return sheet;
}

namespace {

const char* const onShowKey = "orvaneSheetOnShow";

// The widget whose sheet is being set.
const QWidget* giving = nullptr;

const char* const keptKey = "orvaneKeptControl";

// The plain push buttons that take their rules through a kept button's sheet, and the kept
// buttons by sheet: a handful, kept for the application's life.
QHash<const QWidget*, QPointer<QWidget>>& sharing() {
    static QHash<const QWidget*, QPointer<QWidget>> widgets;
    return widgets;
}

QHash<QString, QPointer<QWidget>>& keptControls() {
    static QHash<QString, QPointer<QWidget>> controls;
    return controls;
}

void give(QWidget* widget);

// Whether the widget is a push button of no other kind and no properties the rules name, with
// no sheet of its own or around it and nothing inside it: its rules are the same whole sheet as
// every such button's, and rules for what lies inside a button never reach it.
bool mayShareRules(const QWidget* widget, const QString& own) {
    if (!own.isEmpty() || widget->metaObject() != &QPushButton::staticMetaObject ||
        widget->property(keptKey).toBool())
        return false;
    for (const QByteArray& name : attributeNames(OrvaneColor::isDark())) {
        if (widget->property(name.constData()).isValid())
            return false;
    }
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->styleSheet().isEmpty())
            return false;
    }
    const QObjectList& children = widget->children();
    return std::none_of(children.begin(), children.end(),
                        [](const QObject* child) { return child->isWidgetType(); });
}

// A hidden button of the kind, given `sheet` as its own and polished under it.
QWidget* keptControlFor(const QString& sheet) {
    QPointer<QWidget>& kept = keptControls()[sheet];
    if (!kept) {
        auto* button = new QPushButton;
        button->setProperty(keptKey, true);
        button->setAttribute(Qt::WA_DontShowOnScreen);
        give(button);
        button->ensurePolished();
        kept = button;
    }
    return kept;
}

void stopSharing(QWidget* widget) {
    if (sharing().remove(widget))
        widget->setPalette(QPalette());
}

void give(QWidget* widget) {
    // Giving the sheet polishes the widget again, which asks for it again: nothing more to do.
    if (widget == giving)
        return;
    // A kept button keeps the sheet it was made for: it stands for that sheet's buttons, also
    // while a change of appearance gives every other control the new rules.
    if (!widget->styleSheet().isEmpty() && widget->property(keptKey).toBool())
        return;
    const QString own = ControlSheets::ownSheet(widget);
    const QString rules = ControlSheets::sheetFor(widget, OrvaneColor::isDark());
    // The widget's own rules come last, so they win where they are as specific as the look's.
    const QString given = rules.isEmpty() || own.isEmpty() ? rules + own : rules + u'\n' + own;
    if (!rules.isEmpty() && widget->styleSheet().isEmpty() && mayShareRules(widget, own)) {
        QWidget* kept = keptControlFor(given);
        const auto found = sharing().find(widget);
        if (found != sharing().end() && *found == kept)
            return;
        const bool before = found != sharing().end();
        if (!before)
            QObject::connect(widget, &QObject::destroyed, [widget] { sharing().remove(widget); });
        sharing().insert(widget, kept);
        // What the sheet's polish gives the button: its hover looks, and the palette its rules
        // make, which the style's drawing takes from the button's options.
        widget->setAttribute(Qt::WA_Hover);
        widget->setPalette(kept->palette());
        if (before) {
            // Other rules (a new appearance): measured and drawn anew.
            QEvent changed(QEvent::StyleChange);
            QCoreApplication::sendEvent(widget, &changed);
        }
        return;
    }
    stopSharing(widget);
    if (widget->styleSheet() == given)
        return;
    widget->setProperty(ownKey, own);
    widget->setProperty(givenKey, given);
    const QWidget* outer = giving;
    giving = widget;
    widget->setStyleSheet(given);
    giving = outer;
}

// Gives the watched widget its rules as it is first shown.
class GiveOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            give(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

// The button a tool bar or menu bar shows only when its items run out of room.
bool isBarExtension(const QWidget* widget) {
    const QString name = widget->objectName();
    return name == u"qt_toolbar_ext_button" || name == u"qt_menubar_ext_button";
}

} // namespace

void ControlSheets::apply(QWidget* widget) {
    // An application-wide sheet, where one is set, already gives every control these rules.
    if (!qApp->styleSheet().isEmpty())
        return;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && !isTextEdit(widget)) {
        if (area->frameShape() != QFrame::NoFrame)
            area->setFrameShape(QFrame::NoFrame);
        return;
    }
    if (!mayTakeRules(widget))
        return;
    // A menu bar's menus are polished long before most of them open: a menu takes its rules as
    // it is about to show, before it measures itself.
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && !menu->isVisible()) {
        if (!menu->property(onShowKey).toBool()) {
            menu->setProperty(onShowKey, true);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { give(menu); });
        }
        if (menu->property(givenKey).isValid())
            give(menu);
        return;
    }
    // Likewise a bar's extension button, polished with its bar and rarely shown.
    if (isBarExtension(widget) && widget->isHidden() && !widget->property(givenKey).isValid()) {
        if (!widget->property(onShowKey).toBool()) {
            widget->setProperty(onShowKey, true);
            widget->installEventFilter(new GiveOnShow(widget));
        }
        return;
    }
    give(widget);
}

const QWidget* ControlSheets::sharedRulesOf(const QWidget* widget) {
    if (!widget || sharing().isEmpty())
        return nullptr;
    const auto found = sharing().constFind(widget);
    return found == sharing().cend() ? nullptr : found->data();
}

bool ControlSheets::isGiving(const QWidget* widget) {
    return widget && widget == giving;
}

void ControlSheets::markDrawsItself(QWidget* widget) {
    widget->setProperty(drawsItselfKey, true);
}

void ControlSheets::applyToAll() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->testAttribute(Qt::WA_WState_Polished))
            apply(widget);
    }
}

} // namespace orvane
