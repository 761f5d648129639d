/*
 * Gives view tests a back end that can be steered and a complete workspace around it. Each
 * overridden call passes through enter() under a fixed name before it reaches the demo data, and
 * tests use that name to hold it, fail it or count it. SetUp builds everything that works without
 * a user; signIn() must follow before `stores` or loadedIssue() is used. TearDown lets held calls
 * finish while the objects they use still exist.
 */
#pragma once

// A signed-in demo workspace for the actions, activity and attachments views: the workspace's
// stores on a demo back end whose writes can be held or made to fail, a router and an
// application model for toasts.

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ToastCenter.h"
#include "kit/app/WorkspaceStores.h"
#include "tests/kit/stores/PlanningStoresFixture.h"

#include <memory>

namespace orvane::test {

// The demo back end with gates and failures on the writes these views make.
class WorkViewsBackend : public HeldDemoBackend {
public:
    using HeldDemoBackend::HeldDemoBackend;

    QCoro::Task<IssueComment> addComment(QString issueId, AddCommentInput input,
                                         CancellationToken cancel) override {
        // Waiting here, before the demo back end is called, means a held or refused write has
        // changed no data. The overrides below follow the same order.
        co_await enter(QStringLiteral("addComment"));
        IssueComment comment = co_await DemoBackend::addComment(issueId, input, cancel);
        co_return comment;
    }
    QCoro::Task<IssueComment> editComment(QString issueId, QString commentId, EditCommentInput input,
                                          CancellationToken cancel) override {
        co_await enter(QStringLiteral("editComment"));
        IssueComment comment = co_await DemoBackend::editComment(issueId, commentId, input, cancel);
        co_return comment;
    }
    QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input,
                                                   CancellationToken cancel) override {
        co_await enter(QStringLiteral("addAttachmentLink"));
        IssueAttachment attachment = co_await DemoBackend::addAttachmentLink(issueId, input, cancel);
        co_return attachment;
    }
    QCoro::Task<UploadOutcome> uploadAttachment(QString issueId, QByteArray data, QString fileName,
                                                QUuid idempotencyKey, CancellationToken cancel) override {
        // Logged ahead of the gate, so an upload that is held or refused still leaves its size,
        // and an empty list proves that none was tried.
        uploadSizes.append(data.size());
        co_await enter(QStringLiteral("uploadAttachment"));
        UploadOutcome outcome =
            co_await DemoBackend::uploadAttachment(issueId, data, fileName, idempotencyKey, cancel);
        co_return outcome;
    }
    QCoro::Task<AttachmentContent> downloadRecordAttachment(AttachmentTarget target, QString attachmentId,
                                                            CancellationToken cancel) override {
        downloads.append(attachmentId);
        // The name differs from the method's: a test must hold or fail "download".
        co_await enter(QStringLiteral("download"));
        AttachmentContent content =
            co_await DemoBackend::downloadRecordAttachment(target, attachmentId, cancel);
        co_return content;
    }
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString id, WaitingResolution resolution,
                                                     CancellationToken cancel) override {
        co_await enter(QStringLiteral("resolveWaiting"));
        WaitingResolveResult result = co_await DemoBackend::resolveWaiting(id, resolution, cancel);
        co_return result;
    }

    // One entry per call, in bytes and in the order the calls came.
    QList<qint64> uploadSizes;
    // Repeats are kept, so counting an id tells how often that attachment was fetched.
    QList<QString> downloads;
};

class WorkViewsFixture : public ::testing::Test {
protected:
    static inline const QString issueId = QStringLiteral("issue-ab-1");

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A new id in the suite name for every test keeps saved settings from passing from one
        // test to the next.
        settings = std::make_shared<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.work" + QUuid::createUuid().toString(QUuid::Id128)));
        cache = std::make_shared<DiskCache>(server.id, dir.path());
        session =
            std::make_unique<SessionStore>(server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                           std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        // Takes the back end as it is now, so a derived fixture that wants its own must assign
        // `backend` before calling this SetUp.
        api = ServiceAPI(backend);
        workspace = std::make_unique<WorkspaceStore>(api, cache, session.get(), settings.get());
        // The app model shares the settings but has its own cache folder and session storage,
        // apart from those of `session`.
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>(server.id, appDir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
        // Links are recorded in `opened` instead of starting a browser.
        app->openExternalURL = [this](const QUrl& url) { opened.append(url); };
        router = std::make_unique<MacRouter>();
    }
    void TearDown() override {
        // Calls still at a gate are let go, then the event loop runs briefly so that they can
        // finish. The members are destroyed only after this returns.
        backend->gate.releaseAll();
        spinEventLoop(std::chrono::milliseconds(20));
    }

    void signIn(WorkspaceRole role = WorkspaceRole::member) {
        // The demo data's own current user, so records that belong to that id belong to the
        // signed-in person.
        SessionUser user{DemoData::currentUserID, "ada@example.com", QStringLiteral("Ada"), role,
                         InvoicingAccess::send};
        session->setState(SessionState::signedIn(Session{
            "t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user, std::nullopt, server}));
        // The session must be signed in before this refresh, and the stores are made only once the
        // workspace has a scope. Until then `stores` is null.
        await(workspace->restoreAndRefresh());
        ASSERT_TRUE(workspace->workspaceScope());
        stores =
            std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
    }

    // The detail store of the seeded issue with files, loaded.
    std::shared_ptr<IssueDetailStore> loadedIssue(const QString& id = issueId) {
        // Needs signIn() first. The refresh has ended by the time the store is returned, so tests
        // can read its contents straight away.
        std::shared_ptr<IssueDetailStore> store = stores->issues()->detailStore(id);
        await(store->refresh());
        return store;
    }

    QStringList toastTitles() const {
        QStringList titles;
        for (const ToastModel& toast : app->toasts()->toasts())
            titles.append(toast.title);
        return titles;
    }
    QStringList toastBodies() const {
        QStringList bodies;
        // A toast without a body adds an empty string, so entry 0 here and entry 0 of
        // toastTitles() describe the same toast.
        for (const ToastModel& toast : app->toasts()->toasts())
            bodies.append(toast.body.value_or(QString()));
        return bodies;
    }

    const ServerEnvironment server = ServerEnvironment::production();
    QTemporaryDir dir;
    QTemporaryDir appDir;
    // The back end asks for this value through a lambda each time it needs the time, so a test can
    // move the clock by assigning to it.
    QDateTime clock = DemoData::anchor();
    std::shared_ptr<WorkViewsBackend> backend = std::make_shared<WorkViewsBackend>([this] { return clock; });
    ServiceAPI api;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<DiskCache> cache;
    // The order of these members matters. They are destroyed from the last to the first, so the
    // stores go before the workspace and session they hold bare pointers to.
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<WorkspaceStore> workspace;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<MacRouter> router;
    std::shared_ptr<WorkspaceStores> stores;
    QList<QUrl> opened;
};

} // namespace orvane::test
