/*
 * Walks one load state through refresh, failure, restore, success and reset, checking after each
 * step which fields moved and which stayed. The steps build on each other, so a new one in the
 * middle changes what later checks see.
 */
#include "kit/stores/LoadState.h"

#include "api/core/APIError.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace orvane::ORVANE_TEST_FILE {

namespace {

const QDateTime kEarlier = QDateTime(QDate(2026, 5, 1), QTime(9, 0), QTimeZone::utc());
const QDateTime kLater = kEarlier.addSecs(3600);

// Each call makes a new exception object, and exception pointers compare by the object they point
// to, not by message.
std::exception_ptr failure(const char* message) {
    return std::make_exception_ptr(
        APIError::server(ServerFailure{500, message, std::nullopt, std::nullopt, std::nullopt}));
}

} // namespace

TEST(LoadStateTest, TransitionsChangeOnlyTheirFieldsAndFailuresKeepContent) {
    EXPECT_EQ(LoadState::idle(), LoadState{});
    LoadState withData;
    withData.hasData = true;
    EXPECT_NE(withData, LoadState::idle());
    EXPECT_NE(qHash(withData), qHash(LoadState::idle()));

    LoadState state;
    state.fail(failure("first"));
    state.beginRefresh();
    EXPECT_TRUE(state.error); // stays visible during the retry
    EXPECT_TRUE(state.isInitialLoading());
    // Restored content ends the initial loading but sets no load time, since nothing has been
    // fetched yet.
    state.markRestored();
    EXPECT_FALSE(state.isInitialLoading());
    EXPECT_FALSE(state.lastLoadedAt);

    state.succeed(kEarlier);
    EXPECT_EQ(state, (LoadState{false, std::nullopt, kEarlier, true}));

    state.beginRefresh();
    state.fail(failure("second"));
    const auto firstError = state.error;
    state.fail(failure("third"));
    // The later failure replaces the earlier one, while the content and its load time stay.
    EXPECT_NE(state.error, firstError);
    EXPECT_TRUE(state.hasData);
    EXPECT_EQ(state.lastLoadedAt, kEarlier);
    EXPECT_FALSE(state.isRefreshing);

    state.beginRefresh();
    state.endRefresh();
    EXPECT_FALSE(state.isRefreshing);
    // Ending a refresh without a result keeps the error of the "third" failure; succeed() below
    // clears it.
    EXPECT_TRUE(state.error);

    state.succeed(kLater);
    EXPECT_FALSE(state.error);
    state.reset();
    EXPECT_EQ(state, LoadState::idle());
    EXPECT_EQ(qHash(state), qHash(LoadState::idle()));
}

} // namespace orvane::ORVANE_TEST_FILE
