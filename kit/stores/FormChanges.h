#pragma once

#include "api/core/Coding.h"

#include <exception>
#include <optional>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The failure of a form saved over a record that, since the form was opened, changed elsewhere in
// a field the person changed too: nothing is sent, so neither change is lost unseen.
std::exception_ptr changedElsewhereFailure(const QString& what);
bool isChangedElsewhereFailure(const std::exception_ptr& failure);

// `sent` (a change's body, as the service reads it) with only the fields whose value differs from
// `opened` (the record as the form was opened on it). Throws `changedElsewhereFailure` naming
// `what` when `now` (the record as the service holds it now) differs from `opened` in one of them.
QJsonObject jsonChangedSince(const QJsonObject& sent, const QJsonValue& opened, const QJsonValue& now,
                             const QString& what);

// A form's change sent as what the person changed against the record it was opened on: the other
// fields, which may have changed elsewhere meanwhile, are left out. None when nothing changed.
template <class Input, class Record>
std::optional<Input> changedSince(const Input& input, const Record& opened, const std::optional<Record>& now,
                                  const QString& what) {
    const QJsonValue openedJson = encodeValue(opened);
    const QJsonObject changed = jsonChangedSince(encodeValue(input).toObject(), openedJson,
                                                 now ? encodeValue(*now) : openedJson, what);
    if (changed.isEmpty())
        return std::nullopt;
    return decodeValue<Input>(QJsonValue(changed));
}

// A choice of a picker over records: the record's id and the text it shows.
struct RecordChoice {
    QString id;
    QString label;
    friend bool operator==(const RecordChoice&, const RecordChoice&) = default;
};

// The choices of a picker over a list of ids a record holds (an initiative's target companies, a
// deal's people): first each id of `chosen`, in its order, under the name the service gave with
// the record or for it (`given`), else under the name `listed` has for it, else under the id
// itself; then what `listed` (a list of the page) holds besides. What the record holds always
// shows as what it is, and is sent back unless the person takes it off.
QList<RecordChoice> choicesKeeping(QList<RecordChoice> listed, const QList<RecordChoice>& given,
                                   const QStringList& chosen);

// For a form that already sends only what the person changed: throws `changedElsewhereFailure`
// naming `what` when one of the fields `input` sends differs in `now` from `opened`.
template <class Input, class Record>
void refuseChangedElsewhere(const Input& input, const Record& opened, const std::optional<Record>& now,
                            const QString& what) {
    if (!now)
        return;
    // A list's copy may carry fewer fields than the one the form was opened on: one it leaves out
    // is not taken as changed.
    const QJsonObject openedJson = encodeValue(opened).toObject();
    QJsonObject nowJson = encodeValue(*now).toObject();
    for (auto it = openedJson.constBegin(); it != openedJson.constEnd(); ++it) {
        if (!nowJson.contains(it.key()))
            nowJson.insert(it.key(), it.value());
    }
    jsonChangedSince(encodeValue(input).toObject(), openedJson, nowJson, what);
}

// The record of `records` with `id`, if it is there.
template <class Record>
std::optional<Record> recordWithId(const QList<Record>& records, const QString& id) {
    for (const Record& record : records) {
        if (record.id == id)
            return record;
    }
    return std::nullopt;
}

} // namespace orvane
