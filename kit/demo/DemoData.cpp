/*
 * Holds the demo's fixed seed: people, workspace, statuses, stages, preferences and sessions, with
 * times counted from one anchor. Each record is a function-local static, built on first call, once
 * even if threads race for it, and then handed out by const reference. Larger records are
 * assembled by calling the smaller getters, which settles the build order without relying on the
 * order of globals. Those calls must not form a cycle, because re-entering a static that is still
 * being initialised is undefined behaviour.
 */
#include "kit/demo/DemoData.h"

#include "api/core/ClientInfo.h"

#include <cmath>
#include <QTimeZone>

namespace orvane::DemoData {

namespace {

// Times are given in days from the anchor, so negative values lie in the past: -120 is 120 days
// before it.
User makeUser(const QString& id, const QString& name, const QString& email, double createdDays,
              double updatedDays) {
    User user;
    user.id = id;
    user.name = name;
    user.email = email;
    user.createdAt = date(createdDays);
    user.updatedAt = date(updatedDays);
    return user;
}

WorkflowStatus makeStatus(const QString& id, const QString& name, WorkflowStatusType type, qint64 position,
                          const QString& color) {
    WorkflowStatus status;
    status.id = id;
    status.workspaceId = workspaceID;
    status.name = name;
    status.type = type;
    status.position = position;
    status.color = color;
    return status;
}

// Both times are the workspace's creation time, 120 days back, so a stage reads as never changed
// since then. Here the colour comes before the position, the other way round from `makeStatus`.
DealStage makeStage(const QString& id, const QString& name, const QString& slug, DealStageKind kind,
                    const QString& color, qint64 position) {
    DealStage stage;
    stage.id = id;
    stage.workspaceId = workspaceID;
    stage.name = name;
    stage.slug = slug;
    stage.kind = kind;
    stage.color = color;
    stage.position = position;
    stage.createdAt = date(-120);
    stage.updatedAt = date(-120);
    return stage;
}

// The member takes over the user's id, so an author or assignee id also finds the member. The join
// date is separate from the user's creation date, though the seed below gives both the same value.
WorkspaceMember makeMember(const User& user, WorkspaceRole role, InvoicingAccess access, double joinedDays) {
    WorkspaceMember member;
    member.id = user.id;
    member.email = user.email;
    member.name = user.name;
    member.createdAt = user.createdAt;
    member.updatedAt = user.updatedAt;
    member.role = role;
    member.invoicingAccess = access;
    member.hasAccount = true;
    member.joinedAt = date(joinedDays);
    return member;
}

// The times are taken by value and moved in, since the callers pass temporaries.
AccountSession makeSession(const QString& id, QDateTime created, QDateTime lastSeen, QDateTime expires,
                           const QString& userAgent, bool current) {
    AccountSession session;
    session.id = id;
    session.createdAt = std::move(created);
    session.lastSeenAt = std::move(lastSeen);
    session.expiresAt = std::move(expires);
    session.userAgent = userAgent;
    session.current = current;
    return session;
}

} // namespace

// The moment of the first call, kept for the life of the process. Every relative date is measured
// from it, so two calls to `date(-1)` agree however far apart they are made.
QDateTime anchor() {
    // Whole seconds, so that equal relative dates of different records compare equal.
    static const QDateTime value = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    return value;
}

// Days may be fractional: 0.5 gives 43,200,000 ms. Rounding to the nearest millisecond keeps a
// tiny floating-point error from cutting one off. A day here is always 24 hours, with no regard to
// clock changes.
QDateTime date(double days) {
    return anchor().addMSecs(static_cast<qint64>(std::llround(days * 86'400'000.0)));
}

// The same as `date`, in hours: -20 gives 72,000,000 ms before the anchor.
QDateTime dateHours(double hours) {
    return anchor().addMSecs(static_cast<qint64>(std::llround(hours * 3'600'000.0)));
}

namespace {

// The zone the demo's days are counted in, fixed with its first day: finding the system's zone
// reads three files each time, and the seeded data asks for a day many times.
const QTimeZone& demoZone() {
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

} // namespace

// The anchor is in UTC, but its calendar day is taken in the demo's zone: 02:00 UTC falls on the
// previous day in a zone eight hours behind. The value stays put when midnight passes while the
// program runs.
CalendarDay today() {
    static const CalendarDay value = CalendarDay::fromDate(anchor(), demoZone());
    return value;
}

// Counts calendar days from `today()`, and must use the same zone as it does.
CalendarDay day(int offset) {
    return today().adding(offset, demoZone());
}

const Workspace& workspace() {
    static const Workspace value = [] {
        Workspace workspace;
        workspace.id = workspaceID;
        workspace.name = QStringLiteral("Alderwick Builders");
        workspace.slug = QStringLiteral("orvane-demo");
        workspace.industry = QStringLiteral("construction");
        workspace.useCase = QStringLiteral("jobs");
        workspace.companySize = QStringLiteral("2-10");
        workspace.crmCompanies = true;
        workspace.crmPipelineNoun = PipelineNoun::deals;
        workspace.crmClientType = WorkspaceClientType::both;
        workspace.createdAt = date(-120);
        workspace.updatedAt = date(-1);
        return workspace;
    }();
    return value;
}

// Its key is the one `createIssue` falls back to when the input names no team.
const Team& team() {
    static const Team value = [] {
        Team team;
        team.id = teamID;
        team.workspaceId = workspaceID;
        team.name = QStringLiteral("Alderwick");
        team.key = teamKey;
        team.estimateUnit = EstimateUnit::points;
        team.estimateValues = {0, 1, 2, 3, 5, 8, 13};
        team.icon = QStringLiteral("users");
        team.color = QStringLiteral("teal");
        team.createdAt = date(-120);
        team.updatedAt = date(-120);
        return team;
    }();
    return value;
}

const User& currentUser() {
    static const User value = makeUser(currentUserID, QStringLiteral("Rowan Tessaly"),
                                       QStringLiteral("rowan@alderwick.example"), -120, -2);
    return value;
}

const User& teammate() {
    static const User value = makeUser(teammateID, QStringLiteral("Emeric Vold"),
                                       QStringLiteral("emeric@alderwick.example"), -110, -3);
    return value;
}

const QList<User>& users() {
    static const QList<User> value{currentUser(), teammate()};
    return value;
}

// Positions run from 0 to 6 in list order, so a status inserted in the middle means renumbering
// those after it. The type is what code acts on, not the name: two statuses here share the started
// type.
const QList<WorkflowStatus>& statuses() {
    static const QList<WorkflowStatus> value{
        makeStatus(StatusID::triage, QStringLiteral("Triage"), WorkflowStatusType::triage, 0,
                   QStringLiteral("#6b7280")),
        makeStatus(StatusID::backlog, QStringLiteral("Backlog"), WorkflowStatusType::backlog, 1,
                   QStringLiteral("#64748b")),
        makeStatus(StatusID::todo, QStringLiteral("Todo"), WorkflowStatusType::unstarted, 2,
                   QStringLiteral("#2563eb")),
        makeStatus(StatusID::inProgress, QStringLiteral("In Progress"), WorkflowStatusType::started, 3,
                   QStringLiteral("#d97706")),
        makeStatus(StatusID::inReview, QStringLiteral("In Review"), WorkflowStatusType::started, 4,
                   QStringLiteral("#22c55e")),
        makeStatus(StatusID::done, QStringLiteral("Done"), WorkflowStatusType::completed, 5,
                   QStringLiteral("#16a34a")),
        makeStatus(StatusID::canceled, QStringLiteral("Canceled"), WorkflowStatusType::canceled, 6,
                   QStringLiteral("#dc2626")),
    };
    return value;
}

// Two of the four labels have no colour, so code that shows labels must cope with an absent one.
const QList<Label>& labels() {
    static const QList<Label> value{
        Label{QStringLiteral("label-permit"), QStringLiteral("Permit"), QStringLiteral("permit"),
              QStringLiteral("#fbbf24")},
        Label{QStringLiteral("label-client-decision"), QStringLiteral("Client decision"),
              QStringLiteral("client-decision"), std::nullopt},
        Label{QStringLiteral("label-materials"), QStringLiteral("Materials"), QStringLiteral("materials"),
              QStringLiteral("#38bdf8")},
        Label{QStringLiteral("label-site"), QStringLiteral("Site"), QStringLiteral("site"), std::nullopt},
    };
    return value;
}

// Two stages are open, and one each closes a deal as won or lost. As with the statuses, positions
// follow the list order.
const QList<DealStage>& dealStages() {
    static const QList<DealStage> value{
        makeStage(StageID::lead, QStringLiteral("Lead"), QStringLiteral("lead"), DealStageKind::open,
                  QStringLiteral("#2563eb"), 0),
        makeStage(StageID::inProgress, QStringLiteral("In Progress"), QStringLiteral("in-progress"),
                  DealStageKind::open, QStringLiteral("#d97706"), 1),
        makeStage(StageID::won, QStringLiteral("Won"), QStringLiteral("won"), DealStageKind::won,
                  QStringLiteral("#16a34a"), 2),
        makeStage(StageID::lost, QStringLiteral("Lost"), QStringLiteral("lost"), DealStageKind::lost,
                  QStringLiteral("#dc2626"), 3),
    };
    return value;
}

const DeploymentInfo& deployment() {
    static const DeploymentInfo value = [] {
        DeploymentInfo info;
        info.profile = QStringLiteral("cloud");
        info.supportEmail = QStringLiteral("support@orvane.example");
        info.supportIntakeEnabled = true;
        info.fileStorage = QStringLiteral("plyven");
        info.invoicingAvailable = true;
        info.invoicingForNewWorkspaces = true;
        info.paymentsMaintenance = false;
        info.conversationsAvailable = true;
        info.metaAvailable = true;
        return info;
    }();
    return value;
}

// Gathers the records above into one value. The parts are copied in once, so this is a snapshot;
// since the getters hand out const references, the two do not drift apart.
const WorkspaceMeta& meta() {
    static const WorkspaceMeta value = [] {
        WorkspaceMeta meta;
        meta.workspace = workspace();
        meta.teams = {team()};
        meta.statuses = statuses();
        meta.users = users();
        meta.labels = labels();
        meta.dealStages = dealStages();
        meta.deployment = deployment();
        return meta;
    }();
    return value;
}

// Built once from `meta()` and shared by the issue writes, which therefore see the seeded teams,
// statuses and labels. The explicit optional is there for the constructor's parameter.
const WorkspaceLookup& lookup() {
    static const WorkspaceLookup value{std::optional<WorkspaceMeta>(meta())};
    return value;
}

// The owner role is written out here, in `accessibleWorkspace()`, in `members()` for both the list
// row and `me`, and in `account()`. Change them together, or the same person is shown with
// different rights.
const SessionUser& sessionUser() {
    static const SessionUser value{currentUser().id, currentUser().email, currentUser().name,
                                   WorkspaceRole::owner, InvoicingAccess(InvoicingAccess::manage)};
    return value;
}

const AccessibleWorkspace& accessibleWorkspace() {
    static const AccessibleWorkspace value{workspaceID, workspace().name, workspace().slug,
                                           WorkspaceRole::owner};
    return value;
}

const MembersResponse& members() {
    static const MembersResponse value = [] {
        MembersResponse response;
        response.members = {
            makeMember(currentUser(), WorkspaceRole::owner, InvoicingAccess::manage, -120),
            makeMember(teammate(), WorkspaceRole::member, InvoicingAccess::draft, -110),
        };
        // `me` repeats the first row of the list, so its id must stay that of a listed member.
        response.me = MemberMe{currentUser().id, currentUser().email, currentUser().name,
                               WorkspaceRole::owner, workspaceID};
        return response;
    }();
    return value;
}

// Identity fields are read from `currentUser()`, so a change of name or email there reaches this
// profile too; the title and username are set here alone.
const AccountProfile& account() {
    static const AccountProfile value = [] {
        AccountProfile profile;
        profile.title = QStringLiteral("Owner");
        profile.username = QStringLiteral("rowan");
        profile.userId = currentUser().id;
        profile.email = currentUser().email;
        profile.name = currentUser().name;
        profile.role = WorkspaceRole::owner;
        profile.workspaceId = workspaceID;
        profile.hasPassword = true;
        profile.emailVerified = true;
        profile.sessionsAvailable = true;
        return profile;
    }();
    return value;
}

// The starting value of the stored preferences, not the live ones: edits go to the backend's own
// copy.
const AccountPreferences& preferences() {
    static const AccountPreferences value = [] {
        AccountPreferences preferences;
        preferences.showInitiatives = true;
        preferences.firstDayOfWeek = 1;
        preferences.appearance = QStringLiteral("system");
        preferences.notificationTimezone = QStringLiteral("America/Los_Angeles");
        NotificationChannelPreferences mobile;
        mobile.enabled = true;
        mobile.categories = {
            {NotificationCategory::assignments, true},
            {NotificationCategory::statusChanges, false},
            {NotificationCategory::commentsAndReplies, true},
            {NotificationCategory::remindersAndDeadlines, true},
            {NotificationCategory::invoicing, true},
        };
        // This has to be set for the mobile switches to be editable, since `updatePreferences`
        // skips its mobile patch when the channel is absent.
        preferences.mobileNotifications = mobile;
        return preferences;
    }();
    return value;
}

// Tells the client which notification switches exist, as nested JSON: `notificationChannels`, then
// `mobile`, then `available` and `categories`. The five category strings match the keys set in
// `preferences()`, so a new category belongs in both places.
const JSONValue& preferenceCapabilities() {
    static const JSONValue value = JSONValue::makeObject({
        {QStringLiteral("notificationChannels"),
         JSONValue::makeObject({
             {QStringLiteral("mobile"),
              JSONValue::makeObject({
                  {QStringLiteral("available"), JSONValue(true)},
                  {QStringLiteral("categories"),
                   JSONValue::array({JSONValue(QStringLiteral("assignments")),
                                     JSONValue(QStringLiteral("statusChanges")),
                                     JSONValue(QStringLiteral("commentsAndReplies")),
                                     JSONValue(QStringLiteral("remindersAndDeadlines")),
                                     JSONValue(QStringLiteral("invoicing"))})},
              })},
         })},
    });
    return value;
}

const AccountSessionsResponse& sessions() {
    static const AccountSessionsResponse value = [] {
        AccountSessionsResponse response;
        // The current session is this computer, as the application describes itself.
        response.currentSessionId = QStringLiteral("sess-this-computer");
        response.sessions = {
            makeSession(QStringLiteral("sess-this-computer"), date(-2), dateHours(0), date(5),
                        ClientInfo::current().userAgent(), true),
            makeSession(QStringLiteral("sess-iphone"), date(-12), dateHours(-20), date(5),
                        QStringLiteral("Orvane/%1 (iPhone; iOS 26.0)").arg(ClientInfo::current().version),
                        false),
            makeSession(QStringLiteral("sess-chrome"), date(-30), date(-1), date(6),
                        QStringLiteral("Chrome on macOS"), false),
        };
        return response;
    }();
    return value;
}

} // namespace orvane::DemoData
