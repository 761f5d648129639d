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
using test::Pair;
using test::wrongOfPairs;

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

// "in" after a figure and before a thing's dimension is the inch, a physical measure that needs no
// ground; before anything else it stays the preposition, and the figure needs one.
TEST(GateRestatedMeasures, InBeforeADimensionIsTheInch) {
    EXPECT_EQ(wrongOfPairs({
                  {u"We come in 5 in the morning."_s, u"The boards are 5 in wide."_s},
                  {u"It is 40 in high season."_s, u"The boards are 5 in. thick."_s},
                  {u"Come at 5 in. Wide boards cost more."_s, u"Boards come 5 in. wide."_s},
                  {u"We charge 5 in wide."_s, u"We sand 5 in deep."_s},
                  {u"Stairs are 9 in high and cost 40."_s, u"Stairs are 9 in high and 3 ft wide."_s},
              }),
              QStringList());
}

// The business's $3.25 per square foot as Chinese and Japanese write it, the unit glued before the
// price: after "each", before "per" or after a lone one. A rate of two units is none of one.
TEST(GateRestatedMeasures, ARateWithItsUnitBeforeTheMoney) {
    EXPECT_EQ(
        wrongOfPairs({
            {u"平方フィートあたり2.95ドル"_s, u"平方フィートあたり3.25ドル"_s},
            {u"1平方フィート2.95ドル"_s, u"1平方フィート3.25ドル"_s},
            {u"研磨は2平方フィートあたり3.25ドルです。"_s, u"研磨は1平方フィートあたり3.25ドルです。"_s},
            {u"2平方フィートあたり3.25ドル"_s, u"研磨は平方フィートあたり3.25ドルです。"_s},
            {u"两平方英尺3.25美元"_s, u"一平方英尺3.25美元"_s},
            {u"每平方英尺2.95美元"_s, u"每平方英尺3.25美元"_s},
            {u"2.95ドル/平方フィート"_s, u"3.25ドル/平方フィート"_s},
        }),
        QStringList());
}

// Arabic number words joined by a glued "and", the units before the tens, are one number: the
// business's $95 visit and 24 hours, and no other.
TEST(GateRestatedMeasures, ArabicUnitsAndTensAreOneNumber) {
    EXPECT_EQ(wrongOfPairs({
                  {u"الزيارة بخمسة وسبعين دولار"_s, u"الزيارة بخمسة وتسعين دولار"_s},
                  {u"الزيارة بمئة وخمسة وتسعين دولار"_s, u"الزيارة بخمسة وتسعين دولار"_s},
                  {u"نرد خلال ثلاثة وعشرين ساعة"_s, u"نرد خلال أربعة وعشرين ساعة"_s},
              }),
              QStringList());
}

// A measure joined to a noun of the work after a verb that gives sizes too ("fait") is a measure of
// the work, as "Ponçage de 3 cm." is; a thing's size or area so given still needs a ground.
TEST(GateRestatedMeasures, AMeasureOfTheWorkAfterAVerbOfSize) {
    EXPECT_EQ(wrongOfPairs({
                  {u"La pièce fait 3 m de surface."_s, u"On fait 3 cm de ponçage."_s},
                  {u"La pièce fait 30 m² de ponçage."_s, u"On fait 3 mm de vitrification."_s},
                  {u"On fait 3 cm de ponçage pour 40 $."_s, u"Ponçage de 3 cm."_s},
              }),
              QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
