#pragma once

#include "design/page/FormSheetChrome.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/FormChanges.h"

#include <exception>
#include <optional>
#include <QDialog>
#include <QString>

namespace orvane {

// What an edit sheet sends: what the person changed against the record as the sheet was opened
// on it (`changedSince`). None when nothing is to be sent: the sheet closes when nothing changed,
// and says why, staying open, when a field the person changed also changed elsewhere meanwhile.
template <class Input, class Record>
std::optional<Input> editToSend(QDialog* sheet, FormSheetChrome* chrome, const Input& input,
                                const Record& opened, const std::optional<Record>& now, const QString& what) {
    std::optional<Input> changed;
    try {
        changed = changedSince(input, opened, now, what);
    } catch (...) {
        chrome->setError(PresentableError::from(std::current_exception()).message());
        return std::nullopt;
    }
    if (!changed)
        sheet->accept();
    return changed;
}

} // namespace orvane
