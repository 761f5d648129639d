#include "kit/demo/DemoData.h"

#include <QTimeZone>

namespace orvane::DemoData {

WaitingItem followUpWaitingItem(const CrmActivity&) {
    return {};
}

WaitingDeal waitingDeal(const Deal&) {
    return {};
}

const QList<Company>& companies() {
    static const QList<Company> value;
    return value;
}

const QList<Contact>& contacts() {
    static const QList<Contact> value;
    return value;
}

const QList<Deal>& deals() {
    static const QList<Deal> value;
    return value;
}

const QList<Note>& notes() {
    static const QList<Note> value;
    return value;
}

const QList<CrmActivity>& crmActivities() {
    static const QList<CrmActivity> value;
    return value;
}

const QList<CustomerInvoice>& invoices() {
    static const QList<CustomerInvoice> value;
    return value;
}

const WaitingItem& inquiryWaitingItem() {
    static const WaitingItem value;
    return value;
}

const WaitingItem& quoteWaitingItem() {
    static const WaitingItem value;
    return value;
}

const NoNextStepSummary& noNextStep() {
    static const NoNextStepSummary value;
    return value;
}

} // namespace orvane::DemoData
