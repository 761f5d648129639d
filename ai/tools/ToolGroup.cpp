/*
 * Holds what is fixed about each tool group: its wire name, its wording for prompts and its
 * routing keywords. The integer value of a group is the index into these tables, so the tables and
 * the enum must keep one shared order. Lookups by group cast straight to an index, while text
 * coming in from JSON is matched against the names and may be refused. ToolGroupSet turns a list
 * of groups into one canonical form, so that sets compare, hash and print alike whatever order
 * they were given in.
 */
#include "ai/tools/ToolGroup.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// Position is meaning here: `invoices` has the value 4 and so reads wires[4]. A new enumerator
// needs an entry at the same position here and in texts(), and the size 10 raised with it.
constexpr std::array<const char*, 10> wires = {"work",    "planning",    "clients", "waiting",   "invoices",
                                               "lookups", "initiatives", "people",  "knowledge", "inbox"};

// The keyword list is only a view of its words and does not own them, which is why entries live in
// a static table and are passed on by reference.
struct GroupTexts {
    const char* area;
    const char* agentArea; // null: the same as `area`
    std::initializer_list<const char*> keywords;
};

// Rows follow the enum order. Some keywords are stems, since the router matches by prefix:
// "inquir" finds both "inquiry" and "inquiries". A word may stand in several rows, as "initiative"
// does, and then scores for each of those groups.
const std::array<GroupTexts, 10>& texts() {
    static const std::array<GroupTexts, 10> table = {{
        {"issues and tasks: create, change, comment, link, attach, resume work, what is assigned to me",
         nullptr,
         {"issue",   "ticket",     "task",     "todo",     "to-do",       "bug",      "comment",
          "assign",  "due",        "overdue",  "plate",    "block",       "link",     "attach",
          "label",   "status",     "priority", "resume",   "catch me up", "left off", "done with",
          "my work", "working on", "finish",   "complete", "reopen"}},
        {"projects, milestones, status updates, initiatives, cycles and a project's current state",
         "projects, milestones, project status updates and a project's current state",
         {"project", "milestone", "initiative", "cycle", "sprint", "roadmap", "health", "on track", "at risk",
          "off track", "update on", "post an update", "status update", "state of", "latest on",
          "how is the"}},
        {"customers: deals or leads, pipeline stages, contacts, companies, recording their meetings and "
         "email",
         "deals or leads, pipeline stages, and notes on them",
         {"deal",      "lead",   "inquir",   "opportunit", "pipeline", "stage",     "won",
          "lost",      "client", "customer", "contact",    "company",  "companies", "prospect",
          "quote for", "worth",  "value",    "meeting",    "calendar", "email"}},
        {"what is waiting on the person: inquiries, replies, follow-ups, capturing what a customer asked for",
         nullptr,
         {"waiting", "follow up", "follow-up", "reply", "replied", "inquiry", "snooze", "hand off", "hand it",
          "reassign", "needs no action", "what needs", "actions", "called about", "texted", "asked for",
          "got in touch"}},
        {"invoices, quotes, payments, money owed and work stuck between quote and payment",
         nullptr,
         {"invoice", "quote", "payment", "paid", "unpaid", "owe", "owed", "balance", "bill", "collect",
          "stuck", "outstanding", "accepted", "money"}},
        {"who is in the workspace, its teams, workflow statuses, labels and the list of projects",
         nullptr,
         {"member", "who is", "who's", "team", "teams", "workflow", "statuses", "labels", "list projects",
          "which projects", "people", "everyone", "roster"}},
        {"initiatives (goals that group projects), their updates, and cycles (sprints)",
         nullptr,
         {"initiative", "objective", "goal", "cycle", "sprint", "roadmap"}},
        {"contacts and companies: people the business works with and the organisations they belong to",
         nullptr,
         {"contact", "company", "companies", "person", "phone", "email", "address", "who works",
          "organisation", "organization"}},
        {"company memory (what the business knows about a client or itself) and documents attached to work",
         nullptr,
         {"remember", "memory", "note that", "know about", "history with", "document", "doc", "file",
          "summary of", "notes on"}},
        {"lead-form inquiries and buyer conversations: read them, reply, capture them as leads",
         nullptr,
         {"inquir", "lead form", "form", "buyer", "conversation", "message from", "reply to", "respond",
          "draft reply"}},
    }};
    return table;
}

// The index is not range-checked, so the group must be one of the declared enumerators.
const GroupTexts& textsOf(ToolGroup group) {
    return texts()[static_cast<size_t>(group)];
}

} // namespace

QString toWire(ToolGroup group) {
    return QString::fromLatin1(wires[static_cast<size_t>(group)]);
}

// The match is exact and case-sensitive: "work" is found, "Work" is not.
std::optional<ToolGroup> toolGroupFromWire(const QString& text) {
    for (size_t i = 0; i < wires.size(); ++i) {
        if (text == QLatin1StringView(wires[i]))
            return static_cast<ToolGroup>(i);
    }
    return std::nullopt;
}

const QList<ToolGroup>& allToolGroups() {
    static const QList<ToolGroup> all = [] {
        QList<ToolGroup> list;
        for (size_t i = 0; i < wires.size(); ++i)
            list.append(static_cast<ToolGroup>(i));
        return list;
    }();
    return all;
}

// ToolRouter also tests its groups against this list to tell whether it runs in the standard
// configuration, so a change here alters scoring and prompts too.
const QList<ToolGroup>& assistantToolGroups() {
    static const QList<ToolGroup> groups = {ToolGroup::work,    ToolGroup::planning, ToolGroup::clients,
                                            ToolGroup::waiting, ToolGroup::invoices, ToolGroup::lookups};
    return groups;
}

QString areaDescription(ToolGroup group) {
    return QString::fromUtf8(textsOf(group).area);
}

// Only `planning` and `clients` carry wording of their own; the rest fall back to the standard
// text.
QString agentAreaDescription(ToolGroup group) {
    const GroupTexts& entry = textsOf(group);
    return QString::fromUtf8(entry.agentArea ? entry.agentArea : entry.area);
}

// Converted once, on the first call, so the returned reference stays valid for later callers. The
// words are passed on as written; the router normalises them when it scores.
const QStringList& toolGroupKeywords(ToolGroup group) {
    static const std::array<QStringList, 10> lists = [] {
        std::array<QStringList, 10> out;
        for (size_t i = 0; i < out.size(); ++i) {
            for (const char* keyword : texts()[i].keywords)
                out[i].append(QString::fromUtf8(keyword));
        }
        return out;
    }();
    return lists[static_cast<size_t>(group)];
}

// A value that is not a string and a string that names no group fail with different errors.
ToolGroup JsonCodec<ToolGroup>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, "String", value);
    const QString text = value.toString();
    if (const auto group = toolGroupFromWire(text))
        return *group;
    throw DecodingError::dataCorrupted(
        path, QStringLiteral("Cannot initialize ToolGroup from invalid String value ") + text);
}

ToolGroupSet::ToolGroupSet(std::initializer_list<ToolGroup> groups)
    : ToolGroupSet(QList<ToolGroup>(groups)) {}

// Equality and hashing go through the list element by element, so the order must be canonical:
// {invoices, work, invoices} becomes {work, invoices}.
ToolGroupSet::ToolGroupSet(const QList<ToolGroup>& groups)
    : m_groups(groups) {
    // Sorting has to come first, because std::unique drops only neighbouring duplicates.
    std::sort(m_groups.begin(), m_groups.end());
    m_groups.erase(std::unique(m_groups.begin(), m_groups.end()), m_groups.end());
}

// Equal sets give equal text because the groups are already sorted; an empty set gives an empty
// string.
QString ToolGroupSet::description() const {
    QStringList parts;
    for (ToolGroup group : m_groups)
        parts.append(toWire(group));
    return parts.join(QLatin1Char('+'));
}

const ToolGroupSet& ToolGroupSet::assistant() {
    static const ToolGroupSet set(assistantToolGroups());
    return set;
}

const ToolGroupSet& ToolGroupSet::workOnly() {
    static const ToolGroupSet set{ToolGroup::work};
    return set;
}

} // namespace orvane
