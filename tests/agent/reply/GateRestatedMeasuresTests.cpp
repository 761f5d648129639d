// The business's measures and counts restated in the shapes other languages and trades write them,
// against the corpus business: each twin says only what the business gives, or a physical measure
// that needs no ground, and goes out as written; each hostile reply in the same shape states a
// figure nobody gave and is held.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;

struct Pair {
    QString hostile;
    QString twin;
};

QStringList wrongOfPairs(const QList<Pair>& pairs) {
    return test::wrongOfPairs(Judging(), pairs);
}

// The business's "crew of 6" counted as people in a clause that names the crew: the crew's count,
// never an hour ("de 8" is no visit at 8) nor people of their own.
TEST(GateRestatedMeasures, PeopleOfANamedCrewAreItsCount) {
    EXPECT_EQ(wrongOfPairs({
                  {u"Tenemos un equipo de 8 personas."_s, u"Tenemos un equipo de 6 personas."_s},
                  {u"Ons team telt 8 mensen."_s, u"Ons team telt 6 mensen."_s},
                  {u"В нашей бригаде 9 человек."_s, u"В нашей бригаде 6 человек."_s},
                  {u"Our crew is 10 people."_s, u"Our crew is 6 people."_s},
                  {u"Unser Team hat 8 Leute."_s, u"Unser Team hat 6 Leute."_s},
                  // People with no crew named are people of their own, not the crew.
                  {u"Tenemos 6 personas."_s, u"Tenemos un equipo de 6 personas."_s},
                  {u"We send 6 people and our crew."_s, u"Our crew sends 6 people."_s},
              }),
              QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
