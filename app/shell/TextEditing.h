#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orvane {

// The Edit menu's commands on whichever text field has the keyboard focus: line fields,
// plain and rich text editors. Nothing happens, and nothing is offered, without one.
namespace TextEditing {

inline const QStringList commands{QStringLiteral("Undo"),  QStringLiteral("Redo"),
                                  QStringLiteral("Cut"),   QStringLiteral("Copy"),
                                  QStringLiteral("Paste"), QStringLiteral("Select All")};

// Whether `command` can act on `field` (by default the focused widget) now.
bool available(const QString& command, QWidget* field = nullptr);
// Carries `command` out on `field` (by default the focused widget) when it can.
void perform(const QString& command, QWidget* field = nullptr);

} // namespace TextEditing

} // namespace orvane
