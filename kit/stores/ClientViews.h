#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

namespace orvane {

// How the contacts page narrows its list.
enum class ContactView { all, mostActive, noRecentContact, archived };
// How the companies page narrows its list.
enum class CompanyView { all, openDeals, unassigned, archived };
// How the pipeline page's filter bar narrows the deals.
enum class DealView { all, mine, won, lost, archived };
// How the notes page narrows its list.
enum class NoteView { all, favorites, mine, archived };

// The four client lists that are fetched page by page.
enum class ClientList { contacts, companies, deals, notes };

inline size_t qHash(ClientList list, size_t seed = 0) noexcept {
    return ::qHash(static_cast<int>(list), seed);
}

// Each view's raw value is its case name; views are built back from it and listed in order.
template <class View>
struct ClientViewTraits;

template <>
struct ClientViewTraits<ContactView> {
    static constexpr std::array<const char16_t*, 4> raw{u"all", u"mostActive", u"noRecentContact",
                                                        u"archived"};
};
template <>
struct ClientViewTraits<CompanyView> {
    static constexpr std::array<const char16_t*, 4> raw{u"all", u"openDeals", u"unassigned", u"archived"};
};
template <>
struct ClientViewTraits<DealView> {
    static constexpr std::array<const char16_t*, 5> raw{u"all", u"mine", u"won", u"lost", u"archived"};
};
template <>
struct ClientViewTraits<NoteView> {
    static constexpr std::array<const char16_t*, 4> raw{u"all", u"favorites", u"mine", u"archived"};
};

// Only for the client views: other enumerations have their own rawValue.
template <class View, class = decltype(ClientViewTraits<View>::raw)>
QString rawValue(View view) {
    return QString::fromUtf16(ClientViewTraits<View>::raw[static_cast<std::size_t>(view)]);
}

template <class View>
std::optional<View> viewFromRaw(QStringView text) {
    const auto& raw = ClientViewTraits<View>::raw;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (text == QStringView(raw[i]))
            return static_cast<View>(i);
    }
    return std::nullopt;
}

template <class View>
QList<View> allViews() {
    QList<View> views;
    for (std::size_t i = 0; i < ClientViewTraits<View>::raw.size(); ++i)
        views.append(static_cast<View>(i));
    return views;
}

inline QList<ClientList> allClientLists() {
    return {ClientList::contacts, ClientList::companies, ClientList::deals, ClientList::notes};
}

} // namespace orvane
