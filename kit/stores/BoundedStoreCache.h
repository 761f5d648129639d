#pragma once

#include <functional>
#include <memory>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

// A few stores kept by key, least recently used dropped first. A dropped store is only let go:
// whoever still holds it keeps using it, and asking for its key again makes a fresh one.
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
        std::shared_ptr<Store> made = make();
        m_stores.insert(key, made);
        m_order.append(key);
        while (m_order.size() > m_capacity)
            m_stores.remove(m_order.takeFirst());
        return made;
    }

private:
    int m_capacity;
    QHash<QString, std::shared_ptr<Store>> m_stores;
    QList<QString> m_order;
};

} // namespace orvane
