#pragma once

#include <QString>

class QWidget;

namespace orvane {

// A caption over a field.
QWidget* labeledField(const QString& label, QWidget* field, QWidget* parent);

} // namespace orvane
