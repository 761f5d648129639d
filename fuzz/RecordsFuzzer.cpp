// A few of the service's records decoded from arbitrary bytes: lists of issues, a project with
// its updates, a company and a contact, an invoice, the waiting list, recorded interactions and
// the error envelope. A record that decodes must be written without error and read back
// unchanged.

#include "fuzz/FuzzCheck.h"

#include "api/core/APIError.h"
#include "api/core/OrvaneCoding.h"
#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/inbox/InteractionRecords.h"
#include "api/inbox/WaitingRecords.h"
#include "api/invoices/InvoiceDetailRecords.h"
#include "api/issues/IssueRecords.h"
#include "api/planning/ProjectRecords.h"

#include <QHash>

#include <type_traits>

namespace {

using namespace orvane;

// A list's references name every element it held, those that did not decode whole too; written,
// the list holds only the elements that decoded, so read back its references are theirs: one for
// each written element, in order, though a partial element shared a whole one's id.
template <class R>
void keepWritten(QList<RecordReference>& references, const QList<R>& written) {
    QHash<QString, int> unmatched;
    for (const R& record : written)
        ++unmatched[record.id];
    references.removeIf([&](const RecordReference& reference) {
        int& left = unmatched[reference.id];
        if (left == 0)
            return true;
        --left;
        return false;
    });
}

template <class T>
T asWritten(T record) {
    if constexpr (std::is_same_v<T, ContactDetail> || std::is_same_v<T, CompanyDetail>)
        keepWritten(record.dealReferences, record.deals);
    if constexpr (std::is_same_v<T, CompanyDetail>)
        keepWritten(record.contactReferences, record.contacts);
    return record;
}

template <class T>
void roundTrip(const QByteArray& bytes) {
    std::optional<T> first;
    try {
        first = OrvaneCoding::decode<T>(bytes);
    } catch (const DecodingError&) {
        return;
    }
    QByteArray written;
    try {
        written = OrvaneCoding::encode(*first);
    } catch (const EncodingError& error) {
        std::fprintf(stderr, "%s: a decoded record cannot be written: %s\n", coding::typeName<T>(),
                     error.what());
        FUZZ_CHECK(false);
    }
    try {
        const T second = OrvaneCoding::decode<T>(written);
        if (!(second == asWritten(*first))) {
            std::fprintf(stderr, "%s reads back differently from %s\n", coding::typeName<T>(),
                         written.constData());
            FUZZ_CHECK(false);
        }
    } catch (const DecodingError& error) {
        std::fprintf(stderr, "%s: the written record does not read back: %s\n%s\n", coding::typeName<T>(),
                     error.what(), written.constData());
        FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip<QList<IssueListItem>>(bytes);
    roundTrip<Issue>(bytes);
    roundTrip<ProjectDetail>(bytes);
    roundTrip<CompanyDetail>(bytes);
    roundTrip<ContactDetail>(bytes);
    roundTrip<CustomerInvoiceDetail>(bytes);
    roundTrip<WaitingList>(bytes);
    roundTrip<RecordedInteractionsResult>(bytes);
    if (const auto payload = APIErrorPayload::fromErrorBody(bytes))
        FUZZ_CHECK(payload->retryAfter.value_or(0) >= 0);
    return 0;
}
