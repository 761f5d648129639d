// The assistant's recording tools with their answer lost after the service acted: the card says
// the change may have been saved, the model reads outcome_unknown, and the same card asked for and
// applied again records nothing twice. They record what this computer's recorder reads, which the
// app's settings hold; every other write tool has its row on the app's composition, in
// AssistantWriteRoadTests.

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/dispatch/LostAnswer.h"
#include "ai/tools/AssistantToolCatalogue.h"

#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// The service at the end of a line that loses answers: while `losing`, every recording is carried
// out and its answer then lost. `made` counts what the service carried out.
class LosingService : public FakeWorkAPI {
public:
    bool losing = false;
    int made = 0;

    QSet<DeviceRecordingKind> deviceRecordingKinds() const override {
        return {DeviceRecordingKind::calendar, DeviceRecordingKind::mail};
    }
    QCoro::Task<std::optional<QDateTime>> lastDeviceRecordingDate(DeviceRecordingKind) override {
        co_return std::nullopt;
    }
    QCoro::Task<InteractionScanReport> recordDeviceActivity(DeviceRecordingKind,
                                                            InteractionScanRange) override {
        ++made;
        if (losing)
            throw APIError::transport(URLError{URLError::networkConnectionLost});
        co_return InteractionScanReport();
    }
};

class LostAnswerToolsTest : public WorkToolTest {
protected:
    void SetUp() override {
        WorkToolTest::SetUp();
        service = std::make_shared<LosingService>();
        api = service;
    }

    std::shared_ptr<AssistantToolDispatcher> dispatcher() {
        const AssistantWorkspaceContext facts = meta;
        return AssistantToolDispatcher::create(
            service,
            [facts]() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
                std::optional<AssistantWorkspaceContext> copy = facts;
                co_return copy;
            },
            AssistantToolCatalogue::all(), std::make_shared<ConfirmBroker>(), [this] { return now; }, false);
    }

    std::shared_ptr<LosingService> service;
};

TEST_F(LostAnswerToolsTest, EveryRecordingToolIsHonestWhenItsAnswerIsLost) {
    for (const DeviceRecordingKind kind : {DeviceRecordingKind::calendar, DeviceRecordingKind::mail}) {
        const QString tool = recordingToolName(kind);
        SCOPED_TRACE(tool.toStdString());
        SetUp();
        auto d = dispatcher();
        const std::optional<ToolPlan> first = await(d->planTool(tool, u"{}"_s));
        ASSERT_TRUE(first && first->isConfirm());
        service->losing = true;
        const ToolCallFailure lost = awaitError<ToolCallFailure>(first->confirmation()->execute());
        service->losing = false;
        EXPECT_EQ(lost.message, lostAnswerCardText());
        EXPECT_TRUE(isOutcomeUnknown(lost.json)) << lost.json.toStdString();
        EXPECT_EQ(service->made, 1);

        // "Try again": the same card asked for and applied.
        const auto again = await(d->planTool(tool, u"{}"_s));
        ASSERT_TRUE(again && again->isConfirm());
        try {
            (void)await(again->confirmation()->execute());
        } catch (const ToolCallFailure& held) {
            EXPECT_TRUE(isOutcomeUnknown(held.json)) << held.json.toStdString();
        }
        EXPECT_EQ(service->made, 1) << "recorded twice";
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
