// No test hands an address to the desktop's browser opener: on a developer's desktop it would
// open a browser, and on a machine with `xdg-open` and no browser it shows a message. Each test
// that can reach a hand-off gives `ExternalLink` (or the router's `openExternal`) a stand-in;
// one that reaches the desktop's opener fails here, and nothing is opened.
//
// Linked into every test program whose module has the design layer, as an object of its own
// (a static library's member would be left out: nothing refers to it).

#include "design/helpers/ExternalLink.h"

#include <gtest/gtest.h>

namespace {

class HandOffGuard : public ::testing::EmptyTestEventListener {
public:
    // Each test starts with the guard, whatever the one before left behind.
    void OnTestStart(const ::testing::TestInfo&) override { install(); }
    void OnTestEnd(const ::testing::TestInfo&) override { install(); }

    static void install() {
        orvane::ExternalLink::setOpener([](const QUrl& url, std::function<void(bool)> done) {
            ADD_FAILURE() << "The test handed " << url.toString().toStdString()
                          << " to the desktop's browser opener; give it a stand-in opener.";
            done(true);
        });
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HandOffGuard);
    return true;
}();

} // namespace
