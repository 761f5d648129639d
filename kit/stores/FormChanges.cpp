/*
 * Finds what a form changed in a record, refuses the save when the same field moved elsewhere, and
 * builds the choices of a picker. The refusal is an ordinary PresentableError, known again by its
 * title alone. Building and recognising it therefore have to use the same title constant.
 */
#include "kit/stores/FormChanges.h"

#include "kit/errors/PresentableError.h"
#include "kit/stores/AbstractStore.h"

#include <algorithm>

namespace orvane {

namespace {

const QString changedElsewhereTitle = QStringLiteral("Changed elsewhere");

// A value the record does not carry reads as none.
QJsonValue heldValueOf(const QJsonValue& record, const QString& key) {
    // Anything but an object reads as an empty one, so a record without the field equals one that
    // holds null.
    const QJsonValue value = record.toObject().value(key);
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

} // namespace

std::exception_ptr changedElsewhereFailure(const QString& what) {
    return std::make_exception_ptr(PresentableError(
        changedElsewhereTitle,
        QStringLiteral("%1 was changed elsewhere since you opened this form, so your changes were not "
                       "saved. Open it again to see what it holds now.")
            .arg(what),
        std::nullopt, false, std::nullopt));
}

bool isChangedElsewhereFailure(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const PresentableError& error) {
        return error.title() == changedElsewhereTitle;
    } catch (...) {
    }
    return false;
}

// Opened with title A and sent with title B, the result is the title alone while the service still
// holds A. If it holds C by now, or even B, this throws.
QJsonObject jsonChangedSince(const QJsonObject& sent, const QJsonValue& opened, const QJsonValue& now,
                             const QString& what) {
    QJsonObject changed;
    bool movedElsewhere = false;
    for (auto it = sent.constBegin(); it != sent.constEnd(); ++it) {
        if (jsonHoldsChanges(opened, QJsonObject{{it.key(), it.value()}}))
            continue; // left as it was opened
        changed.insert(it.key(), it.value());
        movedElsewhere = movedElsewhere || heldValueOf(opened, it.key()) != heldValueOf(now, it.key());
    }
    if (movedElsewhere)
        std::rethrow_exception(changedElsewhereFailure(what));
    return changed;
}

QList<RecordChoice> choicesKeeping(QList<RecordChoice> listed, const QList<RecordChoice>& given,
                                   const QStringList& chosen) {
    const auto named = [](const QList<RecordChoice>& choices, const QString& id) -> std::optional<QString> {
        for (const RecordChoice& choice : choices) {
            if (choice.id == id && !choice.label.isEmpty())
                return choice.label;
        }
        return std::nullopt;
    };
    QList<RecordChoice> choices;
    // Labels are looked up before the loop below moves entries out of listed. Chosen 2 and 9, with
    // 1 "One" and 2 "Two" listed and nothing given, yield "Two", "9", "One". An empty label counts
    // as none.
    for (const QString& id : chosen)
        choices.append({id, named(given, id).value_or(named(listed, id).value_or(id))});
    for (RecordChoice& choice : listed) {
        if (!chosen.contains(choice.id))
            choices.append(std::move(choice));
    }
    return choices;
}

} // namespace orvane
