/*
 * Checks how planning JSON is read into records and how records and inputs are written back. The
 * decoding tests glue JSON together from shared fragments, decode it through OrvaneCoding and
 * compare fields, and in places encode the result again. They separate three outcomes of a bad
 * value: the field falls back to a default or to nothing, one element is dropped from its list, or
 * decoding throws DecodingError. The last test goes one way only and compares exact bytes, because
 * an absent field, a null and a value must stay distinct.
 */
#include "api/core/OrvaneCoding.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/InitiativeRecords.h"
#include "api/planning/PlanningInputs.h"
#include "api/planning/ProjectRecords.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace {

template <class T>
T decode(const QByteArray& json) {
    return OrvaneCoding::decode<T>(json);
}

// Parsed again so that a test can ask for single keys or count them without depending on the order
// of the text. Output that does not parse gives an empty object, which the value and size checks
// then reject.
QJsonObject encodedObject(const auto& value) {
    return QJsonDocument::fromJson(OrvaneCoding::encode(value)).object();
}

// Fragments carry no braces and no trailing comma. The two cores below are built from this one
// during static initialization, which runs top to bottom within a file, so it has to stay above
// them.
const QByteArray stamps = R"("createdAt":"2025-03-01T00:00:00Z","updatedAt":"2025-03-02T00:00:00Z")";
const QByteArray projectCore = R"("id":"p1","workspaceId":"w1","name":"Launch",)" + stamps;
const QByteArray initiativeCore = R"("id":"n1","workspaceId":"w1","name":"Grow",)" + stamps;

// The comma is added only when there is an extra, so a core alone is still valid JSON. A core of
// "a":1 with the extra "b":2 gives {"a":1,"b":2}.
QByteArray object(const QByteArray& core, const QByteArray& extra = {}) {
    return "{" + core + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

} // namespace

TEST(PlanningRecords, LenientProjectsAndInitiativesTakeDefaults) {
    const auto project = decode<Project>(object(projectCore));
    EXPECT_EQ(project.slug, "");
    EXPECT_EQ(project.status, ProjectStatus::planned);
    EXPECT_EQ(project.health, Health::unknownHealth);
    const QJsonObject written = encodedObject(project);
    EXPECT_EQ(written.value("status").toString(), "planned");
    EXPECT_EQ(written.value("health").toString(), "unknown");
    EXPECT_EQ(written.value("priority").toString(), "none");
    // The fallback "x" tells a written empty slug from a missing key, which plain toString() would
    // also report as empty.
    EXPECT_EQ(written.value("slug").toString("x"), "");
    // Five keys come from the input; slug, status, health and priority are added with their
    // defaults, which makes nine. Optionals without a value, such as teamId, leave no key.
    EXPECT_EQ(written.size(), 9);

    // Every extra here is malformed or unusual in its own way. An unknown status word is kept as
    // it came, null and an object fall back to the default, and an unusable optional becomes
    // absent.
    const auto odd = decode<Project>(object(projectCore, R"("status":"frozen","health":null,"priority":{},)"
                                                         R"("teamId":3,"startDate":"2025-04-01T12:00:00Z",)"
                                                         R"("targetDate":"soon","completedAt":"yesterday")"));
    EXPECT_EQ(odd.status, ProjectStatus::withUnknown("frozen"));
    EXPECT_EQ(encodedObject(odd).value("status").toString(), "frozen");
    EXPECT_EQ(odd.health, Health::unknownHealth);
    EXPECT_EQ(odd.priority, IssuePriority::noPriority);
    EXPECT_FALSE(odd.teamId || odd.targetDate || odd.completedAt);
    // A full timestamp is accepted where a day is expected and cut to its date:
    // 2025-04-01T12:00:00Z gives 2025, 4, 1.
    EXPECT_EQ(odd.startDate, (CalendarDay{2025, 4, 1}));
    EXPECT_EQ(decode<Project>(OrvaneCoding::encode(odd)), odd);

    // Leniency ends at the required fields: the first text has no name, the second a null
    // updatedAt. The replace looks for the exact stamp text, so a stamp changed only in the shared
    // fragment would leave this input valid and the expected throw would not come.
    for (const QByteArray& broken :
         {QByteArray(R"({"id":"p","workspaceId":"w",)") + stamps + "}",
          object(projectCore).replace(R"("updatedAt":"2025-03-02T00:00:00Z")", R"("updatedAt":null)")})
        EXPECT_THROW(decode<Project>(broken), DecodingError) << broken.constData();

    const auto initiative =
        decode<Initiative>(object(initiativeCore, R"("status":7,"targetDate":"2025-06-30T00:00:00Z")"));
    EXPECT_EQ(initiative.status, InitiativeStatus::proposed);
    EXPECT_EQ(initiative.targetDate, (CalendarDay{2025, 6, 30}));
    EXPECT_EQ(encodedObject(decode<Initiative>(object(initiativeCore))).size(), 9);
    // The element "x" has no stamps and is dropped alone; the complete one after it survives, so
    // the list has one entry.
    const auto list = decode<InitiativesEnvelope>(
        R"({"initiatives":[{"id":"x","workspaceId":"w","name":"n"},)" + object(initiativeCore) + "]}");
    EXPECT_EQ(list.initiatives.size(), 1);
}

TEST(PlanningRecords, StrictRecordsAndLenientDetails) {
    const QByteArray milestone = R"({"id":"m%1","projectId":"p1","name":"M",)" + stamps + "%2}";
    // QByteArray::replace edits in place, so each call works on a copy of the template. An extra
    // brings its own leading comma, because %2 stands directly before the closing brace.
    const auto ms = [&](const char* id, const char* extra) {
        return QByteArray(milestone).replace("%1", id).replace("%2", extra);
    };
    // Decoded by itself, a milestone rejects the same "soon" that a project turns into an absent
    // date.
    EXPECT_THROW(decode<ProjectMilestone>(ms("1", R"(,"targetDate":"soon")")), DecodingError);
    const auto detail = decode<ProjectDetail>(R"({"project":)" + object(projectCore) + R"(,"milestones":[)" +
                                              ms("1", "") + "," + ms("2", R"(,"targetDate":"soon")") + "," +
                                              ms("3", "") + R"(],"updatesHasMore":"yes"})");
    ASSERT_EQ(detail.milestones.size(), 2);
    // m2 is the one dropped for its date, and the order of the rest is kept, so index 1 holds m3.
    EXPECT_EQ(detail.milestones[1].id, "m3");
    EXPECT_FALSE(detail.updatesHasMore);
    EXPECT_TRUE(detail.updates.isEmpty() && detail.deletedUpdates.isEmpty());
    // Dropping applies to elements only. A list that is an object instead of an array fails the
    // whole detail.
    EXPECT_THROW(decode<ProjectDetail>(R"({"project":)" + object(projectCore) + R"(,"milestones":{}})"),
                 DecodingError);

    const auto update = decode<InitiativeUpdate>(
        R"({"id":"u","initiativeId":"n1","health":"stalled","bodyMd":"b",)" + stamps + "}");
    EXPECT_EQ(encodedObject(update).value("health").toString(), "stalled");
    // hasMore is required in a page while updates may be missing, so a caller is not told "no
    // more" by omission. The details are looser: there a flag of "yes" reads as false.
    EXPECT_THROW(decode<UpdatesPage<ProjectUpdate>>(R"({"updates":[]})"), DecodingError);
    EXPECT_TRUE(decode<UpdatesPage<ProjectUpdate>>(R"({"hasMore":false})").updates.isEmpty());

    // u2 has no bodyMd and is dropped, which leaves u1. The null projects and the missing deals
    // both become empty lists.
    const auto initiativeDetail = decode<InitiativeDetail>(
        R"({"initiative":)" + object(initiativeCore) +
        R"(,"projects":null,"updatesHasMore":"yes","updates":[{"id":"u1","initiativeId":"n1","health":"on_track","bodyMd":"a",)" +
        stamps + R"(},{"id":"u2","initiativeId":"n1","health":"on_track",)" + stamps + "}]}");
    EXPECT_TRUE(initiativeDetail.projects.isEmpty() && initiativeDetail.deals.isEmpty());
    EXPECT_FALSE(initiativeDetail.updatesHasMore);
    ASSERT_EQ(initiativeDetail.updates.size(), 1);
    // The input gave four keys and eight are written, so members without input appear in the
    // output too.
    EXPECT_EQ(encodedObject(initiativeDetail).size(), 8);
}

TEST(PlanningRecords, CyclesAndTheirNames) {
    // A name put in for %1 must end with its own comma, since startsAt follows at once. The status
    // put in for %2 is a bare JSON value, so a word needs its quotes and null or 3 can be tried as
    // well.
    const QByteArray cycle =
        R"({"id":"c1","workspaceId":"w1","teamId":"t1","number":12,%1"startsAt":"2025-03-01T00:00:00Z",)"
        R"("endsAt":"2025-03-15T00:00:00Z","status":%2,)" +
        stamps + "}";
    const auto make = [&](const char* name, const char* status) {
        return QByteArray(cycle).replace("%1", name).replace("%2", status);
    };
    // An absent, null or empty name falls back to the number, here 12. A single space counts as a
    // name and is not trimmed.
    EXPECT_EQ(decode<Cycle>(make("", R"("active")")).displayName(), "Cycle 12");
    EXPECT_EQ(decode<Cycle>(make(R"("name":null,)", R"("active")")).displayName(), "Cycle 12");
    EXPECT_EQ(decode<Cycle>(make(R"("name":"",)", R"("active")")).displayName(), "Cycle 12");
    EXPECT_EQ(decode<Cycle>(make(R"("name":" ",)", R"("active")")).displayName(), " ");
    const auto paused = decode<Cycle>(make("", R"("paused")"));
    EXPECT_EQ(paused.status, CycleStatus::withUnknown("paused"));
    EXPECT_FALSE(encodedObject(paused).contains("name"));
    EXPECT_EQ(decode<Cycle>(OrvaneCoding::encode(paused)), paused);
    // A cycle keeps an unknown status word such as "paused" but has no default for a status that
    // is not text, unlike a project.
    for (const char* status : {"null", "3"})
        EXPECT_THROW(decode<Cycle>(make("", status)), DecodingError);
    // The incomplete cycle is what fails: the same counts decode below once the cycle is whole.
    EXPECT_THROW(decode<CloseCycleResult>(R"({"cycle":{"id":"c"},"incompleteCount":0,"movedCount":0})"),
                 DecodingError);
    EXPECT_EQ(decode<CloseCycleResult>(R"({"cycle":)" + make("", R"("completed")") +
                                       R"(,"incompleteCount":0,"movedCount":0})")
                  .movedCount,
              0);
}

TEST(PlanningInputs, EncodeAbsentNullAndValueExactly) {
    // Apart from the cycle, each input sets a single field, so its encoded object may hold that
    // key and no other.
    UpdateProjectInput archive;
    archive.archived = true;
    UpdateProjectInput restore;
    restore.archived = false;
    UpdateProjectInput noLead;
    noLead.leadId = Patch<QString>::null();
    UpdateMilestoneInput reopen;
    reopen.completed = false;
    UpdateMilestoneInput noTarget;
    noTarget.targetDate = Patch<CalendarDay>::null();
    UpdateMilestoneInput target;
    target.targetDate = CalendarDay{2025, 7, 1};
    UpdateCycleInput moveStart;
    moveStart.startsAt = QDateTime::fromString("2025-03-01T09:00:00Z", Qt::ISODate);
    UpdateCycleInput clearDescription;
    clearDescription.descriptionMd = Patch<QString>::null();
    UpdateInitiativeInput noCompanies;
    // An assigned empty list is a value and is sent as [], whereas an untouched list sends no key.
    noCompanies.companyIds = QList<QString>{};
    UpdateInitiativeInput detach;
    detach.parentInitiativeId = Patch<QString>::null();
    CreateCycleInput cycle{.teamKey = "ENG",
                           .startsAt = QDateTime::fromString("2025-03-01T00:00:00Z", Qt::ISODate),
                           .endsAt = QDateTime::fromString("2025-03-15T00:00:00Z", Qt::ISODate)};

    // The expected text is compact with its keys sorted, so endsAt comes before startsAt although
    // the input sets them the other way round. Times carry milliseconds and calendar days no time
    // at all. An empty CloseCycleInput writes an explicit null, while an empty UpdateProjectInput
    // writes {}.
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {OrvaneCoding::encode(UpdateProjectInput{}), "{}"},
        {OrvaneCoding::encode(archive), R"({"archived":true})"},
        {OrvaneCoding::encode(restore), R"({"archived":false})"},
        {OrvaneCoding::encode(noLead), R"({"leadId":null})"},
        {OrvaneCoding::encode(CreateProjectInput{.name = ""}), R"({"name":""})"},
        {OrvaneCoding::encode(reopen), R"({"completed":false})"},
        {OrvaneCoding::encode(noTarget), R"({"targetDate":null})"},
        {OrvaneCoding::encode(target), R"({"targetDate":"2025-07-01"})"},
        {OrvaneCoding::encode(EditStatusUpdateInput::archived(false)), R"({"archived":false})"},
        {OrvaneCoding::encode(EditStatusUpdateInput::content(Health::atRisk, "b")),
         R"({"bodyMd":"b","health":"at_risk"})"},
        {OrvaneCoding::encode(PostStatusUpdateInput{Health::withUnknown("meh"), "b"}),
         R"({"bodyMd":"b","health":"meh"})"},
        {OrvaneCoding::encode(CloseCycleInput{}), R"({"moveIncompleteToCycleId":null})"},
        {OrvaneCoding::encode(CloseCycleInput{"c2"}), R"({"moveIncompleteToCycleId":"c2"})"},
        {OrvaneCoding::encode(cycle),
         R"({"endsAt":"2025-03-15T00:00:00.000Z","startsAt":"2025-03-01T00:00:00.000Z","teamKey":"ENG"})"},
        {OrvaneCoding::encode(moveStart), R"({"startsAt":"2025-03-01T09:00:00.000Z"})"},
        {OrvaneCoding::encode(clearDescription), R"({"descriptionMd":null})"},
        {OrvaneCoding::encode(noCompanies), R"({"companyIds":[]})"},
        {OrvaneCoding::encode(detach), R"({"parentInitiativeId":null})"},
        {OrvaneCoding::encode(CreateInitiativeInput{.name = "G"}), R"({"name":"G"})"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    // Equality follows the same distinction as the encoding: an explicit null is not an untouched
    // field. The order of company ids counts as well.
    EXPECT_NE(noLead, UpdateProjectInput{});
    EXPECT_NE((CreateInitiativeInput{.name = "G", .companyIds = QList<QString>{"a", "b"}}),
              (CreateInitiativeInput{.name = "G", .companyIds = QList<QString>{"b", "a"}}));
}

} // namespace orvane::ORVANE_TEST_FILE
