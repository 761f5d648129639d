/*
 * Checks how the CRM records are read from JSON and how the inputs are written to it, using
 * OrvaneCoding directly with no client or server. Two kinds of field recur: strict ones, where a
 * wrong or missing value throws DecodingError, and lenient ones, where it costs only that field
 * and yields an absent or default value. Inputs are compared with their exact JSON text, so key
 * order and the difference between unset, null and empty all count.
 */
#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/CrmActivityRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"

#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace {

template <class T>
T decode(const QByteArray& json) {
    return OrvaneCoding::decode<T>(json);
}

// Encodes the value, parses the text again and returns the top-level key names. QJsonObject
// returns them sorted, so expected lists must be alphabetical; a field left out when writing is
// simply not in the list.
template <class T>
QStringList keys(const T& value) {
    return QJsonDocument::fromJson(OrvaneCoding::encode(value)).object().keys();
}

// A fragment without braces or outer commas, to be placed inside an object. Whoever adds it
// supplies the comma before it and the closing brace after it.
const QByteArray stamps = R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-02T00:00:00Z")";

// Puts extra just before the closing brace, so it must begin with its own comma: passing
// ,"xFollowerCount":12 ends the object with that field, and passing nothing gives the smallest
// record used here.
QByteArray company(const QByteArray& extra = {}) {
    return R"({"id":"c","workspaceId":"w","name":"Acme",)" + stamps + extra + "}";
}

} // namespace

TEST(CrmRecords, CompanyOddFieldsCostOnlyThemselves) {
    const auto bare = decode<Company>(company());
    EXPECT_EQ(bare.slug, "");
    // Slug, categories and domains were not in the input but are written back, as an empty string
    // and empty lists. Absent optional fields are not written.
    EXPECT_EQ(keys(bare), (QStringList{"categories", "createdAt", "domains", "id", "name", "slug",
                                       "updatedAt", "workspaceId"}));

    const auto odd = decode<Company>(company(
        R"(,"slug":null,"domains":["a.com",3],"xFollowerCount":"12","foundationDate":"2026-13-01",
        "connectionStrength":"legendary","signalMode":4,"primaryLocation":{"city":5},"fundingRaisedAmount":"1000000.00")"));
    EXPECT_EQ(odd.slug, "");
    // One wrong element costs the whole text list: "a.com" is lost along with the 3. Lists of
    // records behave differently and drop only the unreadable entry.
    EXPECT_TRUE(odd.domains.isEmpty());
    // Text is not converted to a number: "12" reads as absent, while the plain 12 further down is
    // accepted.
    EXPECT_FALSE(odd.xFollowerCount.has_value());
    // The text has the shape of a date, but month 13 does not exist, so the day reads as absent.
    EXPECT_FALSE(odd.foundationDate.has_value());
    // An unknown word is kept as it came, so a value this client has no name for survives. The
    // number given for signalMode is not text at all and reads as absent.
    EXPECT_EQ(odd.connectionStrength->wireValue(), "legendary");
    EXPECT_FALSE(odd.signalMode.has_value());
    // A location with a numeric city throws when decoded alone, as checked below; inside a company
    // that failure only makes the location absent.
    EXPECT_FALSE(odd.primaryLocation.has_value());
    EXPECT_EQ(odd.fundingRaisedAmount, "1000000.00"); // money text kept exactly
    EXPECT_EQ(decode<Company>(company(R"(,"xFollowerCount":12)")).xFollowerCount, 12);

    // createdAt is missing here, and a company cannot be read without it.
    EXPECT_THROW(decode<Company>(R"({"id":"c","workspaceId":"w","name":"A","updatedAt":"2026-01-01"})"),
                 DecodingError);
}

TEST(CrmRecords, DetailsHoldTheirRelatedListsLossily) {
    const QByteArray contact = R"({"id":"p","workspaceId":"w","name":"P",)" + stamps + "}";
    // The text "yes" is no boolean and reads as false. Of the three contacts, the one with only an
    // id is dropped, which leaves 2.
    const auto detail =
        decode<CompanyDetail>(R"({"company":)" + company() + R"(,"relatedHasMore":"yes","contacts":[)" +
                              contact + R"(,{"id":"x"},)" + contact + "]}");
    EXPECT_FALSE(detail.relatedHasMore);
    EXPECT_EQ(detail.contacts.size(), 2);
    EXPECT_EQ(detail.id(), "c");
    // Leniency covers the entries, not the list itself: an object where a list belongs throws,
    // while null, as in the deals check below, reads as an empty list.
    EXPECT_THROW(decode<CompanyDetail>(R"({"company":)" + company() + R"(,"contacts":{}})"), DecodingError);
    EXPECT_THROW(decode<ContactDetail>(R"({"contact":)" + contact + R"(,"deals":{}})"), DecodingError);
    EXPECT_TRUE(decode<ContactDetail>(R"({"contact":)" + contact + R"(,"deals":null})").deals.isEmpty());

    // Projects linked to a company or a deal: one unreadable project is left out, the others stay.
    const QByteArray project = R"({"id":"p1","workspaceId":"w","name":"Launch",)" + stamps + "}";
    const auto withProjects = decode<CompanyDetail>(R"({"company":)" + company() + R"(,"projects":[)" +
                                                    project + R"(,{"id":2},)" + project + "]}");
    EXPECT_EQ(withProjects.projects.size(), 2);
    // Encoding what was kept and reading it again must give an equal value; the dropped project
    // plays no part in either.
    EXPECT_EQ(decode<CompanyDetail>(OrvaneCoding::encode(withProjects)), withProjects);
    EXPECT_THROW(decode<CompanyDetail>(R"({"company":)" + company() + R"(,"projects":{}})"), DecodingError);
}

TEST(CrmRecords, ContactsLocationsAndStrictRecords) {
    const auto contact = decode<Contact>(R"({"id":"p","workspaceId":"w","name":"P","companyId":4,
        "emails":["", "b@c.d"],"phones":"555",)" +
                                         stamps + "}");
    EXPECT_FALSE(contact.companyId.has_value());
    EXPECT_EQ(contact.primaryEmail(), ""); // the service's first entry, even empty
    // "555" is a string, not a list, so there are no phones and no first one to return.
    EXPECT_FALSE(contact.primaryPhone().has_value());

    struct Case {
        CrmLocation location;
        const char* summary;
    };
    // The summary joins city, region and country with ", " and skips empty parts along with their
    // separator. Blanks are not trimmed, so a city of two spaces still counts and gives "  ,
    // Texas". Street line and postal code never enter it, which leaves the last case empty.
    const QList<Case> cases{{{.city = "Lyon", .country = "France"}, "Lyon, France"},
                            {{.city = "", .region = "Ontario", .country = "Canada"}, "Ontario, Canada"},
                            {{.city = "  ", .region = "Texas"}, "  , Texas"},
                            {{.line1 = "1 Main St", .postalCode = "123"}, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.location.summary(), c.summary);
    // A null part equals an unset one, but a part of the wrong type throws.
    EXPECT_EQ(decode<CrmLocation>(R"({"city":null,"region":null})"), CrmLocation{});
    EXPECT_THROW(decode<CrmLocation>(R"({"city":5})"), DecodingError);

    EXPECT_THROW(
        decode<ContactInteraction>(R"({"id":"i","contactId":"c","contactName":4,"kind":"k","source":"s",
        "occurredAt":"2026-01-01"})"),
        DecodingError);
    EXPECT_THROW(decode<SignalSummary>(R"({"mailCounted":true})"), DecodingError);
    // Here mailCounted may be null and then reads as false, whereas the line above shows that
    // leaving out sources throws.
    EXPECT_FALSE(decode<SignalSummary>(R"({"sources":["mail"],"mailCounted":null})").mailCounted);
}

TEST(CrmRecords, DealsReadLenientlyStagesStrictly) {
    const QByteArray head = R"({"id":"d","workspaceId":"w","stageId":"s","name":"D",)" + stamps;
    // The revision arrives as text and reads as absent, and the 1 among the contact ids empties
    // that whole list, yet the deal itself is still read.
    const auto deal = decode<Deal>(head + R"(,"valueAmount":"1200.50","revision":"7","contactIds":["a",1]})");
    EXPECT_EQ(deal.valueAmount, "1200.50");
    EXPECT_FALSE(deal.revision.has_value());
    EXPECT_TRUE(deal.contactIds.isEmpty());
    // Amounts are accepted only as text. The number 1200.5 is ignored rather than turned into a
    // string, which could lose the trailing zero of "1200.50".
    EXPECT_FALSE(decode<Deal>(head + R"(,"valueAmount":1200.5})").valueAmount.has_value());
    EXPECT_EQ(keys(decode<Deal>(head + "}")),
              (QStringList{"contactIds", "createdAt", "id", "name", "stageId", "updatedAt", "workspaceId"}));
    EXPECT_THROW(decode<Deal>(R"({"id":"d","workspaceId":"w","stageId":"s","name":null,)" + stamps + "}"),
                 DecodingError);

    // Left without its closing brace so that each check below can finish the object in its own
    // way.
    const QByteArray stage =
        R"({"id":"s","workspaceId":"w","name":"Won","slug":"won","kind":"parked","position":1,)" + stamps;
    EXPECT_EQ(decode<DealStage>(stage + "}").kind.wireValue(), "parked");
    // A stage does not forgive an optional field of the wrong type, although its kind may be a
    // word the client does not know.
    EXPECT_THROW(decode<DealStage>(stage + R"(,"color":3})"), DecodingError);
}

TEST(CrmRecords, NotesDefaultBodyAndFavourite) {
    const auto note = decode<Note>(R"({"id":"n","workspaceId":"w","title":"T","bodyMd":7,"isFavorite":"yes",
        "dealId":5,)" + stamps + "}");
    EXPECT_EQ(note.bodyMd, "");
    EXPECT_FALSE(note.isFavorite);
    EXPECT_FALSE(note.dealId.has_value());
    // The body and the favourite mark are written back with their defaults, "" and false, while
    // the unreadable dealId is left out.
    EXPECT_EQ(keys(note),
              (QStringList{"bodyMd", "createdAt", "id", "isFavorite", "title", "updatedAt", "workspaceId"}));
}

TEST(CrmRecords, InputsWriteOnlyWhatIsSet) {
    struct Case {
        const char* name;
        QByteArray written;
        const char* expected;
    };
    // Creates write certain lists even when empty, while updates write only what was set, down to
    // a bare {}. An optional list set to empty is written as [], a follower count of zero stays 0
    // and a cleared one becomes null. Names keep their surrounding spaces.
    const QList<Case> cases{
        {"create contact", OrvaneCoding::encode(CreateContactInput{.name = " Ann "}),
         R"({"emails":[],"name":" Ann ","phones":[]})"},
        {"create company with empty deal list",
         OrvaneCoding::encode(CreateCompanyInput{.name = "A", .dealIds = QList<QString>{}}),
         R"({"categories":[],"dealIds":[],"domains":[],"name":"A"})"},
        {"follower count zero", OrvaneCoding::encode(UpdateContactInput{.xFollowerCount = Patch<qint64>(0)}),
         R"({"xFollowerCount":0})"},
        {"follower count cleared",
         OrvaneCoding::encode(UpdateContactInput{.xFollowerCount = Patch<qint64>::null()}),
         R"({"xFollowerCount":null})"},
        {"foundation day",
         OrvaneCoding::encode(UpdateCompanyInput{.foundationDate = CalendarDay{2020, 2, 3}}),
         R"({"foundationDate":"2020-02-03"})"},
        {"empty update", OrvaneCoding::encode(UpdateCompanyInput{}), "{}"},
        {"move without rank", OrvaneCoding::encode(MoveDealInput{"s", {}}), R"({"stageId":"s"})"},
        {"amount without currency",
         OrvaneCoding::encode(CreateDealInput{.name = "D", .valueAmount = "99.90"}),
         R"({"name":"D","valueAmount":"99.90"})"},
        {"note archived false", OrvaneCoding::encode(UpdateNoteInput{.archived = false}),
         R"({"archived":false})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected) << c.name;

    EXPECT_TRUE(UpdateDealInput{}.isEmpty());
    // Clearing a field is a change, and so is setting a list to empty in the next check. Treating
    // either as empty would let a caller skip an update that has something to send.
    EXPECT_FALSE(UpdateDealInput{.ownerId = Patch<QString>::null()}.isEmpty());
    EXPECT_FALSE(UpdateContactInput{.emails = QList<QString>{}}.isEmpty());
    EXPECT_TRUE(UpdateContactInput{}.isEmpty());
    // Equality must also tell an explicit null from a field never set, since the two write
    // different JSON.
    EXPECT_NE(UpdateDealInput{.ownerId = Patch<QString>::null()}, UpdateDealInput{});
}

TEST(CrmRecords, ActivityRemembersWhichFieldsItDefaulted) {
    const QByteArray head = R"({"id":"a","revision":1,"title":"T","dueAt":"2026-02-01T10:00:00Z",)" + stamps;
    const auto bare = decode<CrmActivity>(head + "}");
    EXPECT_EQ(bare.kind, ActivityKind::followUp);
    EXPECT_EQ(bare.status, ActivityStatus::open);
    // Names the fields whose values were filled in by the reader. ActivityInput::from needs this
    // to avoid writing back values the service never sent.
    EXPECT_EQ(bare.defaultedFields, (QSet<QString>{"bodyMd", "kind", "status", "ownerId"}));

    const auto odd =
        decode<CrmActivity>(head + R"(,"kind":3,"ownerId":"u1","companyId":4,"archivedAt":"soon"})");
    // A kind of the wrong type is defaulted just like a missing one, while ownerId leaves the set
    // because it was readable. The unreadable companyId and archivedAt become absent and are not
    // recorded here.
    EXPECT_EQ(odd.defaultedFields, (QSet<QString>{"bodyMd", "kind", "status"}));
    EXPECT_FALSE(odd.companyId.has_value());
    EXPECT_FALSE(odd.archivedAt.has_value());
    EXPECT_EQ(decode<CrmActivity>(head + R"(,"kind":"phone"})").kind.wireValue(), "phone");
    EXPECT_THROW(
        decode<CrmActivity>(R"({"id":"a","revision":"1","title":"T","dueAt":"2026-02-01",)" + stamps + "}"),
        DecodingError);

    // A full read writes back everything the service sent, with a new due instant.
    const auto full = decode<CrmActivity>(
        head + R"(,"bodyMd":"b","kind":"call","status":"waiting","ownerId":"u1","dealId":"d1"})");
    const auto later = QDateTime::fromString("2026-03-01T00:00:00Z", Qt::ISODate);
    // Passing nullopt keeps the status that was read, "waiting", and the given instant replaces
    // the old due time. With nothing defaulted, every value read is written.
    EXPECT_EQ(
        OrvaneCoding::encode(ActivityInput::from(full, std::nullopt, later)),
        R"({"bodyMd":"b","dealId":"d1","dueAt":"2026-03-01T00:00:00.000Z","kind":"call","mentionIds":[],"ownerId":"u1","status":"waiting","title":"T"})");
    // Equality is about the values, not where they came from.
    auto copy = full;
    // The full record supplied its kind, so this insert makes the two sets differ while all other
    // values stay the same.
    copy.defaultedFields.insert("kind");
    EXPECT_EQ(copy, full);
}

} // namespace orvane::ORVANE_TEST_FILE
