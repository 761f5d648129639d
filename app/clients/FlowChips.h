#pragma once

#include <QStringList>
#include <QWidget>

namespace orvane {

// Texts in a wrapping row of pills.
class FlowChips : public QWidget {
    Q_OBJECT
public:
    explicit FlowChips(const QStringList& items, QWidget* parent = nullptr);
};

} // namespace orvane
