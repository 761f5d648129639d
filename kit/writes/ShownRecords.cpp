#include "kit/writes/ShownRecords.h"

namespace orvane {

const QList<ShownRecords>& recordShowingStores() {
    // A record ("issue/%1") takes in its parts, such as its thread; a kind ("issue") all its
    // records and the creations of its list.
    static const QList<ShownRecords> stores = {
        {u"IssueDetailStore", {u"issue/%1", u"following/%1"}}, // the issue, and whether one follows it
        {u"IssueStore", {u"issue"}},
        {u"WorkStore", {u"issue"}},
        {u"InboxStore", {u"issue", u"notification"}},
        {u"ProjectStore", {u"project"}},
        {u"ProjectDetailStore", {u"project/%1", u"milestone", u"project-update", u"note", u"issue"}},
        {u"CycleStore", {u"cycle", u"issue"}}, // the cycles, and the issues each lists
        // An initiative's detail lists its projects, deals and companies.
        {u"InitiativeStore", {u"initiative", u"initiative-update", u"project", u"deal", u"company"}},
        // The contacts page's lists and details; a company's and a deal's details list projects.
        {u"ClientsStore", {u"contact", u"company", u"deal", u"note", u"project"}},
        {u"ActionsStore", {u"waiting", u"follow-up"}},
        {u"PreferencesStore", {u"preferences"}},
        {u"RecordAttachmentsStore", {u"attachments/%1"}}, // "%1": the record's `storeKey`
        {u"AccountStore", {u"account/sessions", u"account/profile"}},
    };
    return stores;
}

QStringList shownBy(QStringView store, const QString& id) {
    QStringList shown;
    for (const ShownRecords& one : recordShowingStores()) {
        if (one.store != store)
            continue;
        for (const QStringView record : one.records)
            shown.append(record.contains(u"%1") ? record.toString().arg(id) : record.toString());
        return shown;
    }
    // Every store that reads what a write can change is listed: one that is not is a fault here.
    Q_ASSERT_X(false, "shownBy", "a store the list of record-showing stores does not hold");
    return shown;
}

} // namespace orvane
