#pragma once

// Pieces shared by the tools that list, create and change companies and contacts.

#include "ai/dispatch/ToolJSON.h"
#include "ai/dispatch/ToolResult.h"
#include "ai/tools/crm/CrmText.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::CrmRecords {

// The first five records as rows, under `key`, with how many there are in all.
template <class Record, class Row>
ToolResult listing(const QString& key, const QList<Record>& records, Row row) {
    QList<ToolJSON> rows;
    for (qsizetype i = 0; i < records.size() && i < 5; ++i)
        rows.append(row(records[i]));
    return ToolResult{ToolJSON::listing(key, rows, records.size()), {}, std::nullopt};
}

// A write's result: the status, the record's name under `key`, the names of the changed
// fields when given, and the chip that opens the record at `link`.
inline ToolResult written(const QString& status, const QString& key, const QString& name, const QString& link,
                          const std::optional<QStringList>& changed = std::nullopt) {
    QList<std::pair<QString, JSONValue>> fields{{key, JSONValue(name)}};
    if (changed) {
        QList<JSONValue> keys;
        for (const QString& field : *changed)
            keys.append(JSONValue(field));
        fields.append({QStringLiteral("changed"), JSONValue(keys)});
    }
    ToolResult result;
    result.json = ToolJSON::status(status, fields);
    result.chips.append(SuggestionChip::open(name, link));
    return result;
}

// The stored list with `value` added when it is not there yet; nothing when there is
// nothing to add. Applied to the list as read when the card is confirmed, so entries
// someone added meanwhile stay.
inline std::optional<QList<QString>> withAdded(const QList<QString>& stored,
                                               const std::optional<QString>& value) {
    if (!value || stored.contains(*value))
        return std::nullopt;
    return stored + QList<QString>{*value};
}

// A new record's list (of addresses, numbers, domains) holding the one given entry, with its
// line on the card; nothing when none is given.
inline std::optional<QList<QString>> firstEntry(const std::optional<QString>& given, const QString& title,
                                                QList<ConfirmLine>& lines) {
    if (!given)
        return std::nullopt;
    lines.append({title, *given, {}});
    return QList<QString>{*given};
}

// A new name when given and different from `current`, noted on the update card ("old → new").
inline std::optional<QString> renamed(const std::optional<QString>& given, const QString& current,
                                      QStringList& changed, QList<ConfirmLine>& lines) {
    if (!given || *given == current)
        return std::nullopt;
    changed.append(QStringLiteral("name"));
    lines.append({QStringLiteral("Name"), current + QStringLiteral(" \u2192 ") + *given, {}});
    return given;
}

// An entry to add to a record's list when given and not listed yet, noted on the update card
// under `title` with `word` among the changed fields.
inline std::optional<QString> addedEntry(const std::optional<QString>& given, const QList<QString>& stored,
                                         const QString& word, const QString& title, QStringList& changed,
                                         QList<ConfirmLine>& lines) {
    if (!given || stored.contains(*given))
        return std::nullopt;
    changed.append(word);
    lines.append({title, *given, {}});
    return given;
}

inline ToolPlan nothingToChange(const QString& name) {
    return ToolPlan::clarify(ToolResult::clarification(CrmText::nothingToChange(name)));
}

} // namespace orvane::CrmRecords
