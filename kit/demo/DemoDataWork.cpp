/*
 * Supplies the demo workspace's projects, cycles, issues, comments and notifications as lists
 * built on first use and then kept. Issues start as compact Seed rows, which issueFrom() expands
 * by looking up statuses(), labels() and cycles(). The remaining lists are filled in directly and
 * point at one another through id strings, many of them typed out again, so an id has to change
 * everywhere at once. Because issues() calls cycles() while it is being built, cycles() must not
 * call issues() in turn.
 */
#include "kit/demo/DemoData.h"

#include "kit/workspace/MemberMention.h"
#include "kit/workspace/RelativeDate.h"

#include <algorithm>
#include <optional>

// The seeded work: two client jobs run as projects, three cycles, one initiative, fifteen
// issues with their comments and relations, the next steps of five issues and three
// notifications. Every date is relative to the anchor.

namespace orvane::DemoData {

namespace {

// Takes a positive count for the past and negates it, so hoursAgo(26) is 26 hours before the
// anchor; a negative count would land in the future.
QDateTime hoursAgo(double hours) {
    return dateHours(-hours);
}

QDateTime daysAgo(double days) {
    return date(-days);
}

// Returns a copy of the label. An id that matches nothing yields a default Label, so a misspelt id
// in a seed shows up as a blank label and not as an error.
Label labelWithID(const QString& id) {
    for (const Label& label : labels()) {
        if (label.id == id)
            return label;
    }
    return Label{};
}

// One seeded issue, written compactly; `issueFrom` turns it into a list row.
struct Seed {
    qint64 number = 0;
    QString title;
    QString status;
    // Unset means nobody is assigned; the same holds for an unset estimate, due day or
    // description.
    std::optional<QString> assignee;
    IssuePriority priority;
    std::optional<double> estimate;
    // Days after the anchor, so 2 falls due two days later.
    std::optional<int> due;
    QString project;
    QList<QString> labels; // label identifiers, in the order held
    std::optional<QString> description;
    // Also serves as the moment of completion or cancellation, so for finished work it decides the
    // cycle as well as the update time.
    double updatedHoursAgo = 0;
    double createdDaysAgo = 0;
};

// Derives the ids, dates, cycle and initiative that a seed leaves out. The number gives both the
// id and the identifier: 5 becomes "issue-ab-5" and "AB-5". Comments, relations, next steps and
// notifications spell these out, so numbers must be unique and must not be reassigned.
IssueListItem issueFrom(const Seed& seed) {
    // Stays unset when no status matches; the start, completion and cancellation times are then
    // left unset too.
    std::optional<WorkflowStatusType> type;
    for (const WorkflowStatus& status : statuses()) {
        if (status.id == seed.status) {
            type = status.type;
            break;
        }
    }

    Issue issue;
    issue.id = QStringLiteral("issue-ab-") + QString::number(seed.number);
    issue.revision = 1;
    issue.workspaceId = workspaceID;
    issue.teamId = teamID;
    issue.number = seed.number;
    issue.identifier = QStringLiteral("AB-") + QString::number(seed.number);
    issue.title = seed.title;
    issue.descriptionMd = seed.description;
    issue.statusId = seed.status;
    issue.priority = seed.priority;
    issue.estimate = seed.estimate;
    issue.assigneeId = seed.assignee;
    issue.creatorId = currentUserID;
    issue.projectId = seed.project;
    // The issue's initiative is its project's: both projects are the initiative's jobs.
    if (!seed.project.isEmpty())
        issue.initiativeId = fallInitiativeID;
    // Open work sits in the active cycle; finished work in the cycle it was finished in, so
    // each cycle's progress counts it. The test is on the identifier, not on the status type.
    if (seed.status != StatusID::done && seed.status != StatusID::canceled)
        issue.cycleId = QStringLiteral("cycle-7");
    if (type &&
        (type->kind() == WorkflowStatusType::started || type->kind() == WorkflowStatusType::completed))
        issue.startedAt = date(1 - seed.createdDaysAgo);
    if (type && type->kind() == WorkflowStatusType::completed) {
        issue.completedAt = hoursAgo(seed.updatedHoursAgo);
        if (seed.status == StatusID::done) {
            // Both ends count as inside, and the loop runs on after a match, so the later cycle
            // wins on a shared boundary. AB-7, finished 72 hours (3 days) ago, falls in cycle 7,
            // which began 4 days ago; AB-8, at 360 hours (15 days), falls in cycle 6. Between 96
            // and 336 hours ago no cycle was running, and a done issue from that gap would keep
            // none.
            for (const Cycle& cycle : cycles()) {
                if (cycle.startsAt <= *issue.completedAt && *issue.completedAt <= cycle.endsAt)
                    issue.cycleId = cycle.id;
            }
        }
    }
    // As with completion, the last update is the moment of cancellation: AB-10 has 120 hours, so
    // it was canceled 5 days ago.
    if (type && type->kind() == WorkflowStatusType::canceled)
        issue.canceledAt = hoursAgo(seed.updatedHoursAgo);
    // Without this test an unset due day would be read; rows passing noDue simply keep no due
    // date.
    if (seed.due)
        issue.dueDate = day(*seed.due);
    issue.createdAt = daysAgo(seed.createdDaysAgo);
    issue.updatedAt = hoursAgo(seed.updatedHoursAgo);

    IssueListItem item;
    item.issue = issue;
    // Appending in seed order keeps the labels in the order the row lists them.
    for (const QString& labelID : seed.labels)
        item.labels.append(labelWithID(labelID));
    return item;
}

// Makes a fresh list on each call; issues() calls it once and keeps the expanded rows. It holds
// AB-1 to AB-14, while AB-15 is built apart in triageIssue().
QList<Seed> seeds() {
    const QString me = currentUserID;
    const QString mate = teammateID;
    const QString kitchen = kitchenProjectID;
    const QString repaint = repaintProjectID;
    const QString permit = QStringLiteral("label-permit");
    const QString decision = QStringLiteral("label-client-decision");
    const QString materials = QStringLiteral("label-materials");
    const QString site = QStringLiteral("label-site");
    using P = IssuePriority;
    // Typed empty values, so that a row without an estimate, due day or description still fills
    // every position.
    const std::optional<double> noEstimate;
    const std::optional<int> noDue;
    const std::optional<QString> noDescription;

    // Keep each row consistent in time: the update should not come before the creation. AB-9 shows
    // the units at work, with 384 hours (16 days) since its update against 18 days since its
    // creation.
    return {
        {1,
         QStringLiteral("Confirm the tile selection with Odile"),
         StatusID::inProgress,
         me,
         P::high,
         1.0,
         2,
         kitchen,
         {decision, materials},
         QStringLiteral("Two splashback candidates are on the shortlist. Odile wants to see both against the "
                        "new worktop sample before she decides."),
         3,
         12},
        {2,
         QStringLiteral("Order the cabinets"),
         StatusID::todo,
         me,
         P::high,
         2.0,
         5,
         kitchen,
         {materials},
         QStringLiteral("The cabinets have a three-week lead time, so they go on order the day the tile is "
                        "confirmed."),
         20,
         12},
        {3,
         QStringLiteral("Schedule the plumbing rough-in"),
         StatusID::inProgress,
         mate,
         P::high,
         3.0,
         4,
         kitchen,
         {site},
         QStringLiteral("The cafe has to close for a morning while the plumber works; Monday is preferred."),
         8,
         11},
        {4,
         QStringLiteral("Book the install week"),
         StatusID::todo,
         mate,
         P::medium,
         1.0,
         9,
         kitchen,
         {},
         QStringLiteral("Hold the crew for the week after the cabinets land."),
         30,
         10},
        {5,
         QStringLiteral("Replace the damaged floor joist"),
         StatusID::todo,
         mate,
         P::urgent,
         3.0,
         1,
         kitchen,
         {site, materials, permit},
         QStringLiteral("There is rot under the old dishwasher line. The joist has to be sistered before "
                        "anything else goes in."),
         1,
         2},
        {6,
         QStringLiteral("Price the extractor hood options"),
         StatusID::inReview,
         me,
         P::medium,
         2.0,
         3,
         kitchen,
         {materials},
         QStringLiteral("Three quotes are in; we are waiting on the ducting run before choosing."),
         14,
         9},
        {7,
         QStringLiteral("Pull the building permit"),
         StatusID::done,
         me,
         P::noPriority,
         noEstimate,
         noDue,
         kitchen,
         {permit},
         QStringLiteral("Filed with the city and approved."),
         72,
         20},
        {8,
         QStringLiteral("Measure the existing counter run"),
         StatusID::done,
         mate,
         P::low,
         noEstimate,
         noDue,
         kitchen,
         {site},
         noDescription,
         360, // done in the previous cycle
         19},
        {9,
         QStringLiteral("Final walkthrough"),
         StatusID::backlog,
         me,
         P::medium,
         noEstimate,
         26,
         kitchen,
         {decision},
         noDescription,
         384,
         18},
        {10,
         QStringLiteral("Quote the second sink option"),
         StatusID::canceled,
         me,
         P::noPriority,
         noEstimate,
         noDue,
         kitchen,
         {},
         QStringLiteral("The client decided against a second sink."),
         120,
         15},
        {11,
         QStringLiteral("Wash and scrape the south elevation"),
         StatusID::done,
         mate,
         P::noPriority,
         noEstimate,
         noDue,
         repaint,
         {site},
         noDescription,
         26,
         6},
        {12,
         QStringLiteral("Mask the window trim"),
         StatusID::inProgress,
         mate,
         P::medium,
         2.0,
         2,
         repaint,
         {site},
         QStringLiteral("Start on the north side so the sun is off it by noon."),
         6,
         5},
        {13,
         QStringLiteral("Confirm the colour with Corwin"),
         StatusID::todo,
         me,
         P::high,
         1.0,
         3,
         repaint,
         {decision},
         QStringLiteral("Corwin is torn between two colours. Bring the large swatches so he can see them on "
                        "the wall."),
         10,
         5},
        {14,
         QStringLiteral("Order two more gallons of the trim white"),
         StatusID::backlog,
         me,
         P::low,
         1.0,
         6,
         repaint,
         {materials},
         noDescription,
         40,
         4},
    };
}

// Fills the fields that the notifications share. The actor, the comment id and the reminder stay
// unset, and notifications() adds them where they apply. Title and summary are stored as given,
// not looked up from the subject.
NotificationPayload payload(NotificationSubjectType type, const QString& subjectId, const QString& title,
                            const QString& summary, const QString& path) {
    NotificationPayload value;
    value.version = 1;
    value.subjectType = type;
    value.subjectId = subjectId;
    value.title = title;
    value.summary = summary;
    value.path = path;
    value.workspaceName = QStringLiteral("Alderwick Builders");
    return value;
}

} // namespace

// Both projects carry the fall initiative, which is what lets issueFrom() give that initiative to
// any issue with a project. A project outside it would need that rule changed.
const QList<Project>& projects() {
    static const QList<Project> value = [] {
        Project kitchen;
        kitchen.id = kitchenProjectID;
        kitchen.workspaceId = workspaceID;
        kitchen.teamId = teamID;
        kitchen.name = QStringLiteral("Kitchen remodel");
        kitchen.slug = QStringLiteral("kitchen-remodel");
        kitchen.summary = QStringLiteral(
            "Back-of-house rebuild at Quillhaven Street Cafe. Front of house stays open throughout.");
        kitchen.descriptionMd = QStringLiteral(
            "New prep line, cabinets, extractor and tiling behind the counter, with the plumbing and "
            "electrical brought up to date. Every noisy day is agreed with Odile a week ahead.");
        kitchen.status = ProjectStatus::active;
        kitchen.health = Health::onTrack;
        kitchen.priority = IssuePriority::high;
        kitchen.leadId = currentUserID;
        kitchen.dealId = kitchenDealID;
        kitchen.initiativeId = fallInitiativeID;
        kitchen.companyId = quillhavenCompanyID;
        kitchen.contactId = odileContactID;
        kitchen.startDate = day(-20);
        kitchen.targetDate = day(25);
        // Older than everything placed in the project: its earliest issue, AB-7, and its
        // milestones are 20 days old. Adding older work means moving this date back too.
        kitchen.createdAt = daysAgo(21);
        kitchen.updatedAt = hoursAgo(5);

        Project repaint;
        repaint.id = repaintProjectID;
        repaint.workspaceId = workspaceID;
        repaint.teamId = teamID;
        repaint.name = QStringLiteral("Exterior repaint");
        repaint.slug = QStringLiteral("exterior-repaint");
        repaint.summary = QStringLiteral("Full exterior repaint of the Pennick house, trim included.");
        repaint.descriptionMd = QStringLiteral(
            "Wash, scrape and prime, then two coats of a breathable masonry paint with gloss on the trim. "
            "The body colour is still to be confirmed with Corwin.");
        repaint.status = ProjectStatus::active;
        // Set by hand to agree with the health in this project's entry in projectUpdates();
        // neither is derived from the other.
        repaint.health = Health::atRisk;
        repaint.priority = IssuePriority::medium;
        repaint.leadId = teammateID;
        repaint.dealId = repaintDealID;
        repaint.initiativeId = fallInitiativeID;
        repaint.companyId = pennickCompanyID;
        repaint.contactId = corwinContactID;
        repaint.startDate = day(-6);
        repaint.targetDate = day(12);
        repaint.createdAt = daysAgo(8);
        repaint.updatedAt = hoursAgo(26);
        return QList<Project>{kitchen, repaint};
    }();
    return value;
}

// The two kitchen milestones leave completedAt unset and so remain open. Their target days, 6 and
// 16, lie inside the project's own target of day 25.
const QList<ProjectMilestone>& milestones() {
    static const QList<ProjectMilestone> value = [] {
        ProjectMilestone roughIn;
        roughIn.id = QStringLiteral("ms-rough-in");
        roughIn.projectId = kitchenProjectID;
        roughIn.name = QStringLiteral("Rough-in complete");
        roughIn.descriptionMd = QStringLiteral("Plumbing and electrical rough-in signed off.");
        roughIn.targetDate = day(6);
        roughIn.createdAt = daysAgo(20);
        roughIn.updatedAt = daysAgo(20);

        ProjectMilestone cabinets;
        cabinets.id = QStringLiteral("ms-cabinets");
        cabinets.projectId = kitchenProjectID;
        cabinets.name = QStringLiteral("Cabinets installed");
        cabinets.targetDate = day(16);
        cabinets.createdAt = daysAgo(20);
        cabinets.updatedAt = daysAgo(20);

        // Completed although its target day still lies ahead.
        ProjectMilestone prep;
        prep.id = QStringLiteral("ms-prep");
        prep.projectId = repaintProjectID;
        prep.name = QStringLiteral("Prep done");
        prep.descriptionMd = QStringLiteral("Every elevation washed, scraped and masked.");
        prep.targetDate = day(3);
        prep.completedAt = daysAgo(1);
        prep.createdAt = daysAgo(8);
        prep.updatedAt = daysAgo(1);
        return QList<ProjectMilestone>{roughIn, cabinets, prep};
    }();
    return value;
}

// One status report per project, linked by projectId. Each author is that project's lead.
const QList<ProjectUpdate>& projectUpdates() {
    static const QList<ProjectUpdate> value = [] {
        ProjectUpdate kitchen;
        kitchen.id = QStringLiteral("pu-kitchen-1");
        kitchen.projectId = kitchenProjectID;
        kitchen.authorId = currentUserID;
        kitchen.health = Health::onTrack;
        kitchen.bodyMd =
            QStringLiteral("Permit is in hand and the counter run is measured. The tile decision "
                           "is all that holds up the cabinet order.");
        kitchen.createdAt = daysAgo(2);
        kitchen.updatedAt = daysAgo(2);

        ProjectUpdate repaint;
        repaint.id = QStringLiteral("pu-repaint-1");
        repaint.projectId = repaintProjectID;
        repaint.authorId = teammateID;
        repaint.health = Health::atRisk;
        repaint.bodyMd =
            QStringLiteral("South elevation is washed and scraped, but the rain forecast may cost "
                           "us a day and the colour is still unconfirmed.");
        repaint.createdAt = daysAgo(1);
        repaint.updatedAt = daysAgo(1);
        return QList<ProjectUpdate>{kitchen, repaint};
    }();
    return value;
}

// The active cycle runs from 4 days before the anchor to 10 days after it, so the anchor falls
// within it. All three last 14 days. Moving a boundary can change which cycle issueFrom() gives to
// finished issues.
const QList<Cycle>& cycles() {
    static const QList<Cycle> value = [] {
        // Times are day offsets from the anchor, negative for the past, unlike the positive counts
        // that daysAgo() takes. The id comes from the number, so 7 gives "cycle-7".
        auto cycle = [](qint64 number, std::optional<QString> name, double startsIn, double endsIn,
                        CycleStatus status, std::optional<QString> description, double createdIn,
                        double updatedIn) {
            Cycle c;
            c.id = QStringLiteral("cycle-") + QString::number(number);
            c.workspaceId = workspaceID;
            c.teamId = teamID;
            c.number = number;
            c.name = std::move(name);
            c.startsAt = date(startsIn);
            c.endsAt = date(endsIn);
            c.status = status;
            c.descriptionMd = std::move(description);
            c.createdAt = date(createdIn);
            c.updatedAt = date(updatedIn);
            return c;
        };
        // Cycle 6 ends at -14 and cycle 7 starts at -4, which leaves ten days without a cycle.
        // Cycles 7 and 8 share the moment at day 10.
        return QList<Cycle>{
            cycle(6, std::nullopt, -28, -14, CycleStatus::completed, std::nullopt, -30, -14),
            cycle(7, QStringLiteral("Quillhaven push"), -4, 10, CycleStatus::active,
                  QStringLiteral("Get the kitchen to rough-in and the repaint prepped."), -5, -4),
            cycle(8, std::nullopt, 10, 24, CycleStatus::upcoming, std::nullopt, -5, -5),
        };
    }();
    return value;
}

// Holds no list of its projects; they point here through their initiativeId.
const QList<Initiative>& initiatives() {
    static const QList<Initiative> value = [] {
        Initiative fall;
        fall.id = fallInitiativeID;
        fall.workspaceId = workspaceID;
        fall.name = QStringLiteral("Fall bookings");
        fall.slug = QStringLiteral("fall-bookings");
        fall.objectiveMd = QStringLiteral(
            "Close out the two active jobs on time and line up three more before the rain season.");
        fall.status = InitiativeStatus::active;
        fall.health = Health::onTrack;
        fall.priority = IssuePriority::high;
        fall.ownerId = currentUserID;
        fall.targetDate = day(60);
        // Earlier than both projects (21 and 8 days) and than the plan file attached to the
        // initiative 30 days ago.
        fall.createdAt = daysAgo(40);
        fall.updatedAt = daysAgo(3);
        return QList<Initiative>{fall};
    }();
    return value;
}

const QList<InitiativeUpdate>& initiativeUpdates() {
    static const QList<InitiativeUpdate> value = [] {
        InitiativeUpdate update;
        update.id = QStringLiteral("iu-1");
        update.initiativeId = fallInitiativeID;
        update.authorId = currentUserID;
        update.health = Health::onTrack;
        update.bodyMd =
            QStringLiteral("Two jobs active, two leads warm; the deck rebuild quote goes out this week.");
        // Matches the initiative's own updatedAt, which is also 3 days ago; the two are written
        // separately and should move together.
        update.createdAt = daysAgo(3);
        update.updatedAt = daysAgo(3);
        return QList<InitiativeUpdate>{update};
    }();
    return value;
}

// The rows follow the order of seeds(). Their dates are worked out once, on the first call, and do
// not change afterwards.
const QList<IssueListItem>& issues() {
    static const QList<IssueListItem> value = [] {
        QList<IssueListItem> rows;
        for (const Seed& seed : seeds())
            rows.append(issueFrom(seed));
        return rows;
    }();
    return value;
}

// Built by hand and not through issueFrom(), which would have put it in the active cycle and,
// because it has a project, in the initiative. Here both stay unset, as do the assignee, estimate
// and due date. It already uses number 15, so the next seed has to take a higher one.
const IssueListItem& triageIssue() {
    static const IssueListItem value = [] {
        Issue issue;
        issue.id = QStringLiteral("issue-ab-15");
        issue.revision = 1;
        issue.workspaceId = workspaceID;
        issue.teamId = teamID;
        issue.number = 15;
        issue.identifier = QStringLiteral("AB-15");
        issue.title = QStringLiteral("Odile asked about a second prep sink");
        issue.descriptionMd =
            QStringLiteral("It came up on the weekly walk, and she wants a price before she decides.");
        issue.statusId = StatusID::triage;
        issue.priority = IssuePriority::noPriority;
        issue.creatorId = currentUserID;
        issue.projectId = kitchenProjectID;
        issue.createdAt = hoursAgo(2);
        issue.updatedAt = hoursAgo(2);
        return IssueListItem{issue, {labelWithID(QStringLiteral("label-client-decision"))}};
    }();
    return value;
}

// Comments do not touch their issue's update time, so the seeds must allow for them. AB-5 was
// updated 1 hour ago, the age of its comment, and AB-1 was updated 3 hours ago, after its latest
// comment at 4.
const QList<IssueComment>& comments() {
    static const QList<IssueComment> value = [] {
        auto comment = [](const char* id, const char* issueId, const QString& author, QString body,
                          double hours) {
            IssueComment c;
            c.id = QString::fromUtf8(id);
            c.issueId = QString::fromUtf8(issueId);
            c.authorId = author;
            c.bodyMd = std::move(body);
            c.createdAt = hoursAgo(hours);
            c.updatedAt = c.createdAt;
            return c;
        };
        // markdown() may return no value, in which case the plain "@" name is used. The isEmpty()
        // test further down covers the other case, a value that is present but empty, so the
        // sentence keeps a name either way.
        const QString mention = MemberMention::markdown(teammateID, QStringLiteral("Emeric Vold"))
                                    .value_or(QStringLiteral("@Emeric"));
        return QList<IssueComment>{
            comment("comment-1", "issue-ab-1", teammateID,
                    QStringLiteral(
                        "Both samples are in the van. I can drop them at the cafe on Thursday morning."),
                    5),
            comment("comment-2", "issue-ab-1", currentUserID,
                    QStringLiteral("Thanks ") + (mention.isEmpty() ? QStringLiteral("@Emeric") : mention) +
                        QStringLiteral(" — I'll meet you there at 9."),
                    4),
            comment("comment-3", "issue-ab-5", teammateID,
                    QStringLiteral("Joist is worse than it looked. Two sisters, not one."), 1),
        };
    }();
    return value;
}

// The source is the issue that waits and the target is the one holding it up. Together the two
// rows form a chain: AB-4 waits for AB-2, which waits for AB-1. Swapping source and target would
// reverse the dependency.
const QList<IssueRelation>& relations() {
    static const QList<IssueRelation> value = [] {
        IssueRelation tile;
        tile.id = QStringLiteral("relation-1");
        tile.sourceIssueId = QStringLiteral("issue-ab-2");
        tile.targetIssueId = QStringLiteral("issue-ab-1");
        tile.relation = IssueRelationType::blockedBy;
        tile.createdAt = daysAgo(10);

        IssueRelation cabinets;
        cabinets.id = QStringLiteral("relation-2");
        cabinets.sourceIssueId = QStringLiteral("issue-ab-4");
        cabinets.targetIssueId = QStringLiteral("issue-ab-2");
        cabinets.relation = IssueRelationType::blockedBy;
        // The same 9 days must not exceed the age of either issue; AB-4, the younger of the two,
        // was created 10 days ago.
        cabinets.createdAt = daysAgo(9);
        return QList<IssueRelation>{tile, cabinets};
    }();
    return value;
}

// Keyed by the identifier, such as "AB-1", and not by the id "issue-ab-1", so a lookup by id finds
// nothing. The map sorts its keys as text, which puts AB-12 and AB-13 before AB-3. Issues without
// steps have no entry.
const QMap<QString, QStringList>& nextSteps() {
    static const QMap<QString, QStringList> value{
        {QStringLiteral("AB-1"),
         {QStringLiteral("Bring both tile samples to the Quillhaven Street site on Thursday."),
          QStringLiteral("Order the cabinets once the tile is confirmed."),
          QStringLiteral("Book the install week with Emeric.")}},
        {QStringLiteral("AB-3"),
         {QStringLiteral("Ask Odile for a Monday morning closure."),
          QStringLiteral("Confirm the plumber's availability.")}},
        {QStringLiteral("AB-5"),
         {QStringLiteral("Pick up two joists and hangers before the floor goes back."),
          QStringLiteral("Photograph the rot for the file.")}},
        {QStringLiteral("AB-12"),
         {QStringLiteral("Finish the north side before noon."),
          QStringLiteral("Order two more gallons of the trim white (AB-14).")}},
        {QStringLiteral("AB-13"),
         {QStringLiteral("Bring the large swatches to Corwin."),
          QStringLiteral("Confirm the colour before the body coat day.")}},
    };
    return value;
}

// The first two entries leave readAt unset and so count as unread; the reminder is the one already
// read. Issue titles and names in the texts are copies, so a renamed seed has to be changed here
// too.
const QList<NotificationInboxEntry>& notifications() {
    static const QList<NotificationInboxEntry> value = [] {
        NotificationInboxEntry mention;
        mention.id = QStringLiteral("activity:notif-1");
        mention.createdAt = hoursAgo(4);
        mention.payload = payload(NotificationSubjectType::issue, QStringLiteral("issue-ab-1"),
                                  QStringLiteral("AB-1 Confirm the tile selection with Odile"),
                                  QStringLiteral("Emeric Vold mentioned you: Both samples are in the van."),
                                  QStringLiteral("/issues/issue-ab-1"));
        mention.payload.actorName = QStringLiteral("Emeric Vold");
        mention.payload.commentId = QStringLiteral("comment-1");
        mention.reasons = {{QStringLiteral("commentsAndReplies"), QStringLiteral("mention")}};

        NotificationInboxEntry moved;
        moved.id = QStringLiteral("activity:notif-2");
        // The same 26 hours as the update time of AB-11, so the notice and the issue's completion
        // agree.
        moved.createdAt = hoursAgo(26);
        moved.payload =
            payload(NotificationSubjectType::issue, QStringLiteral("issue-ab-11"),
                    QStringLiteral("AB-11 Wash and scrape the south elevation"),
                    QStringLiteral("Emeric Vold moved it to Done."), QStringLiteral("/issues/issue-ab-11"));
        moved.payload.actorName = QStringLiteral("Emeric Vold");
        moved.reasons = {{QStringLiteral("statusChanges"), QStringLiteral("follower")}};

        NotificationInboxEntry reminder;
        reminder.id = QStringLiteral("crm:notif-3");
        reminder.createdAt = daysAgo(1);
        // Later than the creation a day earlier, as a read time has to be: 20 hours ago against
        // 24.
        reminder.readAt = hoursAgo(20);
        // Worded from the call's own due moment by the rule Actions files it by, so the two agree.
        const auto deckCall =
            std::find_if(crmActivities().cbegin(), crmActivities().cend(),
                         [](const CrmActivity& activity) { return activity.id == deckCallActivityID; });
        // The end test comes first because the iterator may be dereferenced only when the call was
        // found. If the call is absent or its due time is invalid, the summary is left empty and
        // the reminder is still listed.
        const QString due = deckCall != crmActivities().cend() && deckCall->dueAt.isValid()
                                ? RelativeDate::dueMoment(deckCall->dueAt, anchor()) + u'.'
                                : QString();
        reminder.payload =
            payload(NotificationSubjectType::crmActivity, deckCallActivityID,
                    QStringLiteral("Call Mirela about the deck rebuild"), due, QStringLiteral("/actions"));
        // Only this entry has a reminder object; it has no actor, since none is set on its
        // payload.
        reminder.payload.reminder =
            JSONValue::makeObject({{QStringLiteral("kind"), JSONValue(QStringLiteral("follow_up"))}});
        reminder.reasons = {{QStringLiteral("remindersAndDeadlines"), QStringLiteral("owner")}};
        return QList<NotificationInboxEntry>{mention, moved, reminder};
    }();
    return value;
}

} // namespace orvane::DemoData
