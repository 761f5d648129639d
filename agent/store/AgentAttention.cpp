/*
 * Builds the values that say why the agent needs the person, and turns each into a sentence for
 * the person or a line for the log. A factory sets the kind and puts its values into a few members
 * that several kinds share, so what a member means depends on the kind. The sentence builder
 * switches on the kind and reads the same members back, which means a factory and its branch must
 * agree on them. The log text and the hash instead go through the members without looking at the
 * kind.
 */
#include "agent/store/AgentAttention.h"

#include <QHash>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

AgentAttention AgentAttention::reconsentRequired() {
    return AgentAttention(Kind::reconsentRequired);
}

AgentAttention AgentAttention::insufficientScopes(QList<QString> missingTools) {
    AgentAttention a(Kind::insufficientScopes);
    a.m_list = std::move(missingTools);
    return a;
}

// Without a profile name the optional stays empty, and the sentence then starts directly with the
// message instead of a quoted name.
AgentAttention AgentAttention::notAssignedResponder(std::optional<QString> profileName, QString message) {
    AgentAttention a(Kind::notAssignedResponder);
    a.m_optional = std::move(profileName);
    a.m_text = std::move(message);
    return a;
}

AgentAttention AgentAttention::repeatedFailures(QString message) {
    AgentAttention a(Kind::repeatedFailures);
    a.m_text = std::move(message);
    return a;
}

AgentAttention AgentAttention::modelUnavailable(QString reason) {
    AgentAttention a(Kind::modelUnavailable);
    a.m_text = std::move(reason);
    return a;
}

// The two ids never reach the sentence for the person, which uses only the reason. They are there
// for callers through the accessors, and they show up in the log text.
AgentAttention AgentAttention::conversationNeedsHuman(QString conversationId, QString requestId,
                                                      QString reason) {
    AgentAttention a(Kind::conversationNeedsHuman);
    a.m_first = std::move(conversationId);
    a.m_second = std::move(requestId);
    a.m_text = std::move(reason);
    return a;
}

AgentAttention AgentAttention::inboxDisabled() {
    return AgentAttention(Kind::inboxDisabled);
}

// The order matters: the sentence says the computer is connected to the second value and not the
// first, so swapped arguments would tell the person the reverse.
AgentAttention AgentAttention::workspaceChanged(QString previous, QString current) {
    AgentAttention a(Kind::workspaceChanged);
    a.m_first = std::move(previous);
    a.m_second = std::move(current);
    return a;
}

AgentAttention AgentAttention::actionsPaused(QString detail) {
    AgentAttention a(Kind::actionsPaused);
    a.m_text = std::move(detail);
    return a;
}

// The moved-to name shares its member with the profile name of notAssignedResponder, so check the
// kind before reading either accessor.
AgentAttention AgentAttention::fileSetAside(QString fileName, std::optional<QString> movedTo,
                                            bool holdsAgent) {
    AgentAttention a(Kind::fileSetAside);
    a.m_text = std::move(fileName);
    a.m_optional = std::move(movedTo);
    a.m_holdsAgent = holdsAgent;
    return a;
}

// `answering` changes the wording only for modelUnavailable and actionsPaused; the other kinds
// give the same sentence either way.
QString AgentAttention::message(bool answering) const {
    switch (m_kind) {
    case Kind::reconsentRequired:
        return u"Orvane needs you to connect this computer again. Open Settings › Local agent and press Connect."_s;
    case Kind::insufficientScopes:
        return u"The connection is missing permissions the agent needs ("_s + m_list.join(u", "_s) +
               u"). Connect again and keep every permission ticked."_s;
    case Kind::notAssignedResponder: {
        const QString closing =
            u" Set this computer as the form’s responder on the web, then publish the form again."_s;
        // With the name “Tile” and the message "Not assigned." this gives “Tile”: Not assigned.
        // followed by the closing instruction.
        if (m_optional)
            return u"“"_s + *m_optional + u"”: "_s + m_text + closing;
        return m_text + closing;
    }
    case Kind::repeatedFailures:
        return u"The agent stopped after several failed replies: "_s + m_text +
               u" Check the playbook and the connection, then resume."_s;
    case Kind::modelUnavailable:
        return u"Replies to general lead forms need the local model. "_s + m_text +
               (answering ? u" Flooring answers continue."_s
                          : u" Flooring answers continue once the agent resumes."_s);
    case Kind::conversationNeedsHuman:
        return u"An inquiry needs you: "_s + m_text;
    case Kind::inboxDisabled:
        return u"The agent inbox is turned off on this Orvane server, so the computer cannot answer inquiries yet."_s;
    case Kind::workspaceChanged: {
        const QString& previous = m_first;
        const QString& current = m_second;
        return u"This computer is now connected to “"_s + current + u"”, not “"_s + previous +
               u"”. Its lead forms and history for “"_s + previous + u"” are set aside. Answer for “"_s +
               current + u"” instead, or connect again and choose “"_s + previous + u"”."_s;
    }
    case Kind::actionsPaused:
        return u"The agent paused its own follow-ups, quote drafts and notes: "_s + m_text +
               (answering ? u" Leads are still captured and replies continue."_s
                          : u" Leads are captured and replies continue once the agent resumes."_s);
    case Kind::fileSetAside:
        if (m_holdsAgent) {
            // A middle piece of the sentence, without a full stop, because the text added after it
            // begins with one.
            const QString kept = m_optional ? u", so the file was kept aside as “"_s + *m_optional +
                                                  u"” in the agent’s folder"_s
                                            : u" and could not move it aside"_s;
            return u"The agent could not read “"_s + m_text + u"”"_s + kept +
                   u". Until you save the playbook again, the agent answers no inquiry and makes no "
                   u"change on its own."_s;
        }
        if (m_optional)
            return u"The agent could not read all of “"_s + m_text + u"”, so the file was kept aside as “"_s +
                   *m_optional + u"” in the agent’s folder. The agent goes on with what it could read."_s;
        return u"The agent could not read all of “"_s + m_text +
               u"” and could not move it aside. The agent goes on with what it could read."_s;
    }
    // Reached only if the kind holds a number outside the enumeration, since each case above
    // returns.
    return {};
}

QString AgentAttention::debugDescription() const {
    // Indexed by the numeric value of Kind, so the order must match the enumeration exactly. A new
    // kind needs its name at the same position, or later kinds are logged under wrong names or the
    // read goes past the end.
    static const char* const names[] = {"reconsentRequired", "insufficientScopes", "notAssignedResponder",
                                        "repeatedFailures",  "modelUnavailable",   "conversationNeedsHuman",
                                        "inboxDisabled",     "workspaceChanged",   "actionsPaused",
                                        "fileSetAside"};
    QStringList values;
    if (!m_list.isEmpty())
        values << m_list.join(u", "_s);
    // Comes before the texts, so fileSetAside("journal.json", "old.json") is logged as
    // fileSetAside(old.json; journal.json). An optional that is set but empty still takes a place,
    // while empty texts are left out.
    if (m_optional)
        values << *m_optional;
    for (const QString* text : {&m_first, &m_second, &m_text}) {
        if (!text->isEmpty())
            values << *text;
    }
    const QString name = QString::fromLatin1(names[static_cast<int>(m_kind)]);
    return values.isEmpty() ? name : name + u'(' + values.join(u"; "_s) + u')';
}

// Hashes the same members that the defaulted equality compares, so equal values get equal hashes;
// a new member belongs here only if equality sees it too. The has_value flag tells a missing
// optional from an empty string, which compare as different although value_or makes both empty.
size_t qHash(const AgentAttention& a, size_t seed) {
    return qHashMulti(seed, static_cast<int>(a.m_kind), a.m_list, a.m_optional.value_or(QString()),
                      a.m_optional.has_value(), a.m_text, a.m_first, a.m_second, a.m_holdsAgent);
}

} // namespace orvane
