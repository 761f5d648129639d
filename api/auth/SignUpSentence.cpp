/*
 * Turns sign-up answers into one readable sentence, broken into runs of fixed text and blanks.
 * runs walks the blanks in order, puts the fixed text of the same index before each, and asks
 * phrase for the words. phrase returns none for a blank without usable words, and both runs and
 * firstOpenBlank rest on that: one shows an empty blank, the other picks it as the next one to
 * fill. The enum, the list of blanks and the connectives have to agree in order, since one number
 * indexes them all.
 */
#include "api/auth/SignUpSentence.h"

namespace orvane {

namespace {

// A typed text without surrounding white space; blank counts as none.
std::optional<QString> cleaned(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    // Only the ends are trimmed: "  Ann Lee " becomes "Ann Lee".
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Serves the single choices that have no typed alternative: an unset choice is none, a set one
// gives whatever sentencePhrase yields for it.
template <class E>
std::optional<QString> choicePhrase(const std::optional<E>& choice) {
    if (!choice)
        return std::nullopt;
    return sentencePhrase(*choice);
}

// An "other" choice takes the typed words; the others their own phrase.
template <class E>
std::optional<QString> choiceOrTyped(const std::optional<E>& choice, const std::optional<QString>& typed) {
    if (!choice)
        return std::nullopt;
    // With blank typed words the result is none, so choosing "other" alone leaves the blank open.
    if (*choice == E::other)
        return cleaned(typed);
    return sentencePhrase(*choice);
}

// Turns an empty list into none, since the empty text that sentenceList gives for it would count
// as words and mark the blank as filled.
std::optional<QString> joined(const QList<QString>& items) {
    if (items.isEmpty())
        return std::nullopt;
    return sentenceList(items);
}

} // namespace

// The position in this array equals order(blank). runs stops at the first blank past its end and
// firstOpenBlank at the e-mail, so both need this order. Adding a blank means changing the enum,
// this array and its size, the connectives and the switches over the blanks.
const std::array<SentenceBlank, 11>& allSentenceBlanks() {
    static constexpr std::array<SentenceBlank, 11> all{
        SentenceBlank::name,        SentenceBlank::role,     SentenceBlank::workspaceName,
        SentenceBlank::companySize, SentenceBlank::industry, SentenceBlank::clientType,
        SentenceBlank::useCase,     SentenceBlank::work,     SentenceBlank::people,
        SentenceBlank::tools,       SentenceBlank::email};
    return all;
}

QString toWire(SentenceBlank blank) {
    switch (blank) {
    case SentenceBlank::name:
        return QStringLiteral("name");
    case SentenceBlank::role:
        return QStringLiteral("role");
    case SentenceBlank::workspaceName:
        return QStringLiteral("workspaceName");
    case SentenceBlank::companySize:
        return QStringLiteral("companySize");
    case SentenceBlank::industry:
        return QStringLiteral("industry");
    case SentenceBlank::clientType:
        return QStringLiteral("clientType");
    case SentenceBlank::useCase:
        return QStringLiteral("useCase");
    case SentenceBlank::work:
        return QStringLiteral("work");
    case SentenceBlank::people:
        return QStringLiteral("people");
    case SentenceBlank::tools:
        return QStringLiteral("tools");
    case SentenceBlank::email:
        return QStringLiteral("email");
    }
    return {};
}

// Compares with the wire text of each blank, so the match is exact: "email" is found, "Email"
// gives none.
std::optional<SentenceBlank> sentenceBlankFromWire(const QString& text) {
    for (SentenceBlank blank : allSentenceBlanks()) {
        if (toWire(blank) == text)
            return blank;
    }
    return std::nullopt;
}

QString placeholder(SentenceBlank blank) {
    switch (blank) {
    case SentenceBlank::workspaceName:
        return QStringLiteral("company");
    case SentenceBlank::companySize:
        return QStringLiteral("size");
    case SentenceBlank::clientType:
        return QStringLiteral("clients");
    case SentenceBlank::useCase:
        return QStringLiteral("first goal");
    case SentenceBlank::work:
        return QStringLiteral("the work");
    // Name, role, industry, people, tools and email show their wire text, so changing that text in
    // toWire also changes what an empty blank shows.
    default:
        return toWire(blank);
    }
}

QString sentenceList(const QList<QString>& texts) {
    if (texts.isEmpty())
        return QString();
    if (texts.size() == 1)
        return texts.first();
    // With three texts, the first two are joined to "x, y" and the last follows after " and ";
    // with two, the join has a single item and adds no comma.
    return texts.first(texts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + texts.last();
}

// Copies the answers as they are; trimming and the rules for exclusive choices wait until phrase
// reads them. The e-mail comes as an argument of its own and is moved in.
SentencePhrases SentencePhrases::fromAnswers(const SentenceAnswers& answers, std::optional<QString> email) {
    SentencePhrases phrases;
    phrases.name = answers.name;
    phrases.role = answers.role;
    phrases.roleOther = answers.roleOther;
    phrases.workspaceName = answers.workspaceName;
    phrases.companySize = answers.companySize;
    phrases.industryChoice = answers.industryChoice;
    phrases.industryOther = answers.industryOther;
    phrases.clientType = answers.clientType;
    phrases.useCase = answers.useCase;
    phrases.work = answers.work;
    phrases.workOther = answers.workOther;
    phrases.people = answers.people;
    phrases.agents = answers.agents;
    phrases.tools = answers.tools;
    phrases.email = std::move(email);
    return phrases;
}

// Works the words out anew on each call, so a changed answer needs no refresh. The list cases
// dereference sentencePhrase without a test, so each work, people, agent and tool choice needs a
// phrase there, except SignupWork::other, which is handled before.
std::optional<QString> SentencePhrases::phrase(SentenceBlank blank) const {
    switch (blank) {
    case SentenceBlank::name:
        return cleaned(name);
    case SentenceBlank::workspaceName:
        return cleaned(workspaceName);
    case SentenceBlank::email:
        return cleaned(email);
    case SentenceBlank::role:
        return choiceOrTyped(role, roleOther);
    case SentenceBlank::companySize:
        return choicePhrase(companySize);
    case SentenceBlank::industry:
        return choiceOrTyped(industryChoice, industryOther);
    case SentenceBlank::clientType:
        return choicePhrase(clientType);
    case SentenceBlank::useCase:
        return choicePhrase(useCase);
    case SentenceBlank::work: {
        QList<QString> items;
        for (SignupWork chosen : work) {
            // An "other" without typed words still gets a text here, unlike in choiceOrTyped, so
            // the blank counts as filled: one chosen work plus a blank "other" reads "x and
            // something else".
            if (chosen == SignupWork::other)
                items.append(cleaned(workOther).value_or(QStringLiteral("something else")));
            else
                items.append(*sentencePhrase(chosen));
        }
        return joined(items);
    }
    case SentenceBlank::people: {
        // "Just me" stands alone, whatever else was ticked.
        const QList<SignupPeople> chosen =
            people.contains(SignupPeople::solo) ? QList{SignupPeople::solo} : people;
        QList<QString> items;
        for (SignupPeople person : chosen) {
            // Agents are the one choice that can expand: two named agents give two items, so one
            // other person and two agents read as "x, y and z". Agents that are named while people
            // lacks this choice are ignored.
            if (person != SignupPeople::agents) {
                items.append(*sentencePhrase(person));
            } else if (agents.isEmpty()) {
                // With no agent named, the general phrase stands in, so the choice still shows in
                // the sentence.
                items.append(*sentencePhrase(SignupPeople::agents));
            } else {
                for (SignupAgent agent : agents)
                    items.append(*sentencePhrase(agent));
            }
        }
        return joined(items);
    }
    case SentenceBlank::tools: {
        // "Nothing yet" drops the other tools, as "just me" drops the other people.
        const QList<SignupTool> chosen =
            tools.contains(SignupTool::nothingYet) ? QList{SignupTool::nothingYet} : tools;
        QList<QString> items;
        for (SignupTool tool : chosen)
            items.append(*sentencePhrase(tool));
        return joined(items);
    }
    }
    return std::nullopt;
}

QList<SentenceRun> SentencePhrases::runs(SentenceBlank through) const {
    QList<SentenceRun> result;
    const auto& connectives = SentenceCopy::connectives();
    for (SentenceBlank blank : allSentenceBlanks()) {
        if (order(blank) > order(through))
            break;
        result.append(SentenceRun::fixed(connectives[static_cast<size_t>(order(blank))]));
        if (auto words = phrase(blank))
            result.append(SentenceRun::filled(blank, std::move(*words)));
        else
            result.append(SentenceRun::empty(blank));
    }
    if (through == SentenceBlank::email)
        result.append(SentenceRun::fixed(SentenceCopy::ending()));
    return result;
}

// Asks phrase rather than the raw members, so a role of "other" without typed words is still open.
// The e-mail is returned without being looked at: the result does not tell whether an address was
// given.
SentenceBlank SentencePhrases::firstOpenBlank() const {
    for (SentenceBlank blank : allSentenceBlanks()) {
        if (blank == SentenceBlank::email)
            break;
        if (!phrase(blank))
            return blank;
    }
    return SentenceBlank::email;
}

namespace SentenceCopy {

// Spaces and punctuation belong to these texts, so the words of a blank go in bare: " person "
// follows the company size and " team working for " the industry. Leaving a text out still
// compiles, because the array then fills its end with an empty one, but every later text would
// stand before the wrong blank.
const std::array<QString, 11>& connectives() {
    static const std::array<QString, 11> texts{QStringLiteral("Hi, I'm "),
                                               QStringLiteral(". I work in "),
                                               QStringLiteral(" at "),
                                               QStringLiteral(", a "),
                                               QStringLiteral(" person "),
                                               QStringLiteral(" team working for "),
                                               QStringLiteral(". We'll start by "),
                                               QStringLiteral(", then run "),
                                               QStringLiteral(" in Orvane with "),
                                               QStringLiteral(", starting from "),
                                               QStringLiteral(". Save it all to ")};
    return texts;
}

QString ending() {
    return QStringLiteral(".");
}

QString question(SentenceBlank blank) {
    switch (blank) {
    case SentenceBlank::name:
        return QStringLiteral("What's your name?");
    case SentenceBlank::role:
        return QStringLiteral("What do you do?");
    case SentenceBlank::workspaceName:
        return QStringLiteral("What's the workspace called?");
    case SentenceBlank::companySize:
        return QStringLiteral("How many people work there?");
    case SentenceBlank::industry:
        return QStringLiteral("What kind of work is it?");
    case SentenceBlank::clientType:
        return QStringLiteral("Who are your clients?");
    case SentenceBlank::useCase:
        return QStringLiteral("What do you want to get done first?");
    case SentenceBlank::work:
        return QStringLiteral("What will you run in Orvane?");
    case SentenceBlank::people:
        return QStringLiteral("Who works in Orvane with you?");
    case SentenceBlank::tools:
        return QStringLiteral("Where does the work live today?");
    // Not a question but a lead-in, with the same words as the last connective.
    case SentenceBlank::email:
        return QStringLiteral("Save it all to");
    }
    return {};
}

QString hint(SentenceBlank blank, const std::optional<QString>& workspaceKey) {
    switch (blank) {
    case SentenceBlank::name:
        return QStringLiteral("Required. Teammates and agents see it on everything you touch.");
    case SentenceBlank::role:
    case SentenceBlank::companySize:
    case SentenceBlank::industry:
        return QStringLiteral("Pick one.");
    case SentenceBlank::workspaceName:
        // With the key "ABC" the hint says "Issues will be numbered ABC-1, ABC-2…". Only the
        // presence of a key is tested, so pass none rather than empty text while there is no key.
        if (workspaceKey)
            return QStringLiteral("Usually your company. Issues will be numbered ") + *workspaceKey +
                   QStringLiteral("-1, ") + *workspaceKey + QStringLiteral("-2\u2026");
        return QStringLiteral("Usually your company. It sets how your issues are numbered.");
    case SentenceBlank::clientType:
        return QStringLiteral(
            "Pick one. It sets up your client list, and you can change it later in Settings.");
    case SentenceBlank::useCase:
        return QStringLiteral("Pick one. It sets up your first steps.");
    case SentenceBlank::work:
    case SentenceBlank::people:
    case SentenceBlank::tools:
        return QStringLiteral("Pick all that apply.");
    case SentenceBlank::email:
        return QStringLiteral("Use your work email.");
    }
    return {};
}

QString intro() {
    return QStringLiteral("One sentence at a time. Tap an answer to change it.");
}
QString pickOne() {
    return QStringLiteral("Pick one to continue.");
}
QString pickAtLeastOne() {
    return QStringLiteral("Pick at least one to continue.");
}
QString agentsQuestion() {
    return QStringLiteral("Which agents?");
}
QString rolePlaceholder() {
    return QStringLiteral("Your role");
}
QString industryPlaceholder() {
    return QStringLiteral("Your industry");
}
QString workOtherPlaceholder() {
    return QStringLiteral("What else?");
}
QString setupTipsLabel() {
    return QStringLiteral("Email me up to three tips to get started with Orvane. Unsubscribe anytime.");
}

} // namespace SentenceCopy

} // namespace orvane
