#pragma once

class QWidget;

namespace orvane {

// The small indeterminate spinner (16 points) of loading rows, for controls of their own.
QWidget* makeSpinner(QWidget* parent = nullptr);

} // namespace orvane
