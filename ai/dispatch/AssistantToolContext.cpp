/*
 * Turns what a person said (names, issue references, dates, amounts) into the records and values
 * that assistant tools work with. A lookup by name ends in a Match that holds either the record or
 * a ToolResult with the question to put to the person. Most record types go through resolveRecord,
 * which leaves the comparison to DraftResolver and ties to describeMatches; members and statuses
 * follow rules of their own. The shared turn decides whether a question may still be asked, and
 * collects the assumptions made when it may not. The shared identifiers index remembers issue
 * keys, so listing or resolving an issue makes later references to it cheap.
 */
#include "ai/dispatch/AssistantToolContext.h"

#include "ai/dispatch/NameMatching.h"
#include "ai/drafting/NaturalDate.h"

#include <QRegularExpression>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString& name) {
    return u"\u201C"_s + name + u"\u201D"_s;
}

// Falls back to the email only when the name is absent; a name that is present is used as it
// stands. Label and collision checks go through here, so they agree on what a member is called.
QString baseName(const User& user) {
    return user.name.value_or(firstWord(user.email));
}

} // namespace

// Matching runs on labels and yields identifiers, which lookUp turns back into full records. The
// id function may return any text that finds the record again; several callers pass the name for
// both. A single match is returned, a tie goes to describeMatches, and no match becomes
// missingQuestion.
template <class T>
AssistantToolContext::Match<T>
AssistantToolContext::resolveRecord(const QString& name, const QList<T>& candidates, const QString& noun,
                                    const std::function<QString(const T&)>& label,
                                    const std::function<QString(const T&)>& id,
                                    const QString& missingQuestion) const {
    auto lookUp = [&](const QString& identifier) -> Match<T> {
        for (const T& candidate : candidates) {
            if (id(candidate) == identifier)
                return Match<T>::found(candidate);
        }
        // Reached when the resolver names an identifier that is not among the candidates, so a
        // mismatch turns into an answer for the person instead of an invalid record.
        return Match<T>::clarify(ToolResult::noSuchRecord(noun, name));
    };
    const NameResolution resolution = DraftResolver::resolveByName<T>(name, candidates, label, id);
    if (const auto* resolved = std::get_if<NameResolution::Resolved>(&resolution.value))
        return lookUp(resolved->field.id);
    if (const auto* ambiguous = std::get_if<NameResolution::Ambiguous>(&resolution.value)) {
        // A tie still yields a record when the turn can no longer ask: describeMatches then picks
        // one, and only its identifier is needed to find the full record. Otherwise its question
        // is passed on unchanged.
        const auto picked = describeMatches(noun, name, ambiguous->candidates);
        if (!picked.isFound())
            return Match<T>::clarify(*picked.clarification());
        return lookUp(picked.record().id);
    }
    return Match<T>::clarify(ToolResult::clarification(missingQuestion));
}

QCoro::Task<AssistantToolContext::Match<Project>> AssistantToolContext::resolveProject(QString name) const {
    const QList<Project> list = co_await projects();
    // Each value is named before co_return: g++ 12 destroys temporaries of a co_return
    // expression twice.
    const std::function<QString(const Project&)> label = [](const Project& p) { return p.name; };
    // Projects are looked up by their real id, so two projects with the same name remain distinct
    // candidates when the choice is mapped back to a record.
    const std::function<QString(const Project&)> id = [](const Project& p) { return p.id; };
    const QString missing = u"There is no project named "_s + quoted(name) + u" in this team."_s;
    Match<Project> match = resolveRecord<Project>(name, list, u"project"_s, label, id, missing);
    co_return match;
}

QCoro::Task<AssistantToolContext::Match<Initiative>>
AssistantToolContext::resolveInitiative(QString name) const {
    const QList<Initiative> list = co_await initiatives();
    const std::function<QString(const Initiative&)> byName = [](const Initiative& i) { return i.name; };
    const QString missing = u"There is no initiative named "_s + quoted(name) + u"."_s;
    Match<Initiative> match = resolveRecord<Initiative>(name, list, u"initiative"_s, byName, byName, missing);
    co_return match;
}

// Completed cycles are dropped before matching, so naming one gives the same "no cycle named"
// question as a name that never existed.
QCoro::Task<AssistantToolContext::Match<Cycle>> AssistantToolContext::resolveCycle(QString name) const {
    QList<Cycle> open;
    const QList<Cycle> all = co_await cycles();
    for (const Cycle& cycle : all) {
        if (cycle.status.kind() != CycleStatus::completed)
            open.append(cycle);
    }
    const std::function<QString(const Cycle&)> byName = [](const Cycle& c) { return c.displayName(); };
    const QString missing = u"There is no cycle named "_s + quoted(name) + u"."_s;
    Match<Cycle> match = resolveRecord<Cycle>(name, open, u"cycle"_s, byName, byName, missing);
    co_return match;
}

// Needs no waiting, since the milestones come with the project the caller already holds. A
// milestone of another project is therefore never considered.
AssistantToolContext::Match<ProjectMilestone>
AssistantToolContext::resolveMilestone(const QString& name, const ProjectDetail& project) const {
    auto byName = [](const ProjectMilestone& m) { return m.name; };
    return resolveRecord<ProjectMilestone>(name, project.milestones, u"milestone"_s, byName, byName,
                                           u"There is no milestone named "_s + quoted(name) + u"."_s);
}

// The spoken name goes to the service as the query, and the returned deals are then matched
// against it again here, so a hit from the service alone is not enough. The noun comes from the
// workspace's own wording and appears in both kinds of question.
QCoro::Task<AssistantToolContext::Match<Deal>> AssistantToolContext::resolveDeal(QString name) const {
    const QList<Deal> list = co_await api->listDeals(name, std::nullopt);
    const QString noun = meta.pipelineNounSingular();
    const std::function<QString(const Deal&)> byName = [](const Deal& d) { return d.name; };
    const QString missing = u"There is no "_s + noun + u" named "_s + quoted(name) + u"."_s;
    Match<Deal> match = resolveRecord<Deal>(name, list, noun, byName, byName, missing);
    co_return match;
}

QCoro::Task<AssistantToolContext::Match<Contact>> AssistantToolContext::resolveContact(QString name) const {
    const QList<Contact> list = co_await api->listContacts(name);
    const std::function<QString(const Contact&)> byName = [](const Contact& c) { return c.name; };
    const QString missing = u"There is no contact named "_s + quoted(name) + u"."_s;
    Match<Contact> match = resolveRecord<Contact>(name, list, u"contact"_s, byName, byName, missing);
    co_return match;
}

QCoro::Task<AssistantToolContext::Match<Company>> AssistantToolContext::resolveCompany(QString name) const {
    const QList<Company> list = co_await api->listCompanies(name);
    const std::function<QString(const Company&)> byName = [](const Company& c) { return c.name; };
    const QString missing = u"There is no company named "_s + quoted(name) + u"."_s;
    Match<Company> match = resolveRecord<Company>(name, list, u"company"_s, byName, byName, missing);
    co_return match;
}

// An equal name or slug settles the stage at once, so resolveRecord's looser matching, with its
// possible question, is used only when neither fits. Archived stages take no part in either pass.
AssistantToolContext::Match<DealStage> AssistantToolContext::resolveStage(const QString& name) const {
    QList<DealStage> kept;
    for (const DealStage& stage : meta.dealStages) {
        if (!stage.archivedAt)
            kept.append(stage);
    }
    const QString spoken = normalizeForMatching(name);
    for (const DealStage& stage : kept) {
        if (normalizeForMatching(stage.name) == spoken || stage.slug == spoken)
            return Match<DealStage>::found(stage);
    }
    QString missing = u"There is no stage named "_s + quoted(name) + u"."_s;
    // The question offers real choices, at most the first six in workspace order: with eight
    // stages the last two are not listed, though they can still be matched. With no stages left,
    // the plain sentence above is kept.
    if (!kept.isEmpty()) {
        QStringList names;
        for (qsizetype i = 0; i < kept.size() && i < 6; ++i)
            names.append(kept[i].name);
        missing = u"No stage called "_s + quoted(name) + u". Available: "_s + names.join(u", "_s) + u"."_s;
    }
    auto byName = [](const DealStage& s) { return s.name; };
    return resolveRecord<DealStage>(name, kept, u"stage"_s, byName, byName, missing);
}

AssistantToolContext::Match<Team>
AssistantToolContext::resolveTeam(const std::optional<QString>& name) const {
    const QString trimmedName = name.value_or(QString()).trimmed();
    // Without a name the workspace's current team is used, then the only team if there is just
    // one. A current team id that is not in the list falls through to that second test and,
    // failing that, to the question, which names at most four teams.
    if (trimmedName.isEmpty()) {
        if (meta.teamId) {
            for (const Team& team : meta.teams) {
                if (team.id == *meta.teamId)
                    return Match<Team>::found(team);
            }
        }
        if (meta.teams.size() == 1)
            return Match<Team>::found(meta.teams.first());
        QStringList names;
        for (qsizetype i = 0; i < meta.teams.size() && i < 4; ++i)
            names.append(meta.teams[i].name);
        return Match<Team>::clarify(
            ToolResult::clarification(u"Which team: "_s + names.join(u" or "_s) + u"?"_s));
    }
    // Keys are tried before names, so a team whose key equals the spoken text wins even if another
    // team carries that text as its name.
    const QString spoken = normalizeForMatching(trimmedName);
    for (const Team& team : meta.teams) {
        if (normalizeForMatching(team.key) == spoken)
            return Match<Team>::found(team);
    }
    auto byName = [](const Team& t) { return t.name; };
    return resolveRecord<Team>(trimmedName, meta.teams, u"team"_s, byName, byName,
                               u"There is no team named "_s + quoted(trimmedName) + u"."_s);
}

AssistantToolContext::Match<WorkflowStatus>
AssistantToolContext::resolveStatus(const QString& name, const std::optional<QString>& teamId) const {
    QList<WorkflowStatus> kept;
    for (const WorkflowStatus& status : meta.statuses) {
        if (status.archivedAt)
            continue;
        // A status without a team applies to every team; one with a team counts only for that
        // team. When no team is given, only the shared statuses remain.
        if (!status.teamId || (teamId && *status.teamId == *teamId))
            kept.append(status);
    }
    const QString spoken = normalizeForMatching(name);
    for (const WorkflowStatus& status : kept) {
        if (normalizeForMatching(status.name) == spoken)
            return Match<WorkflowStatus>::found(status);
    }
    // A separate second pass, so that a full match later in the list beats a prefix match earlier
    // in it: with "Review later" before "Review", saying "review" picks the second. Among several
    // prefix matches the first in the list is taken, without a question.
    for (const WorkflowStatus& status : kept) {
        if (normalizeForMatching(status.name).startsWith(spoken))
            return Match<WorkflowStatus>::found(status);
    }
    QStringList names;
    for (qsizetype i = 0; i < kept.size() && i < 6; ++i)
        names.append(kept[i].name);
    return Match<WorkflowStatus>::clarify(ToolResult::clarification(
        u"No status called "_s + quoted(name) + u". Available: "_s + names.join(u", "_s) + u"."_s));
}

AssistantToolContext::Match<ResolvedField>
AssistantToolContext::describeMatches(const QString& noun, const QString& name,
                                      const QList<ResolvedField>& candidates) const {
    // When no question may be asked, the first candidate is used and the guess is recorded on the
    // turn, for instance "Ann Lee for “Ann” (2 contacts match)". An empty list has no first entry,
    // so it goes to the question even then.
    if (!turn->canClarify() && !candidates.isEmpty()) {
        const ResolvedField& first = candidates.first();
        turn->noteAssumption(first.label + u" for "_s + quoted(name) + u" ("_s +
                             QString::number(candidates.size()) + u" "_s + noun + u"s match)"_s);
        return Match<ResolvedField>::found(first);
    }
    return Match<ResolvedField>::clarify(ToolResult::whichQuestion(noun, candidates));
}

// Accepts only what points to one member: an id, an email in any letter case, or a label of the
// kind memberLabel makes. A plain name is deliberately not settled here, even if unique; it gives
// nullopt and is left to resolveAssignee, which can report ties.
std::optional<User> AssistantToolContext::matchMember(const QString& text, const QList<User>& users) {
    const QString trimmedText = text.trimmed();
    if (trimmedText.isEmpty())
        return std::nullopt;
    for (const User& user : users) {
        if (user.id == trimmedText)
            return user;
    }
    for (const User& user : users) {
        if (user.email.compare(trimmedText, Qt::CaseInsensitive) == 0)
            return user;
    }
    const QString spoken = normalizeForMatching(trimmedText);
    QList<User> labelled;
    for (const User& user : users) {
        const QString label = memberLabel(user, users);
        // A label equal to the base name carries no address part and so proves nothing about which
        // member is meant. Only labels that were extended because of a name collision count here.
        if (label != baseName(user) && normalizeForMatching(label) == spoken)
            labelled.append(user);
    }
    if (labelled.size() == 1)
        return labelled.first();
    // Handles a label that was repeated only in part, by comparing just the piece in parentheses
    // with the first word of each email. "Ann (alee@…)" splits into "alee" and "…" and gives
    // "alee"; "(@alee)" starts with an empty piece, which is skipped, and gives "alee" too.
    const qsizetype open = trimmedText.indexOf(QLatin1Char('('));
    const qsizetype close = trimmedText.indexOf(QLatin1Char(')'));
    if (open >= 0 && close > open) {
        const QStringList pieces = trimmedText.mid(open + 1, close - open - 1).split(QLatin1Char('@'));
        QString piece;
        for (const QString& p : pieces) {
            if (!p.isEmpty()) {
                piece = p;
                break;
            }
        }
        const QString local = normalizeForMatching(piece);
        QList<User> matched;
        for (const User& user : users) {
            if (normalizeForMatching(firstWord(user.email)) == local)
                matched.append(user);
        }
        if (matched.size() == 1)
            return matched.first();
    }
    return std::nullopt;
}

// The address part is added only if a different member's name normalises to the same text: a lone
// "Ann" stays "Ann", while two of them each get a form like "Ann (alee@…)". matchMember compares
// replies with these same labels, so a change of format here has to keep working there.
QString AssistantToolContext::memberLabel(const User& user, const QList<User>& users) {
    const QString base = baseName(user);
    const QString normalised = normalizeForMatching(base);
    for (const User& other : users) {
        if (other.id != user.id && normalizeForMatching(baseName(other)) == normalised)
            return base + u" ("_s + firstWord(user.email) + u"@\u2026)"_s;
    }
    return base;
}

// Keeps the first entry for each id and the order of the rest, so ids a, b, a become a, b. Labels
// are replaced by ones that tell namesakes apart; a candidate that is not among the users keeps
// the label it came with.
QList<ResolvedField> AssistantToolContext::memberCandidates(const QList<ResolvedField>& candidates,
                                                            const QList<User>& users) {
    QList<ResolvedField> out;
    QStringList seen;
    for (const ResolvedField& candidate : candidates) {
        if (seen.contains(candidate.id))
            continue;
        seen.append(candidate.id);
        ResolvedField field = candidate;
        for (const User& user : users) {
            if (user.id == candidate.id) {
                field.label = memberLabel(user, users);
                break;
            }
        }
        out.append(field);
    }
    return out;
}

AssistantToolContext::Match<ResolvedField>
AssistantToolContext::resolveMember(const QString& name, const std::optional<QString>& question) const {
    // Tried first so that a reply which repeats a label from an earlier question settles on that
    // member instead of being treated as an ambiguous name again.
    if (const auto user = matchMember(name, meta.users))
        return Match<ResolvedField>::found(ResolvedField{user->id, baseName(*user)});
    const NameResolution resolution = DraftResolver::resolveAssignee(name, meta.users, meta.currentUserId);
    if (const auto* resolved = std::get_if<NameResolution::Resolved>(&resolution.value))
        return Match<ResolvedField>::found(resolved->field);
    if (std::holds_alternative<NameResolution::Unmatched>(resolution.value)) {
        return Match<ResolvedField>::clarify(ToolResult::clarification(
            question.value_or(u"No member here is called "_s + quoted(name) + u"."_s)));
    }
    // Resolved and Unmatched have been dealt with above, and std::get throws if the value is
    // anything but Ambiguous. A new alternative in NameResolution would need a branch before this
    // line.
    const QList<ResolvedField> candidates =
        memberCandidates(std::get<NameResolution::Ambiguous>(resolution.value).candidates, meta.users);
    // Removing duplicates can leave a single person, in which case there is nothing to ask and no
    // assumption to note.
    if (candidates.size() == 1)
        return Match<ResolvedField>::found(candidates.first());
    auto pick = [&](const ResolvedField& candidate) {
        turn->noteAssumption(candidate.label + u" for "_s + quoted(name) + u" ("_s +
                             QString::number(candidates.size()) + u" people match)"_s);
        return Match<ResolvedField>::found(candidate);
    };
    // The current user is preferred among the candidates when the person has already answered a
    // question or cannot be asked one. On an ordinary turn that may still ask, the question comes
    // first, even if the current user is one of those who match.
    if (meta.currentUserId && (turn->isClarifyReply() || !turn->canClarify())) {
        for (const ResolvedField& candidate : candidates) {
            if (candidate.id == *meta.currentUserId)
                return pick(candidate);
        }
    }
    if (!turn->canClarify() && !candidates.isEmpty())
        return pick(candidates.first());
    // The turn is given the name and the candidates along with the question, so the ambiguity is
    // held as data and not only as the text of the result.
    turn->setAmbiguity(name, candidates);
    return Match<ResolvedField>::clarify(ToolResult::whichQuestion(name, candidates));
}

namespace {

// Search failures are no answer: the reference simply is not found.
QCoro::Task<QList<SearchResult>> searchIssues(std::shared_ptr<AssistantAPI> api, QString key) {
    QList<SearchEntityType> types;
    types.append(SearchEntityType(SearchEntityType::issue));
    QList<SearchResult> results;
    try {
        // Asks for the first three results only, which also limits how many issues findIssue may
        // fetch for one reference.
        SearchResultsPage page = co_await api->search(key, types, 0, 3);
        results = page.results;
    } catch (const std::exception&) {
    }
    co_return results;
}

// Turns a failed fetch into nullopt so that findIssue can go on to the next search result. Both
// arguments are held by value, which keeps the service object and the id alive while the coroutine
// waits.
QCoro::Task<std::optional<IssueDetail>> fetchQuietly(std::shared_ptr<AssistantAPI> api, QString id) {
    std::optional<IssueDetail> detail;
    try {
        IssueDetail fetched = co_await api->fetchIssue(id);
        detail = std::move(fetched);
    } catch (const std::exception&) {
    }
    co_return detail;
}

} // namespace

QCoro::Task<std::optional<AssistantToolContext::IssueHit>>
AssistantToolContext::findIssue(QString reference) const {
    const QString key = IdentifierIndex::normalize(reference);
    // A known key is answered without calling the service, and for that reason without a detail.
    // Callers that need the issue itself have to fetch it.
    if (const auto known = identifiers->resolve(key)) {
        IssueHit hit{*known, std::nullopt};
        co_return hit;
    }
    const QList<SearchResult> results = co_await searchIssues(api, key);
    // A title that merely contains the key ("ORVN-42" for "ORVN-4", or a title quoting
    // another issue's key) is no answer: only the issue whose own key it is.
    for (const SearchResult& result : results) {
        // The title test is a cheap filter that saves a fetch; the fetched issue's own identifier
        // then decides. Both comparisons put the other side in upper case, so they can succeed
        // only if the normalised key has no lowercase letters.
        if (result.entityType.kind() != SearchEntityType::issue || !result.title.toUpper().contains(key))
            continue;
        const std::optional<IssueDetail> detail = co_await fetchQuietly(api, result.entityId);
        if (!detail || detail->issue.identifier.toUpper() != key)
            continue;
        // Remembered so that the next reference to this key skips the search. The detail already
        // fetched travels with the hit, which spares resolveIssue a second request.
        identifiers->registerHandle(key, detail->issue.id);
        IssueHit hit{detail->issue.id, detail};
        co_return hit;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AssistantToolContext::lookUpIssue(QString reference) const {
    const auto hit = co_await findIssue(reference);
    if (!hit)
        co_return std::nullopt;
    co_return hit->id;
}

// Two kinds of failure leave differently: a reference that is not found becomes a question, while
// a failed fetch of an already known issue throws to the caller.
QCoro::Task<AssistantToolContext::Match<IssueDetail>>
AssistantToolContext::resolveIssue(QString reference) const {
    const auto hit = co_await findIssue(reference);
    if (!hit) {
        Match<IssueDetail> question = Match<IssueDetail>::clarify(ToolResult::issueNotFound(reference));
        co_return question;
    }
    IssueDetail detail;
    if (hit->detail)
        detail = *hit->detail;
    else
        detail = co_await api->fetchIssue(hit->id);
    // Registered under the identifier the issue carries now, which may differ from the text it was
    // looked up by.
    identifiers->registerHandle(detail.issue.identifier, detail.issue.id);
    Match<IssueDetail> found = Match<IssueDetail>::found(std::move(detail));
    co_return found;
}

// Readings are tried from strict to loose: text that already parses as a calendar day is returned
// as given, then the natural-date reader, then "yesterday", counted back from the local date.
// Missing, blank and unreadable phrases all give nullopt, so a caller that must tell them apart
// has to look at the phrase itself.
std::optional<QString> AssistantToolContext::resolveDatePhrase(const std::optional<QString>& phrase) const {
    if (!phrase)
        return std::nullopt;
    const QString text = phrase->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (CalendarDay::fromString(text))
        return text;
    // The now hook, when set, replaces the system clock, so relative phrases are counted from a
    // moment the owner chooses.
    const QDateTime moment = now ? now() : QDateTime::currentDateTime();
    if (const auto day = NaturalDate::parse(text, moment, QTimeZone::systemTimeZone()))
        return day;
    // The spoken-date reader looks forward only; a tool may still be told of yesterday.
    if (normalizeForMatching(text) == u"yesterday"_s)
        return NaturalDate::dayString(moment.toLocalTime().date().addDays(-1));
    return std::nullopt;
}

std::optional<CalendarDay> AssistantToolContext::resolveDay(const std::optional<QString>& phrase) const {
    const auto text = resolveDatePhrase(phrase);
    if (!text)
        return std::nullopt;
    return CalendarDay::fromString(*text);
}

// Works on digits as text, never on a floating-point number, so no rounding occurs. The result has
// no leading zeros, no trailing fraction zeros and no thousands separators. Input that does not
// start with a digit once the currency marks are gone, such as "-5" or ".5k", gives nullopt.
std::optional<QString> AssistantToolContext::parseAmount(const QString& input) {
    QString text = input.toLower();
    text.remove(QLatin1Char(',')).remove(QLatin1Char('$')).remove(u"usd"_s);
    auto trimSpaces = [](QString& t) {
        while (!t.isEmpty() && (t.front() == QLatin1Char(' ') || t.front() == QLatin1Char('\t')))
            t.remove(0, 1);
        while (!t.isEmpty() && (t.back() == QLatin1Char(' ') || t.back() == QLatin1Char('\t')))
            t.chop(1);
    };
    // Has to come before the suffix test: "5k USD" becomes "5k " once the currency is removed, and
    // the trailing space would hide the k.
    trimSpaces(text);
    int shift = 0; // the multiplier as a power of ten, so the decimal text stays exact
    if (text.endsWith(QLatin1Char('k'))) {
        shift = 3;
        text.chop(1);
    } else if (text.endsWith(QLatin1Char('m'))) {
        shift = 6;
        text.chop(1);
    }
    trimSpaces(text);
    static const QRegularExpression number(u"^(\\d+)(?:\\.(\\d+))?"_s);
    const auto match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(1);
    QString fraction = match.captured(2);
    // Each step moves the decimal point one place to the right, taking a fraction digit or, when
    // none is left, a zero. For "1.25k" the whole part grows from 1 to 12, 125 and 1250; for
    // "0.5m" it becomes 0500000, and the leading zero is cut below.
    while (shift > 0) {
        whole += fraction.isEmpty() ? u"0"_s : fraction.left(1);
        fraction = fraction.mid(1);
        --shift;
    }
    // Stops at one digit so that zero stays "0" and does not become empty text.
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    // "1.50" becomes "1.5", and "3.00" loses its whole fraction, so the return below leaves out
    // the point as well.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

// The whole normalised text has to equal one of these words; a longer sentence that merely
// contains one does not count.
bool AssistantToolContext::isClearingWord(const QString& text) {
    static const QStringList words{u"nobody"_s, u"no one"_s, u"noone"_s, u"unassigned"_s, u"none"_s};
    return words.contains(normalizeForMatching(text));
}

// The id written out is the readable key, not the internal id, so the key is registered first; a
// later call that quotes it can then be resolved from the index without a search.
ToolJSON AssistantToolContext::issueSummary(const Issue& issue) const {
    identifiers->registerHandle(issue.identifier, issue.id);
    ToolJSON json;
    json.setString(u"id"_s, issue.identifier);
    json.setString(u"title"_s, issue.title, 60);
    json.setString(u"status"_s, meta.statusName(issue.statusId));
    if (issue.assigneeId) {
        const auto name = meta.userName(issue.assigneeId);
        // An assignee whose name is unknown is written as null, whereas an unassigned issue has no
        // such entry at all. The two cases stay distinguishable in the output.
        json.setValue(u"assignee"_s, name ? JSONValue(*name) : JSONValue());
    }
    if (issue.dueDate)
        json.setString(u"due"_s, issue.dueDate->isoString());
    return json;
}

// The JSON carries at most five issues, while the presentation, when enabled, gets a row for each
// one. With seven issues that means retrieved 7, shown 5, more set and seven rows. Only the five
// summarised issues have their keys registered here.
ToolResult AssistantToolContext::issueListing(const QList<Issue>& issues, const QString& listKey) const {
    const qsizetype total = issues.size();
    QList<ToolJSON> objects;
    for (qsizetype i = 0; i < total && i < 5; ++i)
        objects.append(issueSummary(issues[i]));
    ToolJSON json;
    json.setObjectList(listKey, objects);
    if (presentationEnabled) {
        json.setValue(u"retrieved"_s, static_cast<qint64>(total));
        json.setValue(u"shown"_s, static_cast<qint64>(objects.size()));
        // Set from 50 issues upwards, and the same test is handed to ToolPresentation below. The
        // two conditions must change together or the JSON and the rows would disagree.
        if (total > 49)
            json.setValue(u"limited"_s, true);
    }
    if (objects.size() < total)
        json.setValue(u"more"_s, true);
    ToolResult result{json.render(), {}, std::nullopt};
    if (presentationEnabled) {
        QList<ToolPresentation::Row> rows;
        for (const Issue& issue : issues) {
            rows.append({issue.id, issue.identifier + u" \u2014 "_s + issue.title,
                         meta.statusName(issue.statusId), u"/issues/"_s + issue.id});
        }
        result.presentation = ToolPresentation(rows, total > 49);
    }
    return result;
}

} // namespace orvane
