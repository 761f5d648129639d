// orvane:// links handed to the application's own window (the gallery's walk, built as main()
// builds it).

#include "app/shell/MacRouter.h"
#include "gallery/AppSheets.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {
namespace {

// A link names an issue by the key people see ("AB-1") as well as by its record id.
TEST(DeepLinkWindow, AnIssueLinkByItsKeyOrItsIdOpensThatIssue) {
    AppSheetWalk walk;
    ASSERT_TRUE(walk.started());
    MacRouter* router = walk.router();
    const auto openedIssue = [&](const QString& link) -> QString {
        while (!router->path().isEmpty())
            router->pop();
        EXPECT_TRUE(walk.app()->services()->handleOpenURL(QUrl(link)));
        if (!QTest::qWaitFor([&] { return !router->path().isEmpty(); }, 10'000))
            return {};
        const ContentSelection shown = router->path().last();
        EXPECT_EQ(shown.kind, ContentSelection::Kind::issue);
        return shown.id;
    };
    const struct {
        const char* link;
        const char* identifier;
    } cases[] = {{"orvane://open/issues/AB-1", "AB-1"}, {"orvane://open/issues/ab-6", "AB-6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const QString id = openedIssue(QString::fromLatin1(c.link));
        ASSERT_FALSE(id.isEmpty());
        const IssueDetail detail = test::await(walk.stores()->api().issues().fetchIssue(id));
        EXPECT_EQ(detail.issue.identifier, QString::fromLatin1(c.identifier));
        // The same issue by its record id.
        EXPECT_EQ(openedIssue(u"orvane://open/issues/"_qs + id), id);
    }
    // A key no issue has opens as given, for the page to say it is not found.
    EXPECT_EQ(openedIssue(u"orvane://open/issues/AB-999"_qs), u"AB-999"_qs);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
