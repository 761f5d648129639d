/*
 * Checks how Qt's reachability levels map to a plain yes or no, and that a missing network backend
 * leads to silence instead of a report.
 */
#include "kit/platform/NetworkReachability.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

TEST(QtNetworkReachability, OnlyAnInternetConnectionIsReachable) {
    using R = QNetworkInformation::Reachability;
    // Site and Local mean that some network is there but not the internet, and Unknown counts as
    // unreachable too.
    for (const auto& [reachability, reachable] : std::vector<std::pair<R, bool>>{{R::Online, true},
                                                                                 {R::Site, false},
                                                                                 {R::Local, false},
                                                                                 {R::Disconnected, false},
                                                                                 {R::Unknown, false}})
        EXPECT_EQ(QtNetworkReachability::isReachable(reachability), reachable) << int(reachability);
}

TEST(QtNetworkReachability, WithoutABackendThereAreNoReports) {
    int loads = 0;
    // The loader is passed in, so the test can act as a system without a backend and count the
    // attempts.
    QtNetworkReachability reachability([&]() -> QNetworkInformation* {
        ++loads;
        return nullptr;
    });
    QSignalSpy spy(&reachability, &NetworkReachability::reported);
    reachability.start();
    reachability.start();
    // The second start does not try again, even though the first load gave nothing.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(spy.isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
