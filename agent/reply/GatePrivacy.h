#pragma once

// The business instructions read by their blocks, for what is the business's alone. A private
// marker (data/private-leads.tsv, data/private-marks.tsv and the label words of
// data/private-labels.tsv, spelt out letter by letter or not) makes a whole block private:
// a heading its section, a label that opens a line ("Internal: …") the line, a lead that ends in
// a colon the list or lines under it, a key of a JSON or YAML block the block, a table's header
// row the table, a blockquote's first line the quote; elsewhere a sentence that says it is
// private is private.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::gate::privacy {

struct Passages {
    QStringList open;       // the customer-facing sentences, as the view has them
    QStringList closed;     // the private passages, as the view has them
    QString customerFacing; // the instructions as written, without their private passages
};

Passages passagesOf(const QString& instructions);

// Whether a text says that it, or what it heads, is private, in any of the languages.
bool marksPrivate(const QString& text);

} // namespace orvane::gate::privacy
