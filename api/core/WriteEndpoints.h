#pragma once

#include "api/core/Endpoint.h"
#include "api/core/WriteKind.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace orvane {

// Whether sending a write a second time is harmless: a read, a value set to what it was set to,
// a removal, a creation the service knows again by its key. A send-once write (a plain creation,
// a step that moves something on) may land twice if it is sent twice.
enum class WriteRepeat { safe, sendOnce };

// How the client learns that a write whose answer was lost landed.
enum class WriteLanding {
    answer, // its answer alone: sent again it changes nothing more, so a resend answers it
    record, // the record read again carries what the write set
    list,   // the list read again holds what the write made, found by what it carries
    gone,   // the record read again is no longer there
    none,   // nothing reads it back: a sign-in or account step, which the person starts over
};

// One write the client can send: its kind, and the name the logs and the write observer give it.
struct WriteEndpoint {
    WriteKind kind;
    QStringView name;
    QList<HTTPMethod> methods;
    WriteRepeat repeat = WriteRepeat::sendOnce;
    WriteLanding landing = WriteLanding::none;
    // Safe to repeat, but a second copy's answer tells of what the first left ("already
    // recorded", "none removed"): the network stack never sends it again unseen; its caller
    // sends it again knowing and reads that answer for what it is.
    bool resentByCaller = false;
    // The stores that send it, when more than one does (a page and the assistant's card for the
    // same change): the tables fail on a second store sending a write no declaration shares.
    QList<QStringView> sharedBy;
};

// Every write of the service interfaces, said once, one for each kind: the write road sends and
// confirms each by it.
const QList<WriteEndpoint>& writeEndpoints();
// The declaration of the write `kind`.
const WriteEndpoint& declaredWrite(WriteKind kind);
// The declaration of the write named `name`; none when the interfaces send no write by that name.
const WriteEndpoint* declaredWrite(QStringView name);

} // namespace orvane
