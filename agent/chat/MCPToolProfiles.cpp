/*
 * Keeps the chat's fixed tables about the service's tools and answers lookups by tool name, record
 * kind or group. The profile rows feed both the hash that profile() searches and the ordered list
 * of names; the other tables repeat tool names as plain strings, so a renamed tool has to be
 * renamed in each table that mentions it. Each table is a function-local static, built by its
 * first call and only read afterwards. The keyed ones pass through uniqueTable, which ends the
 * program on a repeated key. A table lookup with an unknown name gives an empty result, not an
 * error.
 */
#include "agent/chat/MCPToolProfiles.h"

#include "kit/writes/RecordKeys.h"

#include <cstdlib>
#include <QtGlobal>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// A repeated key in a fixed table is a programming error.
template <class K, class V>
QHash<K, V> uniqueTable(const QList<std::pair<K, V>>& pairs) {
    QHash<K, V> table;
    table.reserve(pairs.size());
    for (const auto& [key, value] : pairs) {
        // QHash::insert replaces the value of a key that is already present, so without this test
        // a second row for a tool would silently win over the first. Since the tables are built
        // lazily, the abort comes with the first call that needs the table, not at program start.
        if (table.contains(key))
            qFatal("Repeated key in a fixed tool table");
        table.insert(key, value);
    }
    return table;
}

// Fields: group, chatVisible, entity, target, appleVisible, revisionReader, mustKeep, chatNote.
const QList<std::pair<QString, MCPToolProfile>>& profileRows() {
    // Rows are filled by position, so a field added to the struct anywhere but at its end shifts
    // the values after it. An empty pair of braces means "no value" for the optional texts and an
    // empty list for mustKeep. The four rows with a target also name a revisionReader;
    // replace_memory_section has a reader but no target. The two invoice draft tools have
    // appleVisible false, so isOffered() refuses them to a compact model. The last five rows have
    // chatVisible false and are refused to any model, yet profile() still finds them.
    static const QList<std::pair<QString, MCPToolProfile>> rows = {
        {u"search_work"_s, {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {u"undo_last_change"_s, {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {u"list_my_work"_s, {ToolGroup::work, true, u"issue"_s, {}, true, {}, {u"project"_s}, {}}},
        {u"get_issue"_s, {ToolGroup::work, true, u"issue"_s, {}, true, {}, {}, {}}},
        {u"get_resume_context"_s, {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {u"create_issue"_s, {ToolGroup::work, true, u"issue"_s, {}, true, {}, {u"team"_s, u"project"_s}, {}}},
        {u"update_issue"_s, {ToolGroup::work, true, u"issue"_s, u"issueId"_s, true, u"get_issue"_s, {}, {}}},
        {u"add_issue_comment"_s, {ToolGroup::work, true, u"comment"_s, {}, true, {}, {}, {}}},
        {u"link_issues"_s, {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {u"unlink_issues"_s, {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {u"attach_link_to_issue"_s, {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {u"remove_issue_attachment"_s, {ToolGroup::work, true, {}, {}, true, {}, {}, {}}},
        {u"edit_issue_comment"_s, {ToolGroup::work, true, u"comment"_s, {}, true, {}, {}, {}}},
        {u"get_project_state"_s, {ToolGroup::planning, true, u"project"_s, {}, true, {}, {u"project"_s}, {}}},
        {u"create_project"_s, {ToolGroup::planning, true, u"project"_s, {}, true, {}, {u"team"_s}, {}}},
        {u"update_project"_s, {ToolGroup::planning, true, u"project"_s, {}, true, {}, {u"project"_s}, {}}},
        {u"create_project_milestone"_s,
         {ToolGroup::planning, true, u"milestone"_s, {}, true, {}, {u"project"_s}, {}}},
        {u"update_project_milestone"_s,
         {ToolGroup::planning, true, u"milestone"_s, {}, true, {}, {u"project"_s, u"milestone"_s}, {}}},
        {u"post_project_update"_s,
         {ToolGroup::planning, true, u"update"_s, {}, true, {}, {u"project"_s}, {}}},
        {u"edit_project_update"_s, {ToolGroup::planning, true, u"update"_s, {}, true, {}, {}, {}}},
        {u"create_initiative"_s, {ToolGroup::initiatives, true, u"initiative"_s, {}, true, {}, {}, {}}},
        {u"update_initiative"_s, {ToolGroup::initiatives, true, u"initiative"_s, {}, true, {}, {}, {}}},
        {u"link_project_to_initiative"_s, {ToolGroup::initiatives, true, {}, {}, true, {}, {}, {}}},
        {u"post_initiative_update"_s, {ToolGroup::initiatives, true, u"update"_s, {}, true, {}, {}, {}}},
        {u"edit_initiative_update"_s, {ToolGroup::initiatives, true, u"update"_s, {}, true, {}, {}, {}}},
        {u"create_cycle"_s, {ToolGroup::initiatives, true, u"cycle"_s, {}, true, {}, {u"team"_s}, {}}},
        {u"assign_issue_to_cycle"_s, {ToolGroup::initiatives, true, {}, {}, true, {}, {}, {}}},
        {u"close_cycle"_s, {ToolGroup::initiatives, true, u"cycle"_s, {}, true, {}, {}, {}}},
        {u"list_deal_stages"_s,
         {ToolGroup::clients,
          true,
          u"stage"_s,
          {},
          true,
          {},
          {},
          u"Only the stages' names: to show the deals themselves, call list_deals."_s}},
        {u"list_deals"_s,
         {ToolGroup::clients, true, u"deal"_s, {}, true, {}, {}, u"The deals in the pipeline."_s}},
        {u"get_deal"_s, {ToolGroup::clients, true, u"deal"_s, {}, true, {}, {}, {}}},
        {u"create_deal"_s, {ToolGroup::clients, true, u"deal"_s, {}, true, {}, {}, {}}},
        {u"update_deal"_s, {ToolGroup::clients, true, u"deal"_s, u"dealId"_s, true, u"get_deal"_s, {}, {}}},
        {u"move_deal"_s,
         {ToolGroup::clients,
          true,
          u"deal"_s,
          u"dealId"_s,
          true,
          u"get_deal"_s,
          {},
          u"Find the deal with list_deals (q: what the person called it); the stage goes by its name as the person said it."_s}},
        {u"list_notes"_s, {ToolGroup::clients, true, u"note"_s, {}, true, {}, {}, {}}},
        {u"get_note"_s, {ToolGroup::clients, true, u"note"_s, {}, true, {}, {}, {}}},
        {u"create_note"_s, {ToolGroup::clients, true, u"note"_s, {}, true, {}, {}, {}}},
        {u"update_note"_s, {ToolGroup::clients, true, u"note"_s, {}, true, {}, {}, {}}},
        {u"list_companies"_s, {ToolGroup::people, true, u"company"_s, {}, true, {}, {}, {}}},
        {u"get_company"_s, {ToolGroup::people, true, u"company"_s, {}, true, {}, {}, {}}},
        {u"create_company"_s, {ToolGroup::people, true, u"company"_s, {}, true, {}, {}, {}}},
        {u"update_company"_s, {ToolGroup::people, true, u"company"_s, {}, true, {}, {}, {}}},
        {u"list_contacts"_s, {ToolGroup::people, true, u"contact"_s, {}, true, {}, {}, {}}},
        {u"get_contact"_s, {ToolGroup::people, true, u"contact"_s, {}, true, {}, {}, {}}},
        {u"create_contact"_s, {ToolGroup::people, true, u"contact"_s, {}, true, {}, {}, {}}},
        {u"update_contact"_s, {ToolGroup::people, true, u"contact"_s, {}, true, {}, {}, {}}},
        {u"list_interaction_sources"_s,
         {ToolGroup::people,
          true,
          {},
          {},
          true,
          {},
          {},
          u"Counts and the latest date per mail or calendar, never the emails or meetings themselves."_s}},
        {u"list_waiting"_s, {ToolGroup::waiting, true, {}, {}, true, {}, {}, {}}},
        {u"capture_inquiry"_s,
         {ToolGroup::waiting, true, {}, {}, true, {}, {u"name"_s, u"phone"_s, u"email"_s}, {}}},
        {u"resolve_waiting_item"_s, {ToolGroup::waiting, true, {}, {}, true, {}, {}, {}}},
        {u"list_invoices"_s, {ToolGroup::invoices, true, u"invoice"_s, {}, true, {}, {}, {}}},
        {u"get_invoice"_s, {ToolGroup::invoices, true, u"invoice"_s, {}, true, {}, {}, {}}},
        {u"list_stuck_work"_s, {ToolGroup::invoices, true, {}, {}, true, {}, {}, {}}},
        {u"create_invoice_draft"_s, {ToolGroup::invoices, true, u"invoice"_s, {}, false, {}, {}, {}}},
        {u"update_invoice_draft"_s,
         {ToolGroup::invoices, true, u"invoice"_s, u"invoiceId"_s, false, u"get_invoice"_s, {}, {}}},
        {u"list_members"_s, {ToolGroup::lookups, true, u"member"_s, {}, true, {}, {}, {}}},
        {u"list_teams"_s, {ToolGroup::lookups, true, u"team"_s, {}, true, {}, {}, {}}},
        {u"list_workflow_statuses"_s, {ToolGroup::lookups, true, u"status"_s, {}, true, {}, {u"team"_s}, {}}},
        {u"list_labels"_s, {ToolGroup::lookups, true, u"label"_s, {}, true, {}, {}, {}}},
        {u"list_projects"_s, {ToolGroup::lookups, true, u"project"_s, {}, true, {}, {u"team"_s}, {}}},
        {u"get_memory"_s, {ToolGroup::knowledge, true, {}, {}, true, {}, {u"company"_s, u"workspace"_s}, {}}},
        {u"get_memory_history"_s,
         {ToolGroup::knowledge, true, {}, {}, true, {}, {u"company"_s, u"workspace"_s}, {}}},
        {u"search_memory"_s, {ToolGroup::knowledge, true, {}, {}, true, {}, {}, {}}},
        {u"append_memory"_s,
         {ToolGroup::knowledge, true, {}, {}, true, {}, {u"company"_s, u"workspace"_s}, {}}},
        {u"replace_memory_section"_s,
         {ToolGroup::knowledge, true, {}, {}, true, u"get_memory"_s, {u"company"_s, u"workspace"_s}, {}}},
        {u"list_documents"_s, {ToolGroup::knowledge, true, u"document"_s, {}, true, {}, {}, {}}},
        {u"get_document_summary"_s, {ToolGroup::knowledge, true, u"document"_s, {}, true, {}, {}, {}}},
        {u"get_document_text"_s, {ToolGroup::knowledge, true, u"document"_s, {}, true, {}, {}, {}}},
        {u"set_document_summary"_s, {ToolGroup::knowledge, true, u"document"_s, {}, true, {}, {}, {}}},
        {u"remove_document"_s, {ToolGroup::knowledge, true, u"document"_s, {}, true, {}, {}, {}}},
        {u"list_inquiry_conversations"_s, {ToolGroup::inbox, true, u"conversation"_s, {}, true, {}, {}, {}}},
        {u"read_inquiry_conversation"_s, {ToolGroup::inbox, true, u"conversation"_s, {}, true, {}, {}, {}}},
        {u"send_inquiry_message"_s, {ToolGroup::inbox, true, {}, {}, true, {}, {}, {}}},
        {u"close_inquiry_conversation"_s, {ToolGroup::inbox, true, {}, {}, true, {}, {}, {}}},
        {u"list_discovery_requests"_s, {ToolGroup::inbox, true, u"inquiry"_s, {}, true, {}, {}, {}}},
        {u"capture_discovery_request"_s, {ToolGroup::inbox, true, {}, {}, true, {}, {}, {}}},
        {u"attach_discovery_quote"_s, {ToolGroup::inbox, true, {}, {}, true, {}, {}, {}}},
        {u"attach_file_to_issue"_s, {ToolGroup::work, false, {}, {}, true, {}, {}, {}}},
        {u"get_attachment_content"_s, {ToolGroup::work, false, {}, {}, true, {}, {}, {}}},
        {u"attach_document"_s, {ToolGroup::knowledge, false, {}, {}, true, {}, {}, {}}},
        {u"reply_discovery_request"_s, {ToolGroup::inbox, false, {}, {}, true, {}, {}, {}}},
        {u"record_contact_interactions"_s, {ToolGroup::people, false, {}, {}, true, {}, {}, {}}},
    };
    return rows;
}

} // namespace

// Covers the same eight fields that the defaulted operator== compares. A field added to the struct
// joins that comparison by itself but has to be added here by hand; leaving it out keeps equal
// profiles hashing alike and only makes collisions more likely.
size_t qHash(const MCPToolProfile& profile, size_t seed) {
    seed = qHashMulti(seed, profile.group, profile.chatVisible, profile.appleVisible, profile.mustKeep);
    // Each step feeds its result into the next as the seed, so the order of the four texts is part
    // of the hash. An absent text mixes in -1 instead of being skipped: with skipping, a profile
    // with only the entity "deal" and one with only the target "deal" would run through the same
    // steps and collide.
    for (const auto* text : {&profile.entity, &profile.target, &profile.revisionReader, &profile.chatNote})
        seed = text->has_value() ? qHash(**text, seed) : qHash(-1, seed);
    return seed;
}

// Returns a copy, which the caller may keep or change without touching the shared table.
std::optional<MCPToolProfile> MCPToolProfiles::profile(const QString& toolName) {
    const auto& table = profiles();
    const auto found = table.constFind(toolName);
    // A missing tool must stay distinguishable from a stored one. QHash::value() would answer an
    // unknown name with a default profile, whose chatVisible and appleVisible are both true, and
    // isOffered() would then accept a tool that has no row.
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

const QHash<QString, MCPToolProfile>& MCPToolProfiles::profiles() {
    // Copies the rows into a hash, so both live until the program ends and the returned reference
    // stays valid that long. C++ lets one thread build a function-local static while others wait
    // for it.
    static const QHash<QString, MCPToolProfile> table = uniqueTable(profileRows());
    return table;
}

const QStringList& MCPToolProfiles::profileNames() {
    static const QStringList names = [] {
        QStringList out;
        // Walks the rows, not the hash, because QHash iterates in no defined order. The list
        // therefore starts with search_work and ends with record_contact_interactions, and the
        // place where a new row is written shows in this result, though it makes no difference to
        // profile().
        for (const auto& row : profileRows())
            out.append(row.first);
        return out;
    }();
    return names;
}

const QList<ToolGroup>& MCPToolProfiles::groupOrder() {
    // The same order in which the groups first appear in the profile rows, with each group used
    // there listed once. Nothing checks this, so a row with a new group needs that group added
    // here by hand.
    static const QList<ToolGroup> order = {ToolGroup::work,     ToolGroup::planning, ToolGroup::initiatives,
                                           ToolGroup::clients,  ToolGroup::people,   ToolGroup::waiting,
                                           ToolGroup::invoices, ToolGroup::lookups,  ToolGroup::knowledge,
                                           ToolGroup::inbox};
    return order;
}

const QStringList& MCPToolProfiles::pinnedTools() {
    // Both tools belong to the `work` group, for which vocabulary() holds no keywords. The names
    // are not checked against the profile rows: after a rename there, profile() would answer
    // nullopt for the old name kept here.
    static const QStringList tools = {u"search_work"_s, u"undo_last_change"_s};
    return tools;
}

const QStringList& MCPToolProfiles::largeContextPinnedTools() {
    // Holds additions to pinnedTools(), not a replacement for it. The two lists share no name, so
    // joining them gives four tools without a duplicate.
    static const QStringList tools = {u"list_my_work"_s, u"get_issue"_s};
    return tools;
}

const QMap<ToolGroup, QStringList>& MCPToolProfiles::vocabulary() {
    // A group without keywords has no entry at all, not an empty list, so a reader must allow for
    // a missing key. Planning, clients and lookups spell out their words here, people adds seven
    // to what toolGroupKeywords() gives, and initiatives, knowledge and inbox take that list as it
    // is. Those shared lists are read once, on the first call.
    static const QMap<ToolGroup, QStringList> table = [] {
        const QList<std::pair<ToolGroup, QStringList>> entries = {
            {ToolGroup::planning,
             {u"project"_s, u"milestone"_s, u"health"_s, u"on track"_s, u"at risk"_s, u"off track"_s,
              u"update on"_s, u"post an update"_s, u"status update"_s, u"state of"_s, u"latest on"_s,
              u"how is the"_s, u"job"_s}},
            {ToolGroup::initiatives, toolGroupKeywords(ToolGroup::initiatives)},
            {ToolGroup::clients,
             {u"deal"_s, u"lead"_s, u"opportunit"_s, u"pipeline"_s, u"stage"_s, u"won"_s, u"lost"_s,
              u"prospect"_s, u"worth"_s, u"value"_s, u"note"_s}},
            {ToolGroup::people, toolGroupKeywords(ToolGroup::people) +
                                    QStringList{u"client"_s, u"customer"_s, u"people"_s, u"work at"_s,
                                                u"works at"_s, u"calendar"_s, u"recorded"_s}},
            {ToolGroup::lookups,
             {u"member"_s, u"who is"_s, u"who's"_s, u"team"_s, u"teams"_s, u"workflow"_s, u"statuses"_s,
              u"labels"_s, u"list projects"_s, u"which projects"_s, u"everyone"_s, u"roster"_s}},
            {ToolGroup::knowledge, toolGroupKeywords(ToolGroup::knowledge)},
            {ToolGroup::inbox, toolGroupKeywords(ToolGroup::inbox)},
        };
        QMap<ToolGroup, QStringList> out;
        // The detour through uniqueTable catches a group listed twice, which QMap::insert would
        // simply overwrite. The hash is a temporary: called on an rvalue, asKeyValueRange() moves
        // it into the range object, which keeps it alive for the whole loop. Its random order does
        // no harm, since the QMap sorts by the group's enum value.
        for (const auto& [group, words] : uniqueTable(entries).asKeyValueRange())
            out.insert(group, words);
        return out;
    }();
    return table;
}

const QHash<QString, QStringList>& MCPToolProfiles::findersByEntity() {
    // Kinds without a listing tool of their own name the read that contains them: a comment or
    // relation leads to get_issue, a milestone to get_project_state. The keys attachment,
    // relation, quote and source are not the entity of any profile row. The list's type is written
    // out because the compiler cannot deduce K and V from bare braces.
    static const QHash<QString, QStringList> table = uniqueTable(QList<std::pair<QString, QStringList>>{
        {u"issue"_s, {u"search_work"_s, u"list_my_work"_s}},
        {u"project"_s, {u"search_work"_s, u"list_projects"_s}},
        {u"initiative"_s, {u"search_work"_s}},
        {u"cycle"_s, {u"search_work"_s}},
        {u"deal"_s, {u"search_work"_s, u"list_deals"_s}},
        {u"contact"_s, {u"search_work"_s, u"list_contacts"_s}},
        {u"company"_s, {u"search_work"_s, u"list_companies"_s}},
        {u"note"_s, {u"search_work"_s, u"list_notes"_s}},
        {u"member"_s, {u"list_members"_s}},
        {u"team"_s, {u"list_teams"_s}},
        {u"stage"_s, {u"list_deal_stages"_s}},
        {u"label"_s, {u"list_labels"_s}},
        {u"status"_s, {u"list_workflow_statuses"_s}},
        {u"conversation"_s, {u"list_inquiry_conversations"_s}},
        {u"inquiry"_s, {u"list_discovery_requests"_s}},
        {u"document"_s, {u"list_documents"_s}},
        {u"attachment"_s, {u"get_issue"_s, u"list_documents"_s}},
        {u"relation"_s, {u"get_issue"_s}},
        {u"comment"_s, {u"get_issue"_s}},
        {u"invoice"_s, {u"list_invoices"_s}},
        {u"quote"_s, {u"list_invoices"_s}},
        {u"source"_s, {u"list_invoices"_s}},
        {u"milestone"_s, {u"get_project_state"_s}},
    });
    return table;
}

const QHash<QString, QString>& MCPToolProfiles::searchArgumentByFinder() {
    // The argument is `query` for search_work and `q` for the five listing tools, so a caller
    // cannot assume one name for all. Finders such as list_teams or list_invoices have no row, and
    // searchArgument() answers nullopt for them.
    static const QHash<QString, QString> table = uniqueTable(QList<std::pair<QString, QString>>{
        {u"search_work"_s, u"query"_s},
        {u"list_deals"_s, u"q"_s},
        {u"list_contacts"_s, u"q"_s},
        {u"list_companies"_s, u"q"_s},
        {u"list_notes"_s, u"q"_s},
        {u"list_projects"_s, u"q"_s},
    });
    return table;
}

// With kind "issue", part "thread" and id "AB12" the result is "issue/ab12/thread"; without the
// part it is "issue/ab12". The member idArgument is not read here: the id has to be taken out of
// the tool's arguments before the call.
std::optional<QString> MCPWrittenRecord::line(const QString& id) const {
    if (kind.isEmpty())
        return std::nullopt;
    // Has to come before the test for an empty id. A creation has no id yet, so in the reverse
    // order each create tool would get nullopt and lose its line. An id passed along is ignored,
    // and creations of one kind all share the line of their list.
    if (creation)
        return kind;
    if (id.isEmpty())
        return std::nullopt;
    // Lower case makes "AB12" and "ab12" name one line; otherwise two writes of the same record
    // could land on different lines and not queue behind each other. Kind and part are used
    // exactly as stored.
    const QString record = kind + u'/' + id.toLower();
    return part.isEmpty() ? record : record + u'/' + part;
}

const QHash<QString, MCPWrittenRecord>& MCPToolProfiles::writtenRecords() {
    // Building inside a lambda keeps RecordKey's short names, such as `issue` and `note`, out of
    // the rest of the class.
    static const QHash<QString, MCPWrittenRecord> table = [] {
        using namespace RecordKey;
        // For a change to the record itself, giving kind and id. The argument name must be a
        // null-terminated literal, since fromUtf16 is given no length.
        const auto one = [](const Kind& kind, const char16_t* id) {
            return MCPWrittenRecord{QString(kind.name), QString::fromUtf16(id), {}, false};
        };
        // For a change to something that hangs on a record. The id is the owning record's, so
        // commenting on an issue, linking it and attaching to it share one line, apart from the
        // line update_issue takes.
        const auto partOf = [](const Part& part, const char16_t* id) {
            return MCPWrittenRecord{QString(part.of.name), QString::fromUtf16(id), QString(part.part), false};
        };
        // For a new record: the kind is the list's name, the id argument stays empty, and the
        // final true makes line() return that name alone.
        const auto made = [](const Kind& kind) { return MCPWrittenRecord{kind.list(), {}, {}, true}; };
        const MCPWrittenRecord unwritten; // no page of the app writes it
        // The row follows what a tool changes. create_project_milestone takes a part of the
        // project, by projectId, while update_project_milestone takes the milestone's own line, by
        // milestoneId. assign_issue_to_cycle counts as a write of the issue, and
        // link_project_to_initiative as one of the initiative. An `unwritten` row is still found
        // by writtenRecord(), but its empty kind makes line() answer nullopt for any id.
        return uniqueTable(QList<std::pair<QString, MCPWrittenRecord>>{
            {u"create_issue"_s, made(issue)},
            {u"update_issue"_s, one(issue, u"issueId")},
            {u"assign_issue_to_cycle"_s, one(issue, u"issueId")},
            {u"add_issue_comment"_s, partOf(issueThread, u"issueId")},
            {u"edit_issue_comment"_s, partOf(issueThread, u"issueId")},
            {u"link_issues"_s, partOf(issueThread, u"issueId")},
            {u"unlink_issues"_s, partOf(issueThread, u"issueId")},
            {u"attach_link_to_issue"_s, partOf(issueThread, u"issueId")},
            {u"remove_issue_attachment"_s, partOf(issueThread, u"issueId")},
            {u"attach_file_to_issue"_s, partOf(issueThread, u"issueId")},
            {u"create_project"_s, made(project)},
            {u"update_project"_s, one(project, u"projectId")},
            {u"create_project_milestone"_s, partOf(projectMilestones, u"projectId")},
            {u"update_project_milestone"_s, one(milestone, u"milestoneId")},
            {u"post_project_update"_s, partOf(projectUpdates, u"projectId")},
            {u"edit_project_update"_s, one(projectUpdate, u"updateId")},
            {u"create_initiative"_s, made(initiative)},
            {u"update_initiative"_s, one(initiative, u"initiativeId")},
            {u"link_project_to_initiative"_s, one(initiative, u"initiativeId")},
            {u"post_initiative_update"_s, partOf(initiativeUpdates, u"initiativeId")},
            {u"edit_initiative_update"_s, one(initiativeUpdate, u"updateId")},
            {u"create_cycle"_s, made(cycle)},
            {u"close_cycle"_s, one(cycle, u"cycleId")},
            {u"create_deal"_s, made(deal)},
            {u"update_deal"_s, one(deal, u"dealId")},
            {u"move_deal"_s, one(deal, u"dealId")},
            {u"create_note"_s, made(note)},
            {u"update_note"_s, one(note, u"noteId")},
            {u"create_company"_s, made(company)},
            {u"update_company"_s, one(company, u"companyId")},
            {u"create_contact"_s, made(contact)},
            {u"update_contact"_s, one(contact, u"contactId")},
            {u"record_contact_interactions"_s, one(contact, u"contactId")},
            {u"capture_inquiry"_s, made(waiting)},
            {u"resolve_waiting_item"_s, one(waiting, u"key")},
            {u"send_inquiry_message"_s, one(agentConversation, u"conversationId")},
            {u"close_inquiry_conversation"_s, one(agentConversation, u"conversationId")},
            {u"reply_discovery_request"_s, unwritten},
            {u"capture_discovery_request"_s, unwritten},
            {u"attach_discovery_quote"_s, unwritten},
            {u"create_invoice_draft"_s, unwritten},
            {u"update_invoice_draft"_s, unwritten},
            {u"append_memory"_s, unwritten},
            {u"replace_memory_section"_s, unwritten},
            {u"set_document_summary"_s, unwritten},
            {u"remove_document"_s, unwritten},
            {u"attach_document"_s, unwritten},
            // Undoes the client's last change at the service, whichever record that was.
            {u"undo_last_change"_s, unwritten},
        });
    }();
    return table;
}

// There are two kinds of "nothing" to keep apart. Nullopt here means that the tool has no row, as
// for get_issue or an unknown name; a returned record whose line() is nullopt belongs to a known
// write without a line to queue on, or to one whose id is missing.
std::optional<MCPWrittenRecord> MCPToolProfiles::writtenRecord(const QString& toolName) {
    const auto& table = writtenRecords();
    const auto found = table.constFind(toolName);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

// Goes by the start of the name and consults no table, so an unknown "get_anything" counts as a
// read and an unknown name without one of the four prefixes as a write. Case and underscore
// matter: "List_deals" and "listing" do not pass. A new write tool must not begin with one of
// these prefixes, or it would be taken for a read.
bool MCPToolProfiles::readsOnly(const QString& toolName) {
    for (const char16_t* verb : {u"list_", u"get_", u"search_", u"read_"}) {
        if (toolName.startsWith(QString::fromUtf16(verb)))
            return true;
    }
    return false;
}

QStringList MCPToolProfiles::finders(const QString& entity) {
    // value() gives an empty list for a kind without a row, such as the profile entity "update",
    // so callers need no separate check for an unknown kind.
    return findersByEntity().value(entity);
}

// Nullopt tells the caller that no free-text argument is known for this finder, which an empty
// string would leave unclear.
std::optional<QString> MCPToolProfiles::searchArgument(const QString& finder) {
    const auto& table = searchArgumentByFinder();
    const auto found = table.constFind(finder);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace orvane
