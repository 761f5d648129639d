#pragma once

#include <functional>
#include <memory>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

// A few stores kept by key, least recently used dropped first. A dropped store is only let go:
// whoever still holds it keeps using it, and asking for its key again makes a fresh one, except
// while `busy` says the dropped store still has work under way (writes queued in their order,
// say): such a store lives on until its work ends, and comes back when its key is asked for
// meanwhile, so the work and what follows it stay in one place.
template <class Store>
class BoundedStoreCache {
public:
    // A negative capacity keeps nothing, like 0.
    explicit BoundedStoreCache(int capacity)
        : m_capacity(capacity < 0 ? 0 : capacity) {}

    int capacity() const { return m_capacity; }
    qsizetype size() const { return m_stores.size(); }
    // Least recently used first.
    const QList<QString>& order() const { return m_order; }

    // The store kept for the key, if any; neither makes one nor counts as a use.
    std::shared_ptr<Store> existing(const QString& key) const { return m_stores.value(key); }

    // Whether a dropped store that somebody still holds is busy; unset, none is.
    std::function<bool(const Store&)> busy;

    // The store for the key, made by `make` only when none is kept; the key becomes the most
    // recently used. After a miss the least recently used keys beyond the capacity are dropped
    // (with capacity 0 the new store is handed out but not kept).
    std::shared_ptr<Store> store(const QString& key, const std::function<std::shared_ptr<Store>()>& make) {
        if (const auto it = m_stores.constFind(key); it != m_stores.cend()) {
            std::shared_ptr<Store> held = *it;
            m_order.removeAll(key);
            m_order.append(key);
            return held;
        }
        std::shared_ptr<Store> made = m_kept.take(key);
        if (!made)
            made = m_dropped.take(key).lock();
        if (!made || !busy || !busy(*made))
            made = make();
        m_stores.insert(key, made);
        m_order.append(key);
        while (m_order.size() > m_capacity) {
            const QString dropped = m_order.takeFirst();
            std::shared_ptr<Store> gone = m_stores.take(dropped);
            if (busy && gone && busy(*gone))
                m_kept.insert(dropped, gone);
            else if (busy)
                m_dropped.insert(dropped, gone);
        }
        // A kept store whose work has ended is only remembered, like any other dropped one.
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (busy(**it)) {
                ++it;
                continue;
            }
            m_dropped.insert(it.key(), *it);
            it = m_kept.erase(it);
        }
        m_dropped.removeIf([](const auto& entry) { return entry.value().expired(); });
        return made;
    }

private:
    int m_capacity;
    QHash<QString, std::shared_ptr<Store>> m_stores;
    QList<QString> m_order;
    // Only while `busy` is set: dropped stores busy when last seen, kept alive for their work,
    // and the other dropped ones, for as long as somebody else holds them.
    QHash<QString, std::shared_ptr<Store>> m_kept;
    QHash<QString, std::weak_ptr<Store>> m_dropped;
};

} // namespace orvane
