/*
 * Builds the client side of the demo seed: companies, contacts, deals, notes, activities and
 * invoices that refer to one another by fixed identifier strings, plus the waiting entries drawn
 * from them. Small make functions turn positional arguments or seed structs, with times given as
 * offsets from the shared anchor, into full records. Each list or fixed item is a function-local
 * static, built on its first call and then returned by const reference. Building the companies
 * reads the contacts, so the contacts must not call back into the companies. The two waiting
 * functions that take a record instead return a fresh value per call, searching the seed lists for
 * names and stages.
 */
#include "kit/demo/DemoData.h"

namespace orvane::DemoData {

namespace {

// Sets two fields and leaves the rest of the location at its defaults.
CrmLocation cityRegion(const QString& city, const QString& region) {
    CrmLocation location;
    location.city = city;
    location.region = region;
    return location;
}

// lastContacted is a ready instant, while createdDays is an offset in days, so a caller can place
// the last contact hours ago. The same instant fills updatedAt, which makes the last contact count
// as the latest change. The interaction count is not set here; companies() fills it from the
// contacts.
Company makeCompany(const QString& id, const QString& name, const QString& slug, const QString& category,
                    const QString& city, ConnectionStrength strength, QDateTime lastContacted,
                    double createdDays) {
    Company company;
    company.id = id;
    company.workspaceId = workspaceID;
    company.teamId = teamID;
    company.name = name;
    company.slug = slug;
    company.categories = {category};
    company.primaryLocation = cityRegion(city, QStringLiteral("WA"));
    company.connectionStrength = strength;
    company.lastContactedAt = lastContacted;
    company.createdAt = date(createdDays);
    company.updatedAt = lastContacted;
    return company;
}

// As with a company, the last contact doubles as updatedAt. Strength, last contact and creation
// age are typed by hand both here and in companies(), and each seeded contact matches its company,
// so change the two together.
Contact makeContact(const QString& id, const QString& companyId, const QString& name, const QString& email,
                    std::optional<QString> phone, std::optional<QString> jobTitle,
                    ConnectionStrength strength, qint64 recentCount, QDateTime lastContacted,
                    double createdDays) {
    Contact contact;
    contact.id = id;
    contact.workspaceId = workspaceID;
    contact.companyId = companyId;
    contact.name = name;
    contact.emails = {email};
    // Without a phone the list stays empty, rather than holding one blank entry.
    if (phone)
        contact.phones = {*phone};
    contact.jobTitle = std::move(jobTitle);
    contact.connectionStrength = strength;
    contact.recentInteractionCount = recentCount;
    contact.lastContactedAt = lastContacted;
    contact.createdAt = date(createdDays);
    contact.updatedAt = lastContacted;
    return contact;
}

// Filled by position in deals(), so the field order is part of the contract: swapping two
// neighbouring QString fields would still compile and put the values in the wrong places. The day
// fields are offsets for date(), negative for the past.
struct DealSeed {
    QString id;
    QString companyId;
    std::optional<QString> initiativeId;
    QString stageId;
    QString ownerId;
    QString name;
    std::optional<QString> scopeMd;
    qint64 revision;
    // Text in whole dollars: "18400" is 18,400 USD. InvoiceSeed counts its amounts in cents
    // instead.
    QString value;
    double stageEnteredDays;
    // Present for the won and the lost deal, where it equals stageEnteredDays because entering
    // that stage closed the deal. Open deals pass nullopt.
    std::optional<double> closedDays;
    QString contactId;
    double createdDays;
    double updatedDays;
};

Deal makeDeal(const DealSeed& seed) {
    Deal deal;
    deal.id = seed.id;
    deal.workspaceId = workspaceID;
    deal.companyId = seed.companyId;
    deal.initiativeId = seed.initiativeId;
    deal.stageId = seed.stageId;
    deal.ownerId = seed.ownerId;
    deal.name = seed.name;
    deal.scopeMd = seed.scopeMd;
    deal.revision = seed.revision;
    deal.stageEnteredAt = date(seed.stageEnteredDays);
    deal.valueAmount = seed.value;
    deal.valueCurrency = QStringLiteral("USD");
    // The test is for presence, not for a non-zero number, so an offset of 0 would still close the
    // deal at the anchor instant.
    if (seed.closedDays)
        deal.closedAt = date(*seed.closedDays);
    deal.contactIds = {seed.contactId};
    deal.createdAt = date(seed.createdDays);
    deal.updatedAt = date(seed.updatedDays);
    return deal;
}

// A note can hang on a deal, a project, both or neither besides its company. Each seeded note sets
// exactly one of the two.
Note makeNote(const QString& id, const QString& companyId, std::optional<QString> dealId,
              std::optional<QString> projectId, const QString& authorId, const QString& title,
              const QString& body, bool favorite, double createdDays, double updatedDays) {
    Note note;
    note.id = id;
    note.workspaceId = workspaceID;
    note.companyId = companyId;
    note.dealId = std::move(dealId);
    note.projectId = std::move(projectId);
    note.authorId = authorId;
    note.title = title;
    note.bodyMd = body;
    note.isFavorite = favorite;
    note.createdAt = date(createdDays);
    note.updatedAt = date(updatedDays);
    return note;
}

// Every activity made here is open and owned by the current user. The due time is a ready instant
// because one of them falls due hours, not days, from the anchor.
CrmActivity makeActivity(const QString& id, qint64 revision, const QString& title, const QString& body,
                         ActivityKind kind, QDateTime due, const QString& companyId, const QString& contactId,
                         const QString& dealId, double createdDays) {
    CrmActivity activity;
    activity.id = id;
    activity.revision = revision;
    activity.title = title;
    activity.bodyMd = body;
    activity.kind = kind;
    activity.status = ActivityStatus::open;
    activity.dueAt = std::move(due);
    activity.ownerId = currentUserID;
    activity.companyId = companyId;
    activity.contactId = contactId;
    activity.dealId = dealId;
    activity.createdAt = date(createdDays);
    // Copied from createdAt, so the two are equal even for an activity seeded with a revision
    // above 1.
    activity.updatedAt = activity.createdAt;
    return activity;
}

// Keeps the given order. The text is read as Latin-1, so identifiers must stay within that range;
// the ones used here are plain ASCII.
QList<WaitingAction> actionsOf(std::initializer_list<const char*> ids) {
    QList<WaitingAction> actions;
    for (const char* id : ids)
        actions.append(WaitingAction(QString::fromLatin1(id)));
    return actions;
}

// Filled by position in invoices(), where runs of same-typed fields make a swapped pair compile
// unnoticed. The int offsets go through day() and become local calendar days; the double ones go
// through date() and become UTC instants.
struct InvoiceSeed {
    QString id;
    InvoiceKind kind;
    InvoiceStatus status;
    QString title;
    QString number;
    QString companyId;
    QString contactId;
    QString dealId;
    std::optional<QString> projectId;
    qint64 revision;
    // Amounts are text in cents, and in each seed the total equals amountPaid plus amountDue:
    // 920000 = 0 + 920000 for the deposit, 320000 = 320000 + 0 for the paid invoice.
    QString total;
    QString amountPaid;
    QString amountDue;
    int issuedOffset;
    // The two invoices set a due day and no expiry; the quote sets an expiry and no due day.
    std::optional<int> dueOffset;
    std::optional<int> expiresOffset;
    double sentDays;
    std::optional<double> paidDays;
    double createdDays;
    double updatedDays;
    QString billToName;
    QString billToEmail;
};

// Fills the record first and then the printable document from the same seed, so title, currency,
// amount and due day cannot drift apart between the two. The document's due day is read back from
// the record, which is why the record must come first.
CustomerInvoice makeInvoice(const InvoiceSeed& seed) {
    CustomerInvoice invoice;
    invoice.id = seed.id;
    invoice.workspaceId = workspaceID;
    invoice.kind = seed.kind;
    invoice.status = seed.status;
    // Copied, not worked out from the dates, so a sent invoice would go on showing as sent even if
    // its due offset were moved into the past.
    invoice.displayStatus = seed.status;
    invoice.title = seed.title;
    invoice.number = seed.number;
    invoice.companyId = seed.companyId;
    invoice.contactId = seed.contactId;
    invoice.dealId = seed.dealId;
    invoice.projectId = seed.projectId;
    invoice.createdByUserId = currentUserID;
    invoice.currency = QStringLiteral("USD");
    invoice.revision = seed.revision;
    // Equal to the revision, so the published state is the current one and no seeded invoice
    // starts with unpublished edits.
    invoice.publishedRevision = seed.revision;
    invoice.total = seed.total;
    invoice.amountPaid = seed.amountPaid;
    invoice.amountDue = seed.amountDue;
    invoice.issuedOn = day(seed.issuedOffset);
    // A missing offset leaves the day unset; 0 would be a real value meaning today.
    if (seed.dueOffset)
        invoice.dueOn = day(*seed.dueOffset);
    if (seed.expiresOffset)
        invoice.expiresOn = day(*seed.expiresOffset);
    invoice.sentAt = date(seed.sentDays);
    if (seed.paidDays)
        invoice.paidAt = date(*seed.paidDays);
    invoice.createdAt = date(seed.createdDays);
    invoice.updatedAt = date(seed.updatedDays);

    InvoiceDocument document;
    document.title = seed.title;
    document.currency = QStringLiteral("USD");
    // One line stands for the whole job: a quantity of 1 at a unit amount equal to the total, so
    // the lines add up to the record's total without any rounding.
    InvoiceDocument::LineItem line;
    line.description = seed.title;
    line.quantity = QStringLiteral("1");
    line.unitAmount = seed.total;
    line.unitLabel = QStringLiteral("job");
    document.lineItems = {line};
    document.business.legalName = QStringLiteral("Alderwick Builders");
    document.business.addressLines = {QStringLiteral("1418 Harbor Loop"),
                                      QStringLiteral("Bellingham, WA 98225")};
    document.business.email = QStringLiteral("office@alderwick.example");
    document.billTo.name = seed.billToName;
    document.billTo.email = seed.billToEmail;
    InvoiceDocument::ScheduleItem schedule;
    schedule.label = QStringLiteral("Due on receipt");
    // Basis points, so 10000 is 100 %: this single entry covers the full total. Splitting the
    // schedule would need shares that still add up to 10000.
    schedule.percentBps = 10000;
    document.schedule = {schedule};
    // The document carries the day it was drawn up, not the record's issue day.
    document.issuedOn = today();
    // Stays unset for the quote, which has no due day.
    document.dueOn = invoice.dueOn;
    invoice.document = document;
    return invoice;
}

// Shared by contacts() and invoices(), so a contact and the bill sent to that person carry the
// same address. These strings are set up during program start-up, so the lists that use them
// should not be called from another file's static initialiser.
const QString odileEmail = QStringLiteral("odile@quillhavencafe.example");
const QString corwinEmail = QStringLiteral("corwin@pennick.example");
const QString solenneEmail = QStringLiteral("solenne@brackenfolddental.example");
const QString mirelaEmail = QStringLiteral("mirela.dunstan@example.com");

} // namespace

const QList<Company>& companies() {
    // Built inside a lambda because the list still has to be patched after the records are made;
    // once it is returned it is const.
    static const QList<Company> value = [] {
        QList<Company> list{
            makeCompany(quillhavenCompanyID, QStringLiteral("Quillhaven Street Cafe"),
                        QStringLiteral("quillhaven-street-cafe"), QStringLiteral("restaurant"),
                        QStringLiteral("Bellingham"), ConnectionStrength::veryStrong, dateHours(-5), -90),
            makeCompany(pennickCompanyID, QStringLiteral("Pennick Residence"),
                        QStringLiteral("pennick-residence"), QStringLiteral("construction"),
                        QStringLiteral("Bellingham"), ConnectionStrength::strong, date(-2), -400),
            makeCompany(brackenfoldCompanyID, QStringLiteral("Brackenfold Lane Dental"),
                        QStringLiteral("brackenfold-lane-dental"), QStringLiteral("healthcare"),
                        QStringLiteral("Ferndale"), ConnectionStrength::weak, date(-6), -30),
            makeCompany(dunstanCompanyID, QStringLiteral("Dunstan Residence"),
                        QStringLiteral("dunstan-residence"), QStringLiteral("construction"),
                        QStringLiteral("Lynden"), ConnectionStrength::weak, date(-9), -14),
        };
        // These two patches go by position, so they must follow their companies if the list above
        // is reordered or gets a new first entry.
        list[0].domains = {QStringLiteral("quillhavencafe.example")};
        list[1].descriptionMd = QStringLiteral("Repeat client — third job with us.");
        // A company's recent interactions are its people's, so its activity agrees with its strength.
        for (Company& company : list) {
            // Sums over the contacts whose companyId matches. With one contact per company the
            // totals are 14, 6, 2 and 1; a second contact added to a company would raise its total
            // without any edit here.
            qint64 count = 0;
            for (const Contact& contact : contacts()) {
                if (contact.companyId == company.id)
                    count += contact.recentInteractionCount.value_or(0);
            }
            company.recentInteractionCount = count;
        }
        return list;
    }();
    return value;
}

const QList<Contact>& contacts() {
    // Names companies by identifier only and never calls companies(). Since companies() reads this
    // list while its own static is being built, a call back would re-enter that unfinished
    // initialisation.
    static const QList<Contact> value{
        makeContact(odileContactID, quillhavenCompanyID, QStringLiteral("Odile Brask"), odileEmail,
                    QStringLiteral("360 555 0147"), QStringLiteral("Owner"), ConnectionStrength::veryStrong,
                    14, dateHours(-5), -90),
        makeContact(corwinContactID, pennickCompanyID, QStringLiteral("Corwin Pennick"), corwinEmail,
                    QStringLiteral("360 555 0188"), std::nullopt, ConnectionStrength::strong, 6, date(-2),
                    -400),
        makeContact(solenneContactID, brackenfoldCompanyID, QStringLiteral("Solenne Achard"), solenneEmail,
                    std::nullopt, QStringLiteral("Practice Manager"), ConnectionStrength::weak, 2, date(-6),
                    -30),
        makeContact(mirelaContactID, dunstanCompanyID, QStringLiteral("Mirela Dunstan"), mirelaEmail,
                    QStringLiteral("360 555 0102"), std::nullopt, ConnectionStrength::weak, 1, date(-9), -14),
    };
    return value;
}

const QList<Deal>& deals() {
    // Day offsets follow each deal's life: the kitchen deal was created 40 days before the anchor
    // and won 22 days before it, which is also its last update. The initiative is written as
    // literal text and must stay equal to fallInitiativeID.
    static const QList<Deal> value{
        makeDeal({kitchenDealID, quillhavenCompanyID, QStringLiteral("initiative-fall"), StageID::won,
                  currentUserID, QStringLiteral("Kitchen remodel — Quillhaven"),
                  QStringLiteral("Back-of-house rebuild."), 3, QStringLiteral("18400"), -22, -22,
                  odileContactID, -40, -22}),
        makeDeal({repaintDealID, pennickCompanyID, std::nullopt, StageID::inProgress, teammateID,
                  QStringLiteral("Exterior repaint — Pennick"), std::nullopt, 2, QStringLiteral("6400"), -8,
                  std::nullopt, corwinContactID, -20, -8}),
        makeDeal({receptionDealID, brackenfoldCompanyID, std::nullopt, StageID::inProgress, currentUserID,
                  QStringLiteral("Reception refit — Brackenfold"), std::nullopt, 2, QStringLiteral("3200"),
                  -5, std::nullopt, solenneContactID, -12, -5}),
        makeDeal({deckDealID, dunstanCompanyID, std::nullopt, StageID::lead, currentUserID,
                  QStringLiteral("Deck rebuild — Dunstan"), std::nullopt, 1, QStringLiteral("9800"), -9,
                  std::nullopt, mirelaContactID, -9, -9}),
        makeDeal({gutterDealID, pennickCompanyID, std::nullopt, StageID::lead, teammateID,
                  QStringLiteral("Annual gutter clean — Pennick"), std::nullopt, 1, QStringLiteral("480"),
                  -16, std::nullopt, corwinContactID, -16, -16}),
        makeDeal({garageDealID, dunstanCompanyID, std::nullopt, StageID::lost, currentUserID,
                  QStringLiteral("Garage conversion — Dunstan"), std::nullopt, 2, QStringLiteral("24000"), -3,
                  -3, mirelaContactID, -14, -3}),
    };
    return value;
}

const QList<Note>& notes() {
    // The project identifiers are literal text here and must match kitchenProjectID and
    // repaintProjectID, or the notes would point at no project.
    static const QList<Note> value{
        makeNote(
            QStringLiteral("note-quillhaven"), quillhavenCompanyID, std::nullopt,
            QStringLiteral("project-kitchen"), currentUserID, QStringLiteral("Site access and finishes"),
            QStringLiteral("Back door code is 4417; deliveries before 7 am. Worktop: honed quartz in Oat. "
                           "Splashback still open between the two tile samples, see AB-1."),
            true, -11, -2),
        makeNote(QStringLiteral("note-pennick"), pennickCompanyID, std::nullopt,
                 QStringLiteral("project-repaint"), teammateID, QStringLiteral("Paint codes and access"),
                 QStringLiteral("Trim white and the body colour are still to be confirmed with Corwin. "
                                "The side gate is open on weekdays."),
                 false, -6, -1),
        makeNote(QStringLiteral("note-brackenfold"), brackenfoldCompanyID, receptionDealID, std::nullopt,
                 currentUserID, QStringLiteral("Quote assumptions"),
                 QStringLiteral("Evening work only, in two visits; reception stays open during the day."),
                 false, -5, -5),
    };
    return value;
}

const QList<CrmActivity>& crmActivities() {
    // The due times cover three cases: one day overdue, three hours ahead and two days ahead of
    // the anchor. Each activity's company, contact and deal belong together, and nothing checks
    // this, so keep it true when adding one.
    static const QList<CrmActivity> value{
        makeActivity(deckCallActivityID, 2, QStringLiteral("Call Mirela about the deck rebuild"),
                     QStringLiteral("She wants a ballpark figure before the family decides."),
                     ActivityKind::call, date(-1), dunstanCompanyID, mirelaContactID, deckDealID, -8),
        makeActivity(brackenfoldTimelineActivityID, 1,
                     QStringLiteral("Send Solenne the reception refit timeline"), QString(),
                     ActivityKind::email, dateHours(3), brackenfoldCompanyID, solenneContactID,
                     receptionDealID, -4),
        makeActivity(corwinWalkActivityID, 1, QStringLiteral("Walk the exterior with Corwin"),
                     QStringLiteral("Confirm colour and trim line."), ActivityKind::siteVisit, date(2),
                     pennickCompanyID, corwinContactID, repaintDealID, -3),
    };
    return value;
}

const QList<CustomerInvoice>& invoices() {
    // Amounts tie in with deals() once cents are turned into dollars: the deposit of 920000 is
    // 9,200, half of the 18,400 kitchen deal; the progress bill of 320000 is 3,200, half of the
    // 6,400 repaint; the quote of 320000 is the whole 3,200 reception deal. Changing a deal's
    // value means changing these by hand.
    static const QList<CustomerInvoice> value{
        makeInvoice({depositInvoiceID,
                     InvoiceKind::invoice,
                     InvoiceStatus::sent,
                     QStringLiteral("Kitchen remodel — deposit"),
                     QStringLiteral("INV-0001"),
                     quillhavenCompanyID,
                     odileContactID,
                     kitchenDealID,
                     QStringLiteral("project-kitchen"),
                     2,
                     QStringLiteral("920000"),
                     QStringLiteral("0"),
                     QStringLiteral("920000"),
                     -4,
                     10,
                     std::nullopt,
                     -4,
                     std::nullopt,
                     -5,
                     -4,
                     QStringLiteral("Quillhaven Street Cafe"),
                     odileEmail}),
        makeInvoice({progressInvoiceID,
                     InvoiceKind::invoice,
                     InvoiceStatus::paid,
                     QStringLiteral("Exterior repaint — progress"),
                     QStringLiteral("INV-0002"),
                     pennickCompanyID,
                     corwinContactID,
                     repaintDealID,
                     QStringLiteral("project-repaint"),
                     1,
                     QStringLiteral("320000"),
                     QStringLiteral("320000"),
                     QStringLiteral("0"),
                     -9,
                     -2,
                     std::nullopt,
                     -9,
                     -3,
                     -9,
                     -3,
                     QStringLiteral("Corwin Pennick"),
                     corwinEmail}),
        makeInvoice({receptionQuoteID,
                     InvoiceKind::quote,
                     InvoiceStatus::sent,
                     QStringLiteral("Reception refit"),
                     QStringLiteral("QUO-0003"),
                     brackenfoldCompanyID,
                     solenneContactID,
                     receptionDealID,
                     std::nullopt,
                     1,
                     QStringLiteral("320000"),
                     QStringLiteral("0"),
                     QStringLiteral("320000"),
                     -5,
                     std::nullopt,
                     2,
                     -5,
                     std::nullopt,
                     -5,
                     -5,
                     QStringLiteral("Brackenfold Lane Dental"),
                     solenneEmail}),
    };
    return value;
}

const WaitingItem& inquiryWaitingItem() {
    // An inquiry from someone who is not yet a contact, so owner, contact, company and deal are
    // all left unset and the title carries the sender's name.
    static const WaitingItem value = [] {
        WaitingItem item;
        // The key is the type, a colon and the subject's identifier, so items of different types
        // cannot collide. The identifier is repeated in subjectId and the two must agree.
        item.key = QStringLiteral("inquiry:conv-tamsin");
        item.type = WaitingItemType::inquiry;
        item.typeLabel = WaitingItem::typeLabelFor(item.type);
        item.subjectId = QStringLiteral("conv-tamsin");
        item.subjectKind = QStringLiteral("conversation");
        item.title = QStringLiteral("Tamsin Grell");
        item.detail = QStringLiteral("Not in your contacts");
        item.since = dateHours(-30);
        item.href = QStringLiteral("/actions");
        // The primary action is also the first entry of the action list; the other waiting items
        // keep to the same pattern.
        item.primaryAction = WaitingAction(QStringLiteral("save_as_new"));
        item.actions = actionsOf({"save_as_new", "link_existing", "not_business"});
        item.channelLabel = QStringLiteral("Website form");
        item.excerpt =
            QStringLiteral("Looking for someone to rebuild a fence line along the north side of our lot.");
        return item;
    }();
    return value;
}

const WaitingItem& quoteWaitingItem() {
    // Mirrors the reception quote from invoices() by hand. The key and the link spell out its
    // identifier, so a change to receptionQuoteID must be repeated in both.
    static const WaitingItem value = [] {
        WaitingItem item;
        item.key = QStringLiteral("quote:quote-reception");
        item.type = WaitingItemType::quote;
        item.typeLabel = WaitingItem::typeLabelFor(item.type);
        item.subjectId = receptionQuoteID;
        item.subjectKind = QStringLiteral("quote");
        item.title = QStringLiteral("Reception refit — Brackenfold");
        item.detail = QStringLiteral("Quote awaiting decision");
        // The same offset as the quote's sentDays, so the wait is counted from the moment the
        // quote went out.
        item.since = date(-5);
        item.ownerId = currentUserID;
        item.ownerName = currentUser().name;
        item.contact = NamedRef{solenneContactID, QStringLiteral("Solenne Achard")};
        item.dealId = receptionDealID;
        item.href = QStringLiteral("/invoices/quote-reception");
        item.primaryAction = WaitingAction(QStringLiteral("nudge_client"));
        item.actions = actionsOf({"nudge_client", "extend_expiry", "mark_lost"});
        // Decimal text, as the service sends amounts.
        item.amount = WaitingAmount{QStringLiteral("3200.00"), QStringLiteral("USD")};
        item.company = NamedRef{brackenfoldCompanyID, QStringLiteral("Brackenfold Lane Dental")};
        return item;
    }();
    return value;
}

const NoNextStepSummary& noNextStep() {
    // The gutter deal is the only one in the lead or in-progress stage that no entry of
    // crmActivities() refers to; the repaint, reception and deck deals each have one. Adding an
    // activity for it, or another such deal without one, means updating this summary.
    static const NoNextStepSummary value = [] {
        NoNextStepDeal deal;
        deal.id = gutterDealID;
        deal.name = QStringLiteral("Annual gutter clean — Pennick");
        deal.stageName = QStringLiteral("Lead");
        deal.stageKind = DealStageKind::open;
        deal.value = DealValue{QStringLiteral("480"), QStringLiteral("USD")};
        deal.company = NamedRef{pennickCompanyID, QStringLiteral("Pennick Residence")};
        deal.contact = NamedRef{corwinContactID, QStringLiteral("Corwin Pennick")};
        deal.ownerId = teammateID;
        deal.ownerName = teammate().name;
        // Repeats the deal's stageEnteredDays from deals(); name, value, contact and owner are
        // copied by hand in the same way.
        deal.stageEnteredAt = date(-16);
        // The first value is the number of deals and must match the length of the list beside it.
        return NoNextStepSummary{1, {deal}};
    }();
    return value;
}

// Reads the deal it is given and looks up only the stage in the seed, so a changed copy of a deal
// gives its own name, stage and value.
WaitingDeal waitingDeal(const Deal& deal) {
    WaitingDeal result;
    result.id = deal.id;
    result.name = deal.name;
    // Fallback for a stage identifier that is not in dealStages(): the deal counts as open and its
    // stage name is left at its default.
    result.stageKind = DealStageKind::open;
    for (const DealStage& stage : dealStages()) {
        if (stage.id == deal.stageId) {
            result.stageName = stage.name;
            result.stageKind = stage.kind;
            break;
        }
    }
    // A deal without an amount gets no value at all, rather than a zero. An amount without a
    // currency is taken as USD.
    if (deal.valueAmount)
        result.value = DealValue{*deal.valueAmount, deal.valueCurrency.value_or(QStringLiteral("USD"))};
    return result;
}

// Copies the activity's own fields as they are now, then resolves the identifiers to names in the
// seed lists. The searches are linear and stop at the first match, which suits lists of a few
// records.
WaitingItem followUpWaitingItem(const CrmActivity& activity) {
    WaitingItem item;
    // For example "follow_up:activity-deck-call". The same activity gives the same key on every
    // call.
    item.key = QStringLiteral("follow_up:") + activity.id;
    item.type = WaitingItemType::followUp;
    item.typeLabel = WaitingItem::typeLabelFor(item.type);
    item.subjectId = activity.id;
    item.subjectKind = QStringLiteral("follow_up");
    item.title = activity.title;
    // Empty for an activity without body text, such as the reception timeline one.
    item.detail = activity.bodyMd;
    item.since = activity.createdAt;
    item.dueAt = activity.dueAt;
    item.revision = activity.revision;
    item.activityKind = activity.kind;
    item.ownerId = activity.ownerId;
    // An owner who is not among the seeded users leaves ownerName unset, while ownerId still tells
    // who it is.
    for (const User& user : users()) {
        if (user.id == activity.ownerId) {
            item.ownerName = user.name;
            break;
        }
    }
    // Names come from the seed on purpose: the list shows the records as first seeded.
    if (activity.contactId) {
        // A contact that is not in the seed finds no match, so the item simply has no contact. The
        // company search below behaves the same way.
        for (const Contact& contact : contacts()) {
            if (contact.id == *activity.contactId) {
                item.contact = NamedRef{contact.id, contact.name};
                break;
            }
        }
    }
    if (activity.companyId) {
        for (const Company& company : companies()) {
            if (company.id == *activity.companyId) {
                item.company = NamedRef{company.id, company.name};
                break;
            }
        }
    }
    if (activity.dealId) {
        // Passes the seeded deal to waitingDeal(), so the item shows the stage and value the deal
        // was seeded with, even after a copy of it has moved on.
        for (const Deal& deal : deals()) {
            if (deal.id == *activity.dealId) {
                item.deal = waitingDeal(deal);
                break;
            }
        }
    }
    // Set outside the search, so the item keeps its link to a deal that is not in the seed and for
    // which item.deal stays unset.
    item.dealId = activity.dealId;
    item.href = QStringLiteral("/actions");
    item.primaryAction = WaitingAction::complete();
    item.actions = {WaitingAction::complete(), WaitingAction::reschedule()};
    item.reassigned = false;
    return item;
}

} // namespace orvane::DemoData
