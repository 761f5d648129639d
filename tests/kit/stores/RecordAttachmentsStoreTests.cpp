#include "kit/stores/RecordAttachmentsStore.h"

#include "kit/app/WorkspaceStores.h"
#include "tests/kit/stores/InvoiceAttachmentsFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

RecordAttachment attachment(const QString& id, const char* kind = "file") {
    RecordAttachment a;
    a.id = id;
    a.projectId = "p1";
    a.title = id;
    a.kind = AttachmentKind::fromWire(QString::fromLatin1(kind));
    return a;
}

struct UploadCall {
    QString filename;
    QByteArray data;
    QUuid key;
};

// The record attachments service and the apps answer of the workspace.
class FakeRecordAttachments : public RecordAttachmentsAPI, public WorkspaceAPI {
public:
    std::optional<QList<RecordAttachment>> listed;
    QList<UploadCall> uploads;
    QList<bool> uploadFails; // per call, in order; missing means success
    bool uploadProcessing = false;
    std::optional<AppsResponse> apps;
    int appsCalls = 0;
    QList<AddAttachmentLinkInput> links;
    bool removeFails = false;

    QCoro::Task<QList<RecordAttachment>> listRecordAttachments(AttachmentTarget, CancellationToken) override {
        if (!listed)
            throw test::offline();
        QList<RecordAttachment> answer = *listed;
        co_return answer;
    }
    QCoro::Task<RecordAttachment> addRecordAttachmentLink(AttachmentTarget, AddAttachmentLinkInput input,
                                                          CancellationToken) override {
        links.append(input);
        RecordAttachment added = attachment("link-" + input.title, "link");
        co_return added;
    }
    QCoro::Task<RecordAttachment> removeRecordAttachment(AttachmentTarget, QString id,
                                                         CancellationToken) override {
        if (removeFails)
            throw test::offline();
        RecordAttachment removed = attachment(id);
        co_return removed;
    }
    QCoro::Task<RecordUploadOutcome> uploadRecordAttachment(AttachmentTarget, QByteArray data,
                                                            QString fileName, QUuid key,
                                                            CancellationToken) override {
        const qsizetype call = uploads.size();
        uploads.append(UploadCall{fileName, data, key});
        if (call < uploadFails.size() && uploadFails[call])
            throw test::offline();
        if (uploadProcessing) {
            RecordAttachmentUpload upload;
            upload.id = "u1";
            upload.filename = fileName;
            RecordUploadOutcome outcome = RecordUploadOutcome::processing(upload);
            co_return outcome;
        }
        RecordUploadOutcome outcome = RecordUploadOutcome::attachment(attachment(fileName));
        co_return outcome;
    }
    QCoro::Task<AttachmentContent> downloadRecordAttachment(AttachmentTarget, QString,
                                                            CancellationToken) override {
        throw test::offline();
    }
    QCoro::Task<DownloadTicket> createRecordDownloadTicket(AttachmentTarget, QString,
                                                           CancellationToken) override {
        throw test::offline();
    }

    QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken) override { throw test::offline(); }
    QCoro::Task<MembersResponse> listMembers(CancellationToken) override { throw test::offline(); }
    QCoro::Task<AppsResponse> getApps(CancellationToken) override {
        ++appsCalls;
        if (!apps)
            throw test::offline();
        AppsResponse answer = *apps;
        co_return answer;
    }
    QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken) override {
        throw test::offline();
    }
    QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput,
                                                              CancellationToken) override {
        throw test::offline();
    }
};

AppsResponse apps(std::optional<QString> availability, std::optional<QString> status) {
    AppsResponse answer;
    answer.plyven.availability = std::move(availability);
    if (status)
        answer.plyven.connection = PlyvenConnection{*status};
    return answer;
}

class RecordAttachmentsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<RecordAttachmentsStore> make() {
        ServiceAPI api(
            ServiceAPI::Parts{.owner = fake, .recordAttachments = fake.get(), .workspace = fake.get()});
        return std::make_unique<RecordAttachmentsStore>(AttachmentTarget::project("p1"), api,
                                                        harness.workspace.get());
    }
    test::WorkspaceHarness harness;
    std::shared_ptr<FakeRecordAttachments> fake = std::make_shared<FakeRecordAttachments>();
};

} // namespace

TEST_F(RecordAttachmentsStoreTest, ARetryOfTheSameFileSendsTheSameKey) {
    harness.open();
    auto store = make();
    fake->uploadFails = {true, true, false, false};
    EXPECT_THROW(await(store->upload("bytes", "plan.pdf")), APIError);
    EXPECT_THROW(await(store->upload("bytes", "plan.pdf")), APIError);
    EXPECT_TRUE(store->attachments().isEmpty());
    EXPECT_EQ(await(store->storeFile("bytes", "plan.pdf")), AttachmentUploadResult::stored);
    ASSERT_EQ(fake->uploads.size(), 3);
    EXPECT_FALSE(fake->uploads[0].key.isNull());
    EXPECT_EQ(fake->uploads[1].key, fake->uploads[0].key);
    EXPECT_EQ(fake->uploads[2].key, fake->uploads[0].key);
    EXPECT_EQ(store->attachments().size(), 1);

    // Once stored, the same file again is a new upload; another file never shares a key.
    await(store->upload("bytes", "plan.pdf"));
    EXPECT_NE(fake->uploads[3].key, fake->uploads[0].key);
    fake->uploadFails = {};
    fake->uploads.clear();
    await(store->upload("other", "plan.pdf"));
    await(store->upload("bytes", "other.pdf"));
    EXPECT_NE(fake->uploads[0].key, fake->uploads[1].key);
}

TEST_F(RecordAttachmentsStoreTest, ProcessingUploadsAddNothing) {
    harness.open();
    auto store = make();
    fake->uploadProcessing = true;
    EXPECT_EQ(await(store->storeFile("b", "scan.png")), AttachmentUploadResult::processing);
    EXPECT_TRUE(store->attachments().isEmpty());
}

TEST_F(RecordAttachmentsStoreTest, RefreshFailureKeepsTheListAndDecidesUploadsOnce) {
    harness.open();
    fake->apps = apps(QString("available"), QString("connected"));
    auto store = make();
    await(store->refresh());
    EXPECT_TRUE(store->attachments().isEmpty());
    EXPECT_FALSE(store->load().hasData);
    EXPECT_TRUE(store->attachmentsError());
    EXPECT_TRUE(store->canUploadFiles());
    EXPECT_EQ(fake->appsCalls, 1);

    fake->listed = QList<RecordAttachment>{attachment("a"), attachment("b")};
    await(store->refresh());
    EXPECT_FALSE(store->attachmentsError());
    EXPECT_EQ(store->attachmentItems().size(), 2);
    EXPECT_EQ(fake->appsCalls, 1);

    QSignalSpy spy(store.get(), &RecordAttachmentsStore::attachmentsChanged);
    await(store->reloadAttachments());
    EXPECT_EQ(spy.size(), 0); // the same list again is silent
}

TEST_F(RecordAttachmentsStoreTest, UploadCapabilityByDirectoryStorageAndApp) {
    struct Case {
        bool directory;
        std::optional<QString> storage;
        std::optional<QString> availability;
        std::optional<QString> status;
        bool expected;
        int appsCalls;
    };
    const std::vector<Case> cases = {
        {true, QString("plyven"), QString("available"), QString("active"), true, 1},
        {true, QString("plyven"), QString("available"), QString("connected"), true, 1},
        {true, QString("plyven"), QString("available"), std::nullopt, false, 1},
        {true, QString("plyven"), QString("available"), QString("paused"), false, 1},
        {true, QString("plyven"), QString("disabled"), QString("active"), false, 1},
        {true, QString("s3"), QString("available"), QString("active"), false, 0},
        {true, std::nullopt, QString("available"), QString("active"), false, 0},
        {false, QString("plyven"), QString("available"), QString("active"), false, 0},
    };
    for (const Case& c : cases) {
        test::WorkspaceHarness local;
        local.open("w1", true, c.storage, c.directory);
        auto fresh = std::make_shared<FakeRecordAttachments>();
        fresh->apps = apps(c.availability, c.status);
        EXPECT_EQ(await(workspaceCanStoreFiles(
                      ServiceAPI(ServiceAPI::Parts{.owner = fresh, .workspace = fresh.get()}),
                      local.workspace.get())),
                  c.expected)
            << c.storage.value_or("none").toStdString() << " "
            << c.availability.value_or("none").toStdString();
        EXPECT_EQ(fresh->appsCalls, c.appsCalls);
    }
    EXPECT_FALSE(await(workspaceCanStoreFiles(ServiceAPI(), nullptr)));
}

TEST_F(RecordAttachmentsStoreTest, LinksAndRemovals) {
    harness.open();
    fake->listed = QList<RecordAttachment>{attachment("a"), attachment("b"), attachment("a")};
    auto store = make();
    await(store->refresh());
    await(store->attachLink("", "not a url"));
    EXPECT_EQ(fake->links.last().title, "");
    EXPECT_EQ(fake->links.last().url, "not a url");
    EXPECT_EQ(store->attachments().size(), 4);

    await(store->removeAttachment("a"));
    EXPECT_EQ(store->attachments().size(), 2);
    await(store->removeAttachment("missing"));
    EXPECT_EQ(store->attachments().size(), 2);
    fake->removeFails = true;
    EXPECT_THROW(await(store->removeAttachment("b")), APIError);
    EXPECT_EQ(store->attachments().size(), 2);
}

TEST_F(RecordAttachmentsStoreTest, WorkspaceStoresKeepOneStorePerRecordKey) {
    harness.open();
    ServiceAPI api(
        ServiceAPI::Parts{.owner = fake, .recordAttachments = fake.get(), .workspace = fake.get()});
    WorkspaceStores stores(api, harness.cache, harness.workspace.get(), harness.session.get(),
                           harness.settings.get());
    auto project = stores.attachmentStore(AttachmentTarget::project("x"));
    EXPECT_EQ(stores.attachmentStore(AttachmentTarget::project("x")), project);
    EXPECT_NE(stores.attachmentStore(AttachmentTarget::initiative("x")), project);
    EXPECT_NE(stores.attachmentStore(AttachmentTarget::issue("x")), project);
    EXPECT_EQ(project->record(), AttachmentTarget::project("x"));
}

} // namespace orvane::ORVANE_TEST_FILE
