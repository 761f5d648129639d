/*
 * Gives the demo back end tests a fresh back end on a movable clock and shared checks for server
 * failures.
 */
#pragma once

#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// A demo back end on a clock the test moves by hand.
class DemoBackendTest : public ::testing::Test {
protected:
    QDateTime clock = DemoData::anchor();
    // The lambda reads the member through this, so assigning clock changes the back end's time at
    // once.
    std::shared_ptr<DemoBackend> backend = DemoBackend::create([this] { return clock; });

    static const ServerFailure& serverFailureOf(const APIError& error) {
        // Returned when the error has no server failure, so the test reports that instead of
        // dereferencing null.
        static const ServerFailure none;
        EXPECT_NE(error.serverFailure(), nullptr) << error.message().toStdString();
        return error.serverFailure() ? *error.serverFailure() : none;
    }

    static void expectFailure(const APIError& error, qint64 status, const QString& message) {
        const ServerFailure& failure = serverFailureOf(error);
        EXPECT_EQ(failure.status, status);
        EXPECT_EQ(failure.message, message);
        EXPECT_FALSE(failure.code.has_value());
    }
};

} // namespace orvane::test
