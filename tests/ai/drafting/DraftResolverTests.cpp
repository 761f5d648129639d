/*
 * Checks how a spoken issue draft becomes a pending one. Names are matched to projects, members
 * and labels, grounding removes what the transcript does not support, and resolve() puts the
 * pending draft together. A name ends up resolved, ambiguous or unmatched, and only a resolved one
 * fills its field in the draft. The lists, the speaker, the time and the time zone are passed in,
 * so the results don't depend on the clock.
 */
#include "ai/drafting/DraftResolver.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

User member(QString id, std::optional<QString> name, QString email) {
    User user;
    user.id = std::move(id);
    user.name = std::move(name);
    user.email = std::move(email);
    return user;
}

Project project(QString id, QString name, std::optional<QString> initiative = std::nullopt) {
    Project p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.initiativeId = std::move(initiative);
    return p;
}

Label label(QString id, QString name) {
    Label l;
    l.id = std::move(id);
    l.name = std::move(name);
    return l;
}

// Chosen to collide and to leave gaps: two names begin with "Ada", one member has no name and is
// known by the email's local part, and one has an accent in the name and a local part unlike it.
const QList<User> members{member("u1", QString("Ada Lovelace"), "ada@example.com"),
                          member("u2", std::nullopt, "grace.h@example.com"),
                          member("u3", QString("Adam Smith"), "adam@example.com"),
                          member("u4", QString("Zoë Quinn"), "zq@example.com")};

} // namespace

TEST(DraftResolverTest, NamesResolveByScoreAndTiesAreAmbiguous) {
    const QList<Project> projects{project("p1", "Developer portal"), project("p2", "Device lab"),
                                  project("p3", "Web-App Redesign"), project("p4", "Dev")};
    // The name and the id are read through functions, so the same matching can serve other record
    // types.
    const auto byName = [&](const QString& spoken) {
        return DraftResolver::resolveByName<Project>(
            spoken, projects, [](const Project& p) { return p.name; }, [](const Project& p) { return p.id; });
    };
    struct Case {
        const char* spoken;
        NameResolution expected;
    };
    // "de" begins a word in three names with equal scores, so all three are offered in list order.
    // Spoken words may come in any order, each beginning a word of the name: "re web" finds
    // "Web-App Redesign". "portals" is longer than "portal" and so does not match. "?!" has
    // nothing left after normalising and is unmatched, where an empty prefix would otherwise fit
    // every project.
    const Case cases[] = {
        {"de",
         NameResolution::ambiguous("de", {{"p1", "Developer portal"}, {"p2", "Device lab"}, {"p4", "Dev"}})},
        {"developer portal", NameResolution::resolved({"p1", "Developer portal"})},
        {"dev", NameResolution::resolved({"p4", "Dev"})}, // equal beats prefix
        {"web re", NameResolution::resolved({"p3", "Web-App Redesign"})},
        {"re web", NameResolution::resolved({"p3", "Web-App Redesign"})},
        {"WEB-APP  redesign!", NameResolution::resolved({"p3", "Web-App Redesign"})},
        {"?!", NameResolution::unmatched("?!")},
        {"Марс", NameResolution::unmatched("Марс")},
        {"portals", NameResolution::unmatched("portals")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoken);
        EXPECT_EQ(byName(QString::fromUtf8(c.spoken)), c.expected);
    }
    // The accent is folded away first, so this counts as the beginning of the name.
    EXPECT_EQ(DraftResolver::matchScore("Dévelo", "developer portal"), 2);
    // Case and accents are folded, the dash becomes a space and the ends are trimmed.
    EXPECT_EQ(normalizeForMatching(QString::fromUtf8("  Zoë—Quinn ")), "zoe quinn");
    // The local part ends at the first @; text without one is returned whole.
    EXPECT_EQ(emailLocalPart("a@b@c"), "a");
    EXPECT_EQ(emailLocalPart("plain"), "plain");
}

TEST(DraftResolverTest, AssigneesResolveTheSpeakerNamesAndEmailLocalParts) {
    struct Case {
        const char* spoken;
        std::optional<QString> currentUser;
        NameResolution expected;
    };
    // "me", "myself", "the user" and "assistant" stand for the current user. That user need not be
    // in the list: u9 still resolves, with the spoken words as the name. "ada" stays ambiguous
    // although it is a whole first name, because it also begins "Adam".
    const Case cases[] = {
        {"me", QString("u1"), NameResolution::resolved({"u1", "Ada Lovelace"})},
        {"Myself", QString("u2"), NameResolution::resolved({"u2", "grace.h"})},
        {"the user", QString("u9"), NameResolution::resolved({"u9", "the user"})},
        {"assistant", QString("u3"), NameResolution::resolved({"u3", "Adam Smith"})},
        {"ada", QString("u4"),
         NameResolution::ambiguous("ada", {{"u1", "Ada Lovelace"}, {"u3", "Adam Smith"}})},
        {"grace.h", std::nullopt, NameResolution::resolved({"u2", "grace.h"})},
        {"zoe", std::nullopt, NameResolution::resolved({"u4", QString::fromUtf8("Zoë Quinn")})},
        {"zq", std::nullopt, NameResolution::resolved({"u4", QString::fromUtf8("Zoë Quinn")})}, // local part
        // Without a current user "me" is only a name.
        {"me", std::nullopt, NameResolution::unmatched("me")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoken);
        EXPECT_EQ(DraftResolver::resolveAssignee(QString::fromUtf8(c.spoken), members, c.currentUser),
                  c.expected);
    }
    // A member called Assistant is meant by name.
    QList<User> withAssistant = members;
    withAssistant.append(member("u5", QString("Assistant"), "bot@example.com"));
    // Member names are tried before "assistant" is taken as the speaker, so u5 wins over the
    // current user u1.
    EXPECT_EQ(DraftResolver::resolveAssignee("assistant", withAssistant, QString("u1")),
              NameResolution::resolved({"u5", "Assistant"}));
}

TEST(DraftResolverTest, GroundingDropsWhatWasNotSaid) {
    IssueDraft draft;
    draft.title = "Fix checkout";
    // "Urgent" and "High" are priorities given as labels. The first was said, so it moves to the
    // priority; the second was not, so it is dropped. Only "billing" stays a label.
    draft.labelNames = ArgumentList<QString>{"Urgent", "billing", "High"};
    draft.projectName = "Website";
    draft.commentBody = "ping";
    IssueDraft grounded = DraftGrounding::ground(draft, "urgent billing fix for checkout");
    EXPECT_EQ(grounded.priority, IssueDraftPriority::urgent);
    EXPECT_EQ(grounded.labelNames, ArgumentList<QString>{"billing"});
    // The transcript mentions neither the website nor a comment, so both fields are cleared.
    EXPECT_FALSE(grounded.projectName);
    EXPECT_FALSE(grounded.commentBody);

    draft.priority = IssueDraftPriority::low;
    grounded =
        DraftGrounding::ground(draft, "urgent billing fix; add it to the website project and comment ok");
    EXPECT_EQ(grounded.priority, IssueDraftPriority::low); // the model's own stays
    EXPECT_EQ(grounded.labelNames, ArgumentList<QString>{"billing"});
    EXPECT_EQ(grounded.projectName, "Website");
    // Speaking of a comment is enough to keep it; its text "ping" does not appear in the
    // transcript.
    EXPECT_EQ(grounded.commentBody, "ping");

    draft.labelNames = ArgumentList<QString>{"High"};
    draft.priority.reset();
    grounded = DraftGrounding::ground(draft, "fix checkout");
    // When the last label is dropped the field becomes unset, not an empty list. An unsaid "High"
    // does not turn into a priority either.
    EXPECT_FALSE(grounded.labelNames);
    EXPECT_FALSE(grounded.priority);
}

TEST(DraftResolverTest, ResolveBuildsThePendingDraft) {
    // Both spellings of billing give one entry in the label's own spelling, while unmatched names
    // are kept as spoken, repeats included.
    const auto [matched, unmatched] = DraftResolver::matchLabels(
        {"billing", "Billing", "bills", "bills"}, {label("l1", "Billing"), label("l2", "Bug")});
    EXPECT_EQ(matched, (QList<QString>{"Billing"}));
    EXPECT_EQ(unmatched, (QList<QString>{"bills", "bills"}));

    ResolveContext context;
    context.users = members;
    context.currentUserId = "u1";
    context.projects = {project("p1", "Developer portal", QString("init-1")), project("p2", "Device lab")};
    context.labels = {label("l1", "Billing")};
    context.teamId = "t1";
    // A fixed time, so that "tomorrow" is known to be 31 January.
    context.now = QDateTime(QDate(2026, 1, 30), QTime(12, 0), QTimeZone::utc());
    context.timeZone = QTimeZone::utc();

    IssueDraft draft;
    draft.title = "  Fix the portal \n";
    draft.descriptionMd = " \n ";
    draft.priority = IssueDraftPriority::high;
    draft.assigneeName = "me";
    draft.projectName = "developer portal";
    draft.labelNames = ArgumentList<QString>{"billing", "ops"};
    draft.dueDatePhrase = "tomorrow";
    draft.commentBody = " Seen twice ";
    const DraftResolution resolution = DraftResolver::resolve(draft, "the transcript", context);
    // A reference into resolution, which therefore has to stay alive for the checks below.
    const PendingIssueDraft& pending = resolution.draft;
    EXPECT_EQ(pending.transcript, "the transcript");
    EXPECT_EQ(pending.teamId, "t1");
    EXPECT_EQ(pending.title, "Fix the portal");
    // A description of nothing but white space counts as none.
    EXPECT_FALSE(pending.descriptionMd);
    EXPECT_EQ(pending.priority, IssuePriority(IssuePriority::high));
    EXPECT_EQ(pending.assignee, (ResolvedField{"u1", "Ada Lovelace"}));
    EXPECT_EQ(pending.project, (ResolvedField{"p1", "Developer portal"}));
    // The draft names no initiative; this one comes from the matched project.
    EXPECT_EQ(pending.initiativeId, "init-1");
    EXPECT_EQ(pending.labelNames, (QList<QString>{"Billing"}));
    EXPECT_EQ(pending.unmatchedLabels, (QList<QString>{"ops"}));
    EXPECT_EQ(pending.dueDate, DraftDueDate::resolved(CalendarDay{2026, 1, 31}));
    EXPECT_EQ(pending.comment, "Seen twice");

    // Ambiguous and unread: kept for the composer to ask about.
    draft.projectName = "dev";
    draft.dueDatePhrase = "   ";
    const DraftResolution open = DraftResolver::resolve(draft, "t", context);
    EXPECT_EQ(open.project,
              NameResolution::ambiguous("dev", {{"p1", "Developer portal"}, {"p2", "Device lab"}}));
    EXPECT_FALSE(open.draft.project);
    // Without a settled project there is none to take an initiative from.
    EXPECT_FALSE(open.draft.initiativeId);
    // A phrase of spaces is kept as unresolved, exactly as given, while the empty phrase below
    // means no due date at all.
    EXPECT_EQ(open.draft.dueDate, DraftDueDate::unresolved("   "));
    draft.dueDatePhrase = "";
    draft.assigneeName.reset();
    const DraftResolution none = DraftResolver::resolve(draft, "t", context);
    EXPECT_FALSE(none.draft.dueDate);
    // No name given is different from a name that matches nobody: there is no resolution at all.
    EXPECT_FALSE(none.assignee);
}

} // namespace orvane::ORVANE_TEST_FILE
