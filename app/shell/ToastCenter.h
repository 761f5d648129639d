#pragma once

#include "design/views/StateViews.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

namespace orvane {

// Transient messages of the whole run, shown in the main window's bottom-right corner for a few
// seconds or until clicked.
class ToastCenter : public QObject {
    Q_OBJECT
public:
    explicit ToastCenter(QObject* parent = nullptr)
        : QObject(parent) {}

    static constexpr int okDelayMs = 5'000;
    static constexpr int otherDelayMs = 9'000;

    const QList<ToastModel>& toasts() const { return m_toasts; }
    bool hasTimer(const QUuid& id) const { return m_timers.contains(id); }

    QUuid show(OrvaneTone tone, const QString& title, const std::optional<QString>& body = std::nullopt,
               const std::optional<ViewAction>& action = std::nullopt);
    void dismiss(const QUuid& id);

Q_SIGNALS:
    void toastsChanged();

private:
    QList<ToastModel> m_toasts;
    QHash<QUuid, QPointer<QTimer>> m_timers;
};

// The overlay of the toasts over a window's content: a column at the bottom-right corner, 360
// points wide, oldest at the top; a click dismisses a toast.
class ToastHost : public QWidget {
    Q_OBJECT
public:
    ToastHost(ToastCenter* center, QWidget* parent);

    QList<ToastView*> views() const;

    // Where toasts `size` big go in `area`: the bottom right corner (inset by `margin`), raised
    // above whatever of `keptClear` lies there while there is room above it.
    static QPoint position(const QRect& area, const QSize& size, const QList<QRect>& keptClear, int margin);
    // A widget with this property set to true is kept clear, as text being written is.
    static constexpr const char* keepClearProperty = "orvaneKeepsClearOfToasts";
    // How often the place is looked at again while toasts show.
    static constexpr int replaceIntervalMs = 300;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void place();

    QPointer<ToastCenter> m_center;
    QList<ToastView*> m_views;
    QTimer* m_replace = nullptr;
    bool m_placed = false;
};

} // namespace orvane
