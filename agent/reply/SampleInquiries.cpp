/*
 * Builds the fictional inquiries and conversations out of constants. Both flooring inquiries come
 * from sample(), which gives them the same project, business and contract, and
 * flooringConversation() wraps either of them in a conversation with one buyer message. The
 * general conversation is put together by hand, because it holds no flooring inquiry. The
 * functions without parameters build their value once, on the first call, and return copies, so a
 * caller may change what it gets.
 */
#include "agent/reply/SampleInquiries.h"

#include "agent/core/AgentClock.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::SampleInquiries {

namespace {

const QString demoBusinessId = u"0f4d2c8a-3b1e-4a5f-9c7d-6e2b1a0d9f31"_s;
const QString demoContractId =
    u"https://contracts.demo.orvane.example/contracts/flooring-estimate/1.0.0/contract.json"_s;
// flooringConversation() cuts the seven characters "sha256:" off and keeps the 64 that follow, the
// same length as the contract hash of the general sample.
const QString demoContractDigest =
    u"sha256:4b6f0d2a9e81c3f7b5a4d6e8f0c2b4a6d8e0f2a4c6b8d0e2f4a6c8b0d2e4f6a8"_s;

FlooringInquiry::Project sharedProject() {
    FlooringInquiry::Project project;
    project.location = {u"US"_s, u"CO"_s, u"80211"_s};
    project.service = u"supply_and_install"_s;
    project.material = FlooringInquiry::Material::luxuryVinylPlank;
    project.areaSqFt = 450;
    project.existingFloor = FlooringInquiry::ExistingFloor::carpet;
    project.removalRequired = true;
    project.subfloorCondition = FlooringInquiry::SubfloorCondition::apparentlyLevelAndDry;
    project.rooms = 2;
    return project;
}

// Fills in what the flooring samples have in common. The preferred windows, the site address and
// the contact stay unset here; inspection() adds them to its own copy.
FlooringInquiry sample(QString requestId, FlooringInquiry::Intent intent, QString authorizationId) {
    FlooringInquiry inquiry;
    inquiry.requestId = std::move(requestId);
    inquiry.businessId = demoBusinessId;
    inquiry.skillId = QString(FlooringInquiry::contractSkillId);
    inquiry.contract = {demoContractId, u"1.0.0"_s, demoContractDigest};
    inquiry.intent = intent;
    inquiry.project = sharedProject();
    inquiry.authorizationId = std::move(authorizationId);
    return inquiry;
}

QDateTime instant(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

// The first message of a sample: visible, from the buyer, published when written.
InboxMessage buyerMessage(QString id, QString clientMessageId, QString text, const QDateTime& at) {
    InboxMessage message;
    message.id = std::move(id);
    message.clientMessageId = std::move(clientMessageId);
    message.sequence = 1;
    message.senderRole = InboxMessage::SenderRole::buyer;
    message.state = InboxMessage::State::visible;
    message.message = std::move(text);
    message.createdAt = at;
    message.publishedAt = at;
    return message;
}

} // namespace

QDateTime now() {
    return instant(1792080060);
}

QString flooringProfileId() {
    return u"5d0f6c1e-9a4b-4c1d-8e2f-3a7b6c5d4e01"_s;
}

QString genericProfileId() {
    return u"7e1a2b3c-4d5e-4f60-8a1b-2c3d4e5f6a02"_s;
}

FlooringInquiry estimateLVP() {
    static const FlooringInquiry inquiry =
        sample(u"11111111-1111-4111-8111-111111111111"_s, FlooringInquiry::Intent::preliminaryEstimate,
               u"aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"_s);
    return inquiry;
}

FlooringInquiry inspection() {
    static const FlooringInquiry inquiry = [] {
        FlooringInquiry i =
            sample(u"22222222-2222-4222-8222-222222222222"_s, FlooringInquiry::Intent::inspectionOptions,
                   u"bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb"_s);
        // The window runs from 2026-10-20 15:00 to 18:00 UTC. Denver is six hours behind UTC on
        // that day, so it reads 09:00 to 12:00 there, a Tuesday morning five days after now().
        i.preferredWindows = QList<FlooringInquiry::PreferredWindow>{
            {instant(1792508400), instant(1792519200), u"America/Denver"_s}};
        i.siteAddress = FlooringInquiry::SiteAddress{u"123 Demo Lane"_s, std::nullopt, u"Denver"_s, u"CO"_s,
                                                     u"80211"_s,         u"US"_s};
        i.contact =
            FlooringInquiry::Contact{u"Jordan Sample"_s, u"jordan.sample@example.com"_s, std::nullopt};
        return i;
    }();
    return inquiry;
}

InboxConversation flooringConversation() {
    static const InboxConversation conversation =
        flooringConversation(estimateLVP(), u"33333333-3333-4333-8333-333333333333"_s, true, now());
    return conversation;
}

InboxConversation genericConversation() {
    static const InboxConversation conversation = [] {
        InboxConversation c;
        c.id = u"66666666-6666-4666-8666-666666666666"_s;
        c.profileId = genericProfileId();
        c.profileName = u"Canyon Creek Builders (demo) enquiry form"_s;
        c.requestId = u"77777777-7777-4777-8777-777777777777"_s;
        c.state = InboxConversation::State::open;
        c.sequence = 1;
        // The same 64 letters go into the submission below; keep the two alike when changing
        // either.
        c.contractHash = QString(64, u'b');
        c.requiresHumanApproval = true;

        c.messages = {buyerMessage(u"88888888-8888-4888-8888-888888888881"_s,
                                   u"99999999-9999-4999-8999-999999999991"_s,
                                   u"Hi, we'd like to redo a small kitchen in Golden next spring. Do you "
                                   u"take projects that size, and what "
                                   u"do you need from us to get started?"_s,
                                   now())};

        // The last argument, where flooringConversation() passes its inquiry, is empty here. The
        // buyer's wishes are only in the free answers, whose keys "project", "city" and "timeline"
        // come back in the list of paths and in fieldLabels, so a renamed key has to change in all
        // three places.
        c.submission = StoredDiscoverySubmission(c.requestId, QString(64, u'b'), u"callback"_s,
                                                 {u"Riley Example"_s, u"riley.example@example.com"_s},
                                                 {{u"project"_s, JSONValue(u"Kitchen remodel"_s)},
                                                  {u"city"_s, JSONValue(u"Golden"_s)},
                                                  {u"timeline"_s, JSONValue(u"Spring 2027"_s)}},
                                                 {true,
                                                  {u"/buyer/name"_s, u"/buyer/email"_s, u"/answers/project"_s,
                                                   u"/answers/city"_s, u"/answers/timeline"_s}},
                                                 std::nullopt);
        c.replayCursor = u"aci1_2_1792080060000"_s;
        c.source = u"mcp"_s;
        c.fieldLabels = QMap<QString, QString>{
            {u"project"_s, u"Project"_s}, {u"city"_s, u"City"_s}, {u"timeline"_s, u"When"_s}};
        c.requestedOutcomeLabel = u"A call back"_s;
        return c;
    }();
    return conversation;
}

// Counts from the start of the local day of `after`, so the hour of `after` plays no part; 259200
// seconds are three days of 24 hours. With now() and a Denver calendar the day is Thursday 15
// October 2026, three days on is Sunday the 18th, and one step of the loop gives Monday the 19th.
// From a Wednesday the count lands on Saturday and takes two steps.
FlooringInquiry inspection(const QDateTime& after, const AgentCalendar& calendar) {
    const QDate today = calendar.local(after).date();
    QDateTime day = today.startOfDay(calendar.timeZone).addSecs(259200);
    // Weekdays are Monday 1 … Sunday 7 here; Saturday and Sunday move on to Monday.
    while (calendar.calendar.dayOfWeek(calendar.local(day).date()) >= 6)
        day = day.addDays(1);
    const QDate date = calendar.local(day).date();
    // A clock change can skip an hour of the local day. The time is then invalid or moved to
    // another hour, depending on how Qt resolves it, so both are checked and the start of the day
    // is used instead.
    const auto at = [&](int hour) {
        const QDateTime time(date, QTime(hour, 0), calendar.timeZone);
        return time.isValid() && time.time() == QTime(hour, 0) ? time : date.startOfDay(calendar.timeZone);
    };
    // Starts from a copy of the fixed inspection sample, so the ids, the address and the contact
    // stay the same and only the window differs.
    FlooringInquiry moved = inspection();
    moved.preferredWindows = QList<FlooringInquiry::PreferredWindow>{{at(9), at(12), u"America/Denver"_s}};
    return moved;
}

// Everything that depends on the kind of request follows from the intent: inspectionOptions
// selects the inspection wording, outcome and label, and any other intent is presented as a
// preliminary estimate.
InboxConversation flooringConversation(const FlooringInquiry& inquiry, const QString& conversationId,
                                       bool requiresHumanApproval, const QDateTime& createdAt) {
    const bool wantsInspection = inquiry.intent == FlooringInquiry::Intent::inspectionOptions;
    // The digest loses the length of "sha256:" whatever it starts with.
    const QString contractHash = inquiry.contract.digest.mid(7);
    const QString& postalCode = inquiry.project.location.postalCode;

    const QString text =
        wantsInspection ? u"Inspection times request for "_s + postalCode
                        : u"Preliminary estimate request: "_s + QString::number(inquiry.project.areaSqFt) +
                              u" square feet of "_s + wireText(inquiry.project.material).replace(u'_', u' ') +
                              u" in "_s + postalCode;
    // The message ids are fixed. Two conversations built here with different conversation ids
    // therefore share them, and code that compares samples must look at the conversation id as
    // well.
    const InboxMessage message = buyerMessage(u"44444444-4444-4444-8444-444444444441"_s,
                                              u"55555555-5555-4555-8555-555555555551"_s, text, createdAt);

    StoredDiscoverySubmission::Buyer buyer;
    // An inquiry without a contact, such as estimateLVP(), leaves the buyer as
    // default-constructed.
    if (inquiry.contact) {
        buyer.name = inquiry.contact->name;
        buyer.email = inquiry.contact->email;
    }

    InboxConversation c;
    c.id = conversationId;
    c.profileId = flooringProfileId();
    c.profileName = u"Front Range Floorworks (demo) estimate form"_s;
    c.requestId = inquiry.requestId;
    c.state = InboxConversation::State::open;
    c.sequence = 1;
    c.contractHash = contractHash;
    c.requiresHumanApproval = requiresHumanApproval;
    c.messages = {message};
    // The free answers are empty because the whole inquiry goes along as the last argument. Its
    // request id and the contract hash are the ones the conversation itself carries.
    c.submission =
        StoredDiscoverySubmission(inquiry.requestId, contractHash,
                                  wantsInspection ? u"inspection_options"_s : u"preliminary_estimate"_s,
                                  buyer, {}, {true, {u"/intent"_s, u"/project/areaSqFt"_s}}, inquiry);
    c.replayCursor = u"aci1_1_1792080060000"_s;
    c.source = u"a2a"_s;
    c.requestedOutcomeLabel = wantsInspection ? u"Inspection times"_s : u"Price range"_s;
    return c;
}

} // namespace orvane::SampleInquiries
