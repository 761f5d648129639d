#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane {

using test::await;
using test::awaitError;

TEST(DemoBackendCore, NotFoundIsA404WithTheThingsName) {
    const APIError error = DemoBackend::notFound("Invoice");
    ASSERT_NE(error.serverFailure(), nullptr);
    EXPECT_EQ(error.serverFailure()->status, 404);
    EXPECT_EQ(error.serverFailure()->message, "Invoice not found.");
    EXPECT_FALSE(error.serverFailure()->code.has_value());
}

TEST(DemoBackendCore, NewBackendStartsFromTheSeed) {
    DemoBackend backend;
    EXPECT_EQ(backend.nextIssueNumber, 16);
    EXPECT_TRUE(backend.snoozed.isEmpty());
    EXPECT_TRUE(backend.resolved.isEmpty());
    EXPECT_TRUE(backend.follows.isEmpty());
    EXPECT_TRUE(backend.recordedRows.isEmpty());
    EXPECT_EQ(backend.listLatency, std::chrono::milliseconds::zero());
    EXPECT_EQ(backend.issues.size(), DemoData::issues().size() + 1);
}

} // namespace orvane
