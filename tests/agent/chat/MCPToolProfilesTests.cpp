/*
 * Pins the static tool table behind the chat: how many tools each group shows, what chosen rows
 * hold, which models are offered which tools, and the word lists and finder tables beside it. The
 * tests share no state and only read, so they run in any order. Counts and full lists are written
 * out as literals, so adding, hiding or moving a tool means changing the numbers here too. The
 * last test ties the tables together by looking up the names one table mentions in the profile
 * table.
 */
#include "agent/chat/MCPToolProfiles.h"
#include "ai/session/ChatModelProfile.h"

#include <QSet>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

TEST(MCPToolProfiles, TableShapeAndVisibleCountsPerGroup) {
    // 82 is the 77 visible tools summed from the group counts below plus the five hidden ones, so
    // a new tool changes this number and one of those two lists.
    EXPECT_EQ(MCPToolProfiles::profiles().size(), 82);
    EXPECT_EQ(MCPToolProfiles::profileNames().size(), 82);

    QMap<ToolGroup, int> visible;
    QStringList hidden;
    for (const QString& name : MCPToolProfiles::profileNames()) {
        const auto profile = MCPToolProfiles::profile(name);
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(profile) << name.toStdString();
        if (profile->chatVisible)
            ++visible[profile->group];
        else
            hidden.append(name);
        // target and revisionReader come as a pair, but for the memory section's reader.
        if (name != "replace_memory_section") {
            // A tool with an id argument to write to also needs a tool that reads the current
            // revision of that record. update_issue has both issueId and get_issue; create_issue
            // has neither, as there is no record yet.
            EXPECT_EQ(profile->target.has_value(), profile->revisionReader.has_value()) << name.toStdString();
        }
        // Every visible tool but the two invoice drafts goes to every model.
        if (profile->chatVisible) {
            // Checked for visible tools alone: record_contact_interactions is hidden and still
            // carries true in this field.
            EXPECT_EQ(profile->appleVisible,
                      name != "create_invoice_draft" && name != "update_invoice_draft");
        }
    }
    // Map equality compares keys as well as counts. A group whose last visible tool was hidden
    // would have no key in visible and fail here, rather than show up as zero.
    const QMap<ToolGroup, int> expected = {
        {ToolGroup::work, 13},    {ToolGroup::planning, 7}, {ToolGroup::initiatives, 8},
        {ToolGroup::clients, 10}, {ToolGroup::people, 9},   {ToolGroup::waiting, 3},
        {ToolGroup::invoices, 5}, {ToolGroup::lookups, 5},  {ToolGroup::knowledge, 10},
        {ToolGroup::inbox, 7},
    };
    EXPECT_EQ(visible, expected);
    // The names come in the order of profileNames(), so reordering the table's rows can fail this
    // even when the same five stay hidden.
    EXPECT_EQ(hidden, (QStringList{"attach_file_to_issue", "get_attachment_content", "attach_document",
                                   "reply_discovery_request", "record_contact_interactions"}));
}

TEST(MCPToolProfiles, RowsAsListed) {
    // The rows are filled by position: group, chatVisible, the entity, target, appleVisible,
    // revisionReader, a list of names, chatNote. Swapping two optional strings would still
    // compile, so keep to the order of the struct.
    const struct {
        const char* tool;
        MCPToolProfile profile;
    } rows[] = {
        {"search_work", {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {"create_issue", {ToolGroup::work, true, "issue", {}, true, {}, {"team", "project"}, {}}},
        {"update_issue", {ToolGroup::work, true, "issue", "issueId", true, "get_issue", {}, {}}},
        {"update_project_milestone",
         {ToolGroup::planning, true, "milestone", {}, true, {}, {"project", "milestone"}, {}}},
        {"move_deal",
         {ToolGroup::clients,
          true,
          "deal",
          "dealId",
          true,
          "get_deal",
          {},
          "Find the deal with list_deals (q: what the person called it); the stage goes by its name as the "
          "person said it."}},
        {"list_deal_stages",
         {ToolGroup::clients,
          true,
          "stage",
          {},
          true,
          {},
          {},
          "Only the stages' names: to show the deals themselves, call list_deals."}},
        {"list_interaction_sources",
         {ToolGroup::people,
          true,
          {},
          {},
          true,
          {},
          {},
          "Counts and the latest date per mail or calendar, never the emails or meetings themselves."}},
        {"capture_inquiry", {ToolGroup::waiting, true, {}, {}, true, {}, {"name", "phone", "email"}, {}}},
        {"update_invoice_draft",
         {ToolGroup::invoices, true, "invoice", "invoiceId", false, "get_invoice", {}, {}}},
        {"replace_memory_section",
         {ToolGroup::knowledge, true, {}, {}, true, "get_memory", {"company", "workspace"}, {}}},
        {"read_inquiry_conversation", {ToolGroup::inbox, true, "conversation", {}, true, {}, {}, {}}},
        {"record_contact_interactions", {ToolGroup::people, false, {}, {}, true, {}, {}, {}}},
    };
    for (const auto& row : rows) {
        const auto profile = MCPToolProfiles::profile(row.tool);
        ASSERT_TRUE(profile) << row.tool;
        EXPECT_EQ(*profile, row.profile) << row.tool;
        // Equal profiles must hash alike or a hashed container would miss them. The expected row
        // is built separately, which shows that the hash depends on the contents and not on where
        // the strings live.
        EXPECT_EQ(qHash(*profile), qHash(row.profile)) << row.tool;
    }
    // Three notes are spelled out in the rows above (move_deal, list_deal_stages,
    // list_interaction_sources), so exactly one other tool carries the fourth. Each has_value()
    // adds 0 or 1.
    int notes = 0;
    for (const auto& profile : MCPToolProfiles::profiles())
        notes += profile.chatNote.has_value();
    EXPECT_EQ(notes, 4);
}

TEST(MCPToolProfiles, LookupIsExact) {
    // Near misses: wrong case, a trailing space, a bare prefix, an unknown name and the empty
    // string. None may be trimmed, case-folded or completed to a known tool.
    for (const char* name : {"Get_issue", "get_issue ", "get_", "list_everything", ""})
        EXPECT_FALSE(MCPToolProfiles::profile(name)) << name;
}

TEST(MCPToolProfiles, OfferedByModelSize) {
    // The limit lies between 16383 and 16384 context tokens: one token less and the invoice drafts
    // are withheld, just as they are from the Apple model.
    const struct {
        ChatModelProfile model;
        bool invoiceDraft;
    } cases[] = {
        {ChatModelProfile::localServer(16384), true},
        {ChatModelProfile::localServer(16383), false},
        {ChatModelProfile::localServer(8192), false},
        {ChatModelProfile::appleIntelligence(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MCPToolProfiles::profile("create_invoice_draft")->isOffered(c.model), c.invoiceDraft)
            << c.model.contextTokens();
        EXPECT_EQ(MCPToolProfiles::profile("update_invoice_draft")->isOffered(c.model), c.invoiceDraft);
        EXPECT_TRUE(MCPToolProfiles::profile("create_issue")->isOffered(c.model));
        // Hidden wins over model size: attach_document stays out even at 16384 tokens, where the
        // invoice drafts are let in.
        EXPECT_FALSE(MCPToolProfiles::profile("attach_document")->isOffered(c.model));
    }
}

TEST(MCPToolProfiles, ListsAndVocabulary) {
    EXPECT_EQ(
        MCPToolProfiles::groupOrder(),
        (QList<ToolGroup>{ToolGroup::work, ToolGroup::planning, ToolGroup::initiatives, ToolGroup::clients,
                          ToolGroup::people, ToolGroup::waiting, ToolGroup::invoices, ToolGroup::lookups,
                          ToolGroup::knowledge, ToolGroup::inbox}));
    EXPECT_EQ(MCPToolProfiles::pinnedTools(), (QStringList{"search_work", "undo_last_change"}));
    EXPECT_EQ(MCPToolProfiles::largeContextPinnedTools(), (QStringList{"list_my_work", "get_issue"}));

    const auto& vocabulary = MCPToolProfiles::vocabulary();
    // Ten groups stand in the order above and the three in the loop below have no words, which
    // leaves seven.
    EXPECT_EQ(vocabulary.size(), 7);
    for (ToolGroup group : {ToolGroup::work, ToolGroup::waiting, ToolGroup::invoices})
        EXPECT_FALSE(vocabulary.contains(group));
    const QStringList people = vocabulary.value(ToolGroup::people);
    // The size and both ends are pinned, so a word added, dropped or moved at either end is
    // noticed; a swap in the middle is not.
    EXPECT_EQ(people.size(), 17);
    EXPECT_EQ(people.first(), "contact");
    EXPECT_EQ(people.last(), "recorded");
    EXPECT_EQ(vocabulary.value(ToolGroup::initiatives),
              (QStringList{"initiative", "objective", "goal", "cycle", "sprint", "roadmap"}));
    EXPECT_EQ(vocabulary.value(ToolGroup::planning).last(), "job");
    // A stem, not a whole word: "inquiry" and "inquiries" both begin with it.
    EXPECT_EQ(vocabulary.value(ToolGroup::inbox).first(), "inquir");
}

TEST(MCPToolProfiles, FindersAndSearchArguments) {
    EXPECT_EQ(MCPToolProfiles::findersByEntity().size(), 23);
    // An entity without finders gives an empty list, so callers need no separate check for unknown
    // words.
    EXPECT_TRUE(MCPToolProfiles::finders("update").isEmpty());
    EXPECT_EQ(MCPToolProfiles::finders("attachment"), (QStringList{"get_issue", "list_documents"}));
    EXPECT_EQ(MCPToolProfiles::finders("member"), QStringList{"list_members"});
    EXPECT_EQ(MCPToolProfiles::searchArgumentByFinder().size(), 6);
    // Being a finder does not imply a search argument: list_members finds members but has no text
    // argument to search by. The two lines below also fail on an empty optional, since it never
    // equals a string.
    EXPECT_FALSE(MCPToolProfiles::searchArgument("list_members"));
    EXPECT_EQ(MCPToolProfiles::searchArgument("search_work"), "query");
    EXPECT_EQ(MCPToolProfiles::searchArgument("list_deals"), "q");
    // Every finder and reader the tables name is itself a known tool.
    for (const QStringList& finders : MCPToolProfiles::findersByEntity()) {
        for (const QString& finder : finders)
            EXPECT_TRUE(MCPToolProfiles::profile(finder)) << finder.toStdString();
    }
    for (const auto& profile : MCPToolProfiles::profiles())
        if (profile.revisionReader) {
            EXPECT_TRUE(MCPToolProfiles::profile(*profile.revisionReader));
        }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
