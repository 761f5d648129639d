#pragma once

#include <optional>
#include <QString>

namespace orvane {

// An element of a record's list known by its id, and its name when it has one: what a list a
// person edits keeps of an element that does not decode whole, so that it is still shown and
// sent back.
struct RecordReference {
    QString id;
    std::optional<QString> name;
    friend bool operator==(const RecordReference&, const RecordReference&) = default;
};

} // namespace orvane
