#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane::test {

// A write the client's code can send, found in its source.
struct WriteInCode {
    QSet<QString> methods; // "post", "patch", "put", "del"
    QString folder;        // the top folder of the call that sends it, e.g. "api" or "agent"
};

// Every write the client's code can send, by the name of the call that sends it (the name the
// client gives the write as it leaves): read from the source of every part of the program, so
// that a write added anywhere is found without anyone listing it.
QMap<QString, WriteInCode> writesInCode();
// The places that build a write which no call found above sends, as "file: function" (or
// "file: line n" outside any function the scan reads): each is a write the tables cannot hold.
QStringList writesNoCallSends();

} // namespace orvane::test
