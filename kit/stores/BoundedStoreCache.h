#pragma once

#include <functional>
#include <memory>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

// A few stores kept by key, least recently used dropped first.
template <class Store>
class BoundedStoreCache {
public:
    explicit BoundedStoreCache(int capacity)
        : m_capacity(capacity) {}

    int capacity() const { return m_capacity; }
    qsizetype size() const { return m_stores.size(); }

    std::shared_ptr<Store> store(const QString& key, const std::function<std::shared_ptr<Store>()>& make) {
        if (const auto it = m_stores.constFind(key); it != m_stores.cend()) {
            m_order.removeAll(key);
            m_order.append(key);
            return *it;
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
