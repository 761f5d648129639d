#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"

namespace orvane {

namespace {

// An input is empty when encoding it writes no key at all: every optional unset and
// every patch absent.
template <class Input>
bool writesNothing(const Input& input) {
    QJsonObject object;
    encodeFields(input, object);
    return object.isEmpty();
}

} // namespace

bool UpdateDealInput::isEmpty() const {
    return writesNothing(*this);
}

bool UpdateContactInput::isEmpty() const {
    return writesNothing(*this);
}

bool UpdateCompanyInput::isEmpty() const {
    return writesNothing(*this);
}

} // namespace orvane
