#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QVariant>

namespace orvane {

// The shared state of one row list: which row the keyboard cursor is on, which row's
// record is open and what a clicked row calls. An invalid QVariant is "none". Assigning
// the marks notifies only on a real change; activate never notifies.
class PageRowsContext : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QVariant highlight() const { return highlight_; }
    void setHighlight(const QVariant& id);
    QVariant selected() const { return selected_; }
    void setSelected(const QVariant& id);

    std::function<void(const QVariant&)> activate = [](const QVariant&) {};

Q_SIGNALS:
    void highlightChanged();
    void selectedChanged();

private:
    QVariant highlight_;
    QVariant selected_;
};

} // namespace orvane
