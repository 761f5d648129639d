/*
 * Pins the enum order, wire names and vocabulary of the tool groups, and the set built on them.
 * ToolGroupSet keeps its groups sorted and unique, so equality, hash and description do not depend
 * on how a set was written.
 */
#include "ai/tools/ToolGroup.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using G = ToolGroup;

TEST(ToolGroupSet, SortsDropsDuplicatesAndPrints) {
    const ToolGroupSet set{G::invoices, G::work, G::invoices};
    EXPECT_EQ(set.groups(), (QList<ToolGroup>{G::work, G::invoices}));
    EXPECT_EQ(set.description(), QStringLiteral("work+invoices"));
    EXPECT_EQ(set, (ToolGroupSet{G::work, G::invoices}));
    // Equal sets must hash alike, or lookups in a hash container would miss them.
    EXPECT_EQ(qHash(set), qHash(ToolGroupSet{G::invoices, G::work}));
    EXPECT_TRUE(set.contains(G::work));
    EXPECT_FALSE(set.contains(G::planning));

    const ToolGroupSet empty{};
    EXPECT_EQ(empty.description(), QString());
    EXPECT_FALSE(empty.contains(G::work));

    EXPECT_EQ(ToolGroupSet::assistant().description(),
              QStringLiteral("work+planning+clients+waiting+invoices+lookups"));
    EXPECT_EQ(ToolGroupSet::workOnly().description(), QStringLiteral("work"));
}

TEST(ToolGroup, OrderRawValuesAndCoding) {
    EXPECT_LT(G::work, G::inbox);
    EXPECT_LT(G::planning, G::clients);
    EXPECT_LT(G::lookups, G::initiatives);
    EXPECT_EQ(allToolGroups().size(), 10);
    for (ToolGroup group : allToolGroups())
        EXPECT_EQ(toolGroupFromWire(toWire(group)), group);
    // Wire names match exactly: neither letter case nor a leading space is forgiven.
    for (const char* text : {"Work", " work", "task"})
        EXPECT_FALSE(toolGroupFromWire(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_EQ(OrvaneCoding::decode<ToolGroup>("\"inbox\""), G::inbox);
    EXPECT_THROW(OrvaneCoding::decode<ToolGroup>("\"task\""), DecodingError);
}

TEST(ToolGroup, DescriptionsAndKeywords) {
    EXPECT_EQ(agentAreaDescription(G::clients),
              QStringLiteral("deals or leads, pipeline stages, and notes on them"));
    EXPECT_TRUE(areaDescription(G::clients)
                    .contains(QStringLiteral("contacts, companies, recording their meetings")));
    // Clients has a shorter text for agents, while waiting uses the same text for both.
    EXPECT_EQ(agentAreaDescription(G::waiting), areaDescription(G::waiting));
    // Indexed by the enum's numeric value, so the entries must stay in declaration order, one for
    // each of the ten groups.
    const int counts[] = {26, 16, 20, 17, 14, 13, 6, 10, 10, 9};
    for (ToolGroup group : allToolGroups())
        EXPECT_EQ(toolGroupKeywords(group).size(), counts[static_cast<int>(group)])
            << toWire(group).toStdString();
    EXPECT_EQ(toolGroupKeywords(G::work).last(), QStringLiteral("reopen"));
    EXPECT_EQ(toolGroupKeywords(G::inbox).first(), QStringLiteral("inquir"));
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
