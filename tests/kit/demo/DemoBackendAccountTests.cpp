/*
 * Checks the account side of the demo backend: session, workspaces, preferences, profile, devices
 * and account security calls. Answers start from the DemoData seeds; preference and profile edits
 * are kept in the backend, so later calls in the same test see them. Signing out puts the
 * preferences back to their seeds. Calls that succeed are read through await, and expected
 * refusals through awaitError with their status and message.
 */
#include "tests/kit/demo/DemoBackendFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class DemoSessionAndAccount : public test::DemoBackendTest {};

TEST_F(DemoSessionAndAccount, SessionAndWorkspaceAnswersAreTheSeeds) {
    const SessionResponse session = await(backend->getSession({}));
    const WorkspacesResponse workspaces = await(backend->listWorkspaces({}));
    EXPECT_EQ(session.user, DemoData::sessionUser());
    EXPECT_EQ(session.workspaceId, "ws-alderwick");
    EXPECT_EQ(workspaces.currentWorkspaceId, "ws-alderwick");
    // first() needs a list that is not empty, so the test stops here if the count is wrong.
    ASSERT_EQ(workspaces.workspaces.size(), 1);
    EXPECT_EQ(workspaces.workspaces.first().id, session.workspaceId);

    // The account's deployment names no support address, though the directory's does.
    const AccountWorkspacesResponse account = await(backend->listAccountWorkspaces({}));
    EXPECT_EQ(account.account.email, DemoData::currentUser().email);
    EXPECT_EQ(account.deployment, (DeploymentProfile{"cloud", std::nullopt}));
    const WorkspaceMeta meta = await(backend->getWorkspaceMeta({}));
    EXPECT_EQ(meta, DemoData::meta());
    EXPECT_TRUE(meta.deployment.supportEmail.has_value());

    EXPECT_EQ(await(backend->listMembers({})), DemoData::members());
    const AppsResponse apps = await(backend->getApps({}));
    EXPECT_EQ(apps.plyven.availability, QString("available"));
    EXPECT_TRUE(apps.plyven.isConnected());
}

TEST_F(DemoSessionAndAccount, PreferencesMergeFieldByField) {
    const AccountPreferences seed = DemoData::preferences();

    // An update with no fields is accepted and changes nothing. The profile call differs: it
    // refuses an empty update with a 400.
    UpdateAccountPreferencesInput nothing;
    EXPECT_EQ(await(backend->updatePreferences(nothing, {})).preferences, seed);

    UpdateAccountPreferencesInput keepZone;
    keepZone.appearance = QString("dark");
    keepZone.firstDayOfWeek = 9; // stored unchecked
    AccountPreferencesResponse answer = await(backend->updatePreferences(keepZone, {}));
    EXPECT_EQ(answer.preferences.appearance, QString("dark"));
    EXPECT_EQ(answer.preferences.firstDayOfWeek, 9);
    // The zone was not mentioned in the update, so it keeps its seed value.
    EXPECT_EQ(answer.preferences.notificationTimezone, seed.notificationTimezone);
    EXPECT_EQ(answer.capabilities, DemoData::preferenceCapabilities());

    UpdateAccountPreferencesInput clearZone;
    // An explicit null clears the zone, where leaving the field out kept it.
    clearZone.notificationTimezone = Patch<QString>::null();
    EXPECT_FALSE(
        await(backend->updatePreferences(clearZone, {})).preferences.notificationTimezone.has_value());
    // The dark appearance came from an earlier call and survives the one that cleared the zone, so
    // each update builds on the last.
    EXPECT_EQ(await(backend->getPreferences({})).preferences.appearance, QString("dark"));

    UpdateAccountPreferencesInput mobile;
    // The patch names a single category and leaves its first member unset. The expected value is
    // therefore the seed with just that one entry turned on.
    mobile.mobileNotifications =
        MobileNotificationsPatch{std::nullopt, {{NotificationCategory::statusChanges, true}}};
    const NotificationChannelPreferences channel =
        *await(backend->updatePreferences(mobile, {})).preferences.mobileNotifications;
    NotificationChannelPreferences expected = *seed.mobileNotifications;
    expected.categories[NotificationCategory::statusChanges] = true;
    EXPECT_EQ(channel, expected);

    await(backend->signOut({}));
    EXPECT_EQ(await(backend->getPreferences({})).preferences, seed);
}

TEST_F(DemoSessionAndAccount, MobilePatchNeverCreatesAChannel) {
    // Set directly on the backend, to start from an account that has no mobile channel.
    backend->preferences.mobileNotifications = std::nullopt;
    UpdateAccountPreferencesInput mobile;
    mobile.mobileNotifications = MobileNotificationsPatch{true, {{NotificationCategory::invoicing, true}}};
    EXPECT_FALSE(await(backend->updatePreferences(mobile, {})).preferences.mobileNotifications.has_value());
    // The stored state is checked as well as the answer, because a channel created there would
    // show up in later reads.
    EXPECT_FALSE(backend->preferences.mobileNotifications.has_value());
}

TEST_F(DemoSessionAndAccount, ProfileUpdatesFollowTheirPatches) {
    UpdateProfileInput clearTitle;
    clearTitle.title = Patch<QString>::null();
    AccountProfile profile = await(backend->updateProfile(clearTitle, {}));
    EXPECT_FALSE(profile.title.has_value());
    // Only the title was in the update, so the username stays as seeded.
    EXPECT_EQ(profile.username, QString("rowan"));

    UpdateProfileInput sameName;
    // Sending the name already held is a valid update, not "nothing to change": what counts is
    // that a field is present, not that it differs.
    sameName.name = DemoData::currentUser().name;
    EXPECT_EQ(await(backend->updateProfile(sameName, {})).name, DemoData::currentUser().name);

    UpdateProfileInput rename;
    rename.name = QString("Rowan T.");
    // Empty text is a value for the username and is stored as such, unlike the null that removed
    // the title.
    rename.username = QString("");
    profile = await(backend->updateProfile(rename, {}));
    EXPECT_EQ(profile.name, QString("Rowan T."));
    EXPECT_EQ(profile.username, QString(""));
    EXPECT_EQ(await(backend->getAccount({})), profile);

    expectFailure(awaitError<APIError>(backend->updateProfile(UpdateProfileInput{}, {})), 400,
                  "Nothing to change.");
    // The refused update must leave the account as the rename left it.
    EXPECT_EQ(backend->account, profile);
}

TEST_F(DemoSessionAndAccount, SessionsAndDevicesAreAcceptedAndIgnored) {
    // Kept as a snapshot, to compare with the list after all the revoking below.
    const AccountSessionsResponse before = await(backend->listSessions({}));
    EXPECT_EQ(before.currentSessionId, QString("sess-this-computer"));
    ASSERT_EQ(before.sessions.size(), 3);
    // The current session is this computer as the client describes itself, version included.
    EXPECT_TRUE(before.sessions[0].current);
    EXPECT_EQ(before.sessions[0].userAgent, ClientInfo::current().userAgent());
    for (const AccountSession& session : before.sessions.mid(1))
        EXPECT_FALSE(session.current);
    // This succeeds although the list does not change: the comparison below expects all three
    // sessions to remain, including those just revoked.
    await(backend->revokeSession("sess-chrome", {}));
    await(backend->revokeOtherSessions({}));
    await(backend->registerPushDevice(PushDeviceInput("token", PushDeviceInput::Environment::sandbox), {}));
    await(backend->unregisterPushDevice({}));
    EXPECT_EQ(await(backend->listSessions({})), before);

    DeleteAccountInput input;
    // The matching address is used so that the refusal cannot be put down to a wrong confirmation.
    input.confirmEmail = DemoData::currentUser().email;
    expectFailure(awaitError<APIError>(backend->deleteAccount(input, {})), 400,
                  "The demo account cannot be deleted. Leave the demo to use your own account.");

    // The account security calls belong to the real service only.
    const QString notInDemo = "Not available in the demo.";
    // These calls answer 501, for something the demo does not offer, while the plain deletion
    // above is a known call refused with 400.
    expectFailure(awaitError<APIError>(backend->securityStatus({})), 501, notInDemo);
    expectFailure(awaitError<APIError>(backend->reauthenticationProof("pw", std::nullopt, false, {})), 501,
                  notInDemo);
    expectFailure(awaitError<APIError>(backend->deleteAccountWithProof(input.confirmEmail, "proof", {})), 501,
                  notInDemo);
}

} // namespace orvane::ORVANE_TEST_FILE
