/*
 * Runs edit commands by name on a given text field, or on the one the person was last working in.
 * `available` resolves the field, reads its state into a struct common to the three kinds and
 * decides command by command. `perform` asks it first and then calls the matching slot by name, so
 * what is refused there is not carried out either.
 */
#include "app/shell/TextEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace orvane::TextEditing {

namespace {

// What the commands need to know of a field, whatever its kind.
struct FieldState {
    bool editable = false;
    bool hasSelection = false;
    bool hasText = false;
    bool undo = false;
    bool redo = false;
};

// The kinds share no base class that answers these questions, so each is tried in turn. Another
// kind of widget, or null, gives no state and therefore no command.
std::optional<FieldState> stateOf(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        return FieldState{!line->isReadOnly(), line->hasSelectedText(), !line->text().isEmpty(),
                          line->isUndoAvailable(), line->isRedoAvailable()};
    }
    if (auto* text = qobject_cast<QTextEdit*>(field)) {
        return FieldState{!text->isReadOnly(), text->textCursor().hasSelection(),
                          !text->document()->isEmpty(), text->document()->isUndoAvailable(),
                          text->document()->isRedoAvailable()};
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        return FieldState{!plain->isReadOnly(), plain->textCursor().hasSelection(),
                          !plain->document()->isEmpty(), plain->document()->isUndoAvailable(),
                          plain->document()->isRedoAvailable()};
    }
    return std::nullopt;
}

bool holdsMenuKeys(const QWidget* widget) {
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

// The widget the person was last working in. A menu bar opened by its keys takes the focus
// for as long as its menus show; the commands still act on the field beneath.
QWidget* lastWorkedIn() {
    static QPointer<QWidget> last;
    // Set up once, on the first call, which also takes the widget focused at that moment as a
    // starting value, since earlier focus changes were not seen.
    static const QMetaObject::Connection watching = [] {
        if (!holdsMenuKeys(QApplication::focusWidget()))
            last = QApplication::focusWidget();
        return QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            // Losing the focus altogether, or moving into a menu, leaves the remembered widget as
            // it was.
            if (now && !holdsMenuKeys(now))
                last = now;
        });
    }();
    Q_UNUSED(watching);
    QWidget* focused = QApplication::focusWidget();
    // The remembered widget stands in just for menus. With no focus at all the answer is null, and
    // no command applies.
    return holdsMenuKeys(focused) ? last.data() : focused;
}

QWidget* fieldOr(QWidget* field) {
    return field ? field : lastWorkedIn();
}

} // namespace

bool available(const QString& command, QWidget* field) {
    const std::optional<FieldState> state = stateOf(fieldOr(field));
    if (!state)
        return false;
    if (command == u"Undo")
        return state->editable && state->undo;
    if (command == u"Redo")
        return state->editable && state->redo;
    if (command == u"Cut")
        return state->editable && state->hasSelection;
    if (command == u"Copy")
        return state->hasSelection;
    if (command == u"Paste") {
        // A clipboard holding an image without text does not make Paste available.
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        return state->editable && clipboard && clipboard->hasText();
    }
    if (command == u"Select All")
        return state->hasText;
    return false;
}

void perform(const QString& command, QWidget* field) {
    QWidget* target = fieldOr(field);
    if (!available(command, target))
        return;
    // The three kinds of field have slots of these names.
    const QByteArray slot =
        command == u"Select All" ? QByteArrayLiteral("selectAll") : command.toLower().toLatin1();
    // "Undo" becomes the slot `undo`, while "Select All" in lower case would keep its space and
    // match no slot.
    QMetaObject::invokeMethod(target, slot.constData());
}

} // namespace orvane::TextEditing
