/*
 * Holds the behaviour of the sign-up draft: the order and numbering of its steps, the rules of its
 * multiple choices, and its saved JSON form. The toggles change the draft's lists in place, and
 * `phrases` gives the fields out as they stand, finished or not. `answers` gives out a cleaned
 * copy, and only once validation finds no question that blocks. `encode` and `decode` mirror each
 * other key by key, through the small readers and writers in the unnamed namespace. Those readers
 * throw at the first value that does not fit, so a draft comes back whole or not at all.
 */
#include "onboarding/model/OnboardingDraft.h"

#include "api/core/OrvaneCoding.h"
#include "onboarding/model/OnboardingText.h"
#include "onboarding/model/OnboardingValidation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane {

namespace OnboardingQuestions {

// The array is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::array<OnboardingQuestion, 10>& all() {
    static const std::array<OnboardingQuestion, 10> questions{
        OnboardingQuestion::name,        OnboardingQuestion::role,     OnboardingQuestion::workspaceName,
        OnboardingQuestion::companySize, OnboardingQuestion::industry, OnboardingQuestion::clientType,
        OnboardingQuestion::useCase,     OnboardingQuestion::work,     OnboardingQuestion::people,
        OnboardingQuestion::tools};
    return questions;
}

// The bounds go with the ten questions of `all`: 0 and 9 are accepted, -1 and 10 give none. A
// question added to the enum has to widen this range too, or neither `next` nor a saved draft can
// reach it.
std::optional<OnboardingQuestion> fromRaw(int value) {
    if (value < 0 || value > 9)
        return std::nullopt;
    return static_cast<OnboardingQuestion>(value);
}

// Goes by raw value, not by place in `all`, so the two orders agree only while the enum's values
// follow that array. After the last question, 9 + 1 = 10 falls outside `fromRaw` and gives none.
std::optional<OnboardingQuestion> next(OnboardingQuestion question) {
    return fromRaw(raw(question) + 1);
}

} // namespace OnboardingQuestions

// Counts from 1: the question with raw value 0 is step 1 and the one with 9 is step 10, so the
// account step follows at 11. The code step and the finished state share 12, so the number alone
// does not tell them apart.
int OnboardingStep::number() const {
    switch (kind) {
    case Kind::question:
        return OnboardingQuestions::raw(question) + 1;
    case Kind::account:
        return 11;
    case Kind::otp:
    case Kind::done:
        return 12;
    }
    return 1;
}

// The question is mixed in for question steps only. For the other kinds a fixed 0 stands in, so
// two account steps hash alike whatever their `question` field holds.
size_t qHash(const OnboardingStep& step, size_t seed) {
    return qHashMulti(seed, static_cast<int>(step.kind),
                      step.kind == OnboardingStep::Kind::question ? OnboardingQuestions::raw(step.question)
                                                                  : 0);
}

OnboardingDraft OnboardingDraft::fresh(const QDateTime& now) {
    OnboardingDraft draft;
    draft.updatedAt = now;
    return draft;
}

// Looks at these four fields only: a draft with just a company size or some tools chosen still
// counts as blank. The texts are not trimmed, so a single space makes it not blank.
bool OnboardingDraft::isBlank() const {
    return name.isEmpty() && workspaceName.isEmpty() && email.isEmpty() && !role;
}

// Copies without trimming or dropping anything: `roleOther` goes along even when the role is not
// `other`, and unset choices stay unset.
SentencePhrases OnboardingDraft::phrases() const {
    SentencePhrases phrases;
    phrases.name = name;
    phrases.role = role;
    phrases.roleOther = roleOther;
    phrases.workspaceName = workspaceName;
    phrases.companySize = companySize;
    phrases.industryChoice = industryChoice;
    phrases.industryOther = industryOther;
    phrases.clientType = clientType;
    phrases.useCase = useCase;
    phrases.work = work;
    phrases.workOther = workOther;
    phrases.people = people;
    phrases.agents = agents;
    phrases.tools = tools;
    phrases.email = email;
    return phrases;
}

std::optional<SentenceAnswers> OnboardingDraft::answers() const {
    // The dereferences below rely on this check: each of `role`, `companySize`, `industryChoice`,
    // `clientType` and `useCase` must block while it is unset. Loosening the validation of one of
    // them means handling its empty case here.
    if (OnboardingValidation::firstBlockingQuestion(*this))
        return std::nullopt;
    SentenceAnswers answers;
    answers.name = trimmedText(name);
    answers.role = *role;
    // The draft keeps the typed text when the person moves on to another role, so it is passed on
    // only while `other` is the choice. Industry and work follow the same rule.
    answers.roleOther = *role == SignupRole::other ? trimmedOrNil(roleOther) : std::nullopt;
    answers.workspaceName = trimmedText(workspaceName);
    answers.companySize = *companySize;
    answers.industryChoice = *industryChoice;
    answers.industryOther =
        *industryChoice == SignupIndustry::other ? trimmedOrNil(industryOther) : std::nullopt;
    answers.clientType = *clientType;
    answers.useCase = *useCase;
    answers.work = work;
    answers.workOther = work.contains(SignupWork::other) ? trimmedOrNil(workOther) : std::nullopt;
    // "Just me" and "Nothing yet" stand alone on the wire, also from an older draft.
    answers.people = people.contains(SignupPeople::solo) ? QList<SignupPeople>{SignupPeople::solo} : people;
    // Asks the cleaned `answers.people`, not the draft's own list, so it must come after the line
    // above. With both `solo` and `agents` in the draft, people becomes `solo` alone and the
    // agents are left out.
    answers.agents = answers.people.contains(SignupPeople::agents) ? agents : QList<SignupAgent>{};
    answers.tools =
        tools.contains(SignupTool::nothingYet) ? QList<SignupTool>{SignupTool::nothingYet} : tools;
    return answers;
}

// Works on a copy, so the draft in use keeps its proof and sign-in continuations. Everything else
// stays in the copy, the email and the resume step included.
OnboardingDraft OnboardingDraft::withoutSecrets() const {
    OnboardingDraft copy = *this;
    copy.signupProof.reset();
    copy.apple.reset();
    copy.provider.reset();
    return copy;
}

// Keeps `solo` exclusive both ways: choosing it replaces the list, and choosing anything else
// removes it. From {solo}, toggling `agents` gives {agents}; toggling `solo` then gives {solo}
// again.
void OnboardingDraft::togglePeople(SignupPeople option) {
    if (people.contains(option)) {
        people.removeAll(option);
    } else if (option == SignupPeople::solo) {
        people = {SignupPeople::solo};
    } else {
        people.removeAll(SignupPeople::solo);
        people.append(option);
    }
    // Runs after every toggle, since `agents` can leave the list by being switched off or by
    // `solo` replacing it. The chosen agents are gone then, and choosing `agents` again starts
    // with none.
    if (!people.contains(SignupPeople::agents))
        agents.clear();
}

// The same exclusive rule as in `togglePeople`, with `nothingYet` as the option that stands alone.
void OnboardingDraft::toggleTool(SignupTool option) {
    if (tools.contains(option)) {
        tools.removeAll(option);
    } else if (option == SignupTool::nothingYet) {
        tools = {SignupTool::nothingYet};
    } else {
        tools.removeAll(SignupTool::nothingYet);
        tools.append(option);
    }
}

// Switching `other` off leaves `workOther` in place, so the text is there again if it is switched
// back on; `answers` leaves it out meanwhile.
void OnboardingDraft::toggleWork(SignupWork option) {
    if (work.contains(option))
        work.removeAll(option);
    else
        work.append(option);
}

void OnboardingDraft::toggleAgent(SignupAgent option) {
    if (agents.contains(option))
        agents.removeAll(option);
    else
        agents.append(option);
}

namespace {

template <SentenceOption E>
QJsonArray optionArray(const QList<E>& options) {
    QJsonArray array;
    for (E option : options)
        array.append(toWire(option));
    return array;
}

QString dateText(const QDateTime& date) {
    return OrvaneCoding::formatISO8601(date);
}

// Writes an object with exactly one key, the kind, which `readStep` insists on. The question with
// raw value 2 becomes {"question":{"_0":2}}, and the account step {"account":{}}.
QJsonObject stepObject(const OnboardingStep& step) {
    QJsonObject object;
    switch (step.kind) {
    case OnboardingStep::Kind::question:
        object.insert(QStringLiteral("question"),
                      QJsonObject{{QStringLiteral("_0"), OnboardingQuestions::raw(step.question)}});
        break;
    case OnboardingStep::Kind::account:
        object.insert(QStringLiteral("account"), QJsonObject{});
        break;
    case OnboardingStep::Kind::otp:
        object.insert(QStringLiteral("otp"), QJsonObject{});
        break;
    case OnboardingStep::Kind::done:
        object.insert(QStringLiteral("done"), QJsonObject{});
        break;
    }
    return object;
}

// Reading fails as a whole through this exception; decode() turns it into none.
struct Unreadable {};

// A missing key reads as undefined and is refused like any other non-string; an empty string is
// accepted.
QString requiredString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw Unreadable{};
    return value.toString();
}

// Only a missing key or a null counts as none. A value of another type, such as a number, makes
// the draft unreadable instead of being passed over.
std::optional<QString> optionalString(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw Unreadable{};
    return value.toString();
}

QDateTime requiredDate(const QJsonObject& object, const QString& key) {
    const std::optional<QDateTime> date = OrvaneCoding::parseISO8601(requiredString(object, key));
    if (!date)
        throw Unreadable{};
    return *date;
}

// A word the enum does not know fails the whole draft, so renaming or removing a wire word makes
// saved drafts that hold it unreadable.
template <SentenceOption E>
E option(const QString& text) {
    const std::optional<E> value = sentenceOptionFromWire<E>(text);
    if (!value)
        throw Unreadable{};
    return *value;
}

template <SentenceOption E>
std::optional<E> optionalOption(const QJsonObject& object, const QString& key) {
    const std::optional<QString> text = optionalString(object, key);
    if (!text)
        return std::nullopt;
    return option<E>(*text);
}

// The array must be there, though it may be empty. Order and duplicates are kept as saved; the
// toggles use `removeAll`, so switching an option off clears every copy of it.
template <SentenceOption E>
QList<E> optionList(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        throw Unreadable{};
    QList<E> options;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            throw Unreadable{};
        options.append(option<E>(element.toString()));
    }
    return options;
}

OnboardingStep readStep(const QJsonValue& value) {
    if (!value.isObject())
        throw Unreadable{};
    const QJsonObject object = value.toObject();
    // Exactly one key also makes the `begin()` below valid, since an empty object has no first
    // entry.
    if (object.size() != 1)
        throw Unreadable{};
    const QString key = object.begin().key();
    const QJsonValue inner = object.begin().value();
    if (!inner.isObject())
        throw Unreadable{};
    if (key == QLatin1String("question")) {
        const QJsonValue raw = inner.toObject().value(QStringLiteral("_0"));
        const double number = raw.toDouble(-1);
        if (!raw.isDouble() || number != static_cast<int>(number))
            throw Unreadable{};
        // A number beyond the questions, such as 10, gives none here and makes the draft
        // unreadable.
        const std::optional<OnboardingQuestion> question =
            OnboardingQuestions::fromRaw(static_cast<int>(number));
        if (!question)
            throw Unreadable{};
        return OnboardingStep::ask(*question);
    }
    if (key == QLatin1String("account"))
        return OnboardingStep::account();
    if (key == QLatin1String("otp"))
        return OnboardingStep::otp();
    if (key == QLatin1String("done"))
        return OnboardingStep::done();
    throw Unreadable{};
}

} // namespace

// Unset choices are left out rather than written as null, while texts and lists are written even
// when empty, because `decode` requires those keys. The proof and the continuations are written
// whenever they are set, so a caller that wants them left out encodes the result of
// `withoutSecrets`.
QByteArray OnboardingDraft::encode() const {
    QJsonObject object;
    object.insert(QStringLiteral("name"), name);
    if (role)
        object.insert(QStringLiteral("role"), toWire(*role));
    object.insert(QStringLiteral("roleOther"), roleOther);
    object.insert(QStringLiteral("workspaceName"), workspaceName);
    if (companySize)
        object.insert(QStringLiteral("companySize"), toWire(*companySize));
    if (industryChoice)
        object.insert(QStringLiteral("industryChoice"), toWire(*industryChoice));
    object.insert(QStringLiteral("industryOther"), industryOther);
    if (clientType)
        object.insert(QStringLiteral("clientType"), toWire(*clientType));
    if (useCase)
        object.insert(QStringLiteral("useCase"), toWire(*useCase));
    object.insert(QStringLiteral("work"), optionArray(work));
    object.insert(QStringLiteral("workOther"), workOther);
    object.insert(QStringLiteral("people"), optionArray(people));
    object.insert(QStringLiteral("agents"), optionArray(agents));
    object.insert(QStringLiteral("tools"), optionArray(tools));
    object.insert(QStringLiteral("email"), email);
    object.insert(QStringLiteral("setupTipsOptIn"), setupTipsOptIn);
    if (signupProof)
        object.insert(QStringLiteral("signupProof"), *signupProof);
    if (apple) {
        QJsonObject value{{QStringLiteral("token"), apple->token},
                          {QStringLiteral("expiresAt"), dateText(apple->expiresAt)},
                          {QStringLiteral("userID"), apple->userID}};
        if (apple->email)
            value.insert(QStringLiteral("email"), *apple->email);
        object.insert(QStringLiteral("apple"), value);
    }
    if (provider) {
        object.insert(QStringLiteral("provider"),
                      QJsonObject{{QStringLiteral("provider"), toWire(provider->provider)},
                                  {QStringLiteral("token"), provider->token},
                                  {QStringLiteral("expiresAt"), dateText(provider->expiresAt)}});
    }
    object.insert(QStringLiteral("resumeStep"), stepObject(resumeStep));
    object.insert(QStringLiteral("updatedAt"), dateText(updatedAt));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Bytes that are not JSON give a null document, which the object check turns into none along with
// a top-level array. A field added here through a required reader makes drafts saved without it
// unreadable; an optional reader accepts them.
std::optional<OnboardingDraft> OnboardingDraft::decode(const QByteArray& bytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    try {
        OnboardingDraft draft;
        draft.name = requiredString(object, QStringLiteral("name"));
        draft.role = optionalOption<SignupRole>(object, QStringLiteral("role"));
        draft.roleOther = requiredString(object, QStringLiteral("roleOther"));
        draft.workspaceName = requiredString(object, QStringLiteral("workspaceName"));
        draft.companySize = optionalOption<SignupCompanySize>(object, QStringLiteral("companySize"));
        draft.industryChoice = optionalOption<SignupIndustry>(object, QStringLiteral("industryChoice"));
        draft.industryOther = requiredString(object, QStringLiteral("industryOther"));
        draft.clientType = optionalOption<SignupClientType>(object, QStringLiteral("clientType"));
        draft.useCase = optionalOption<SignupGoal>(object, QStringLiteral("useCase"));
        draft.work = optionList<SignupWork>(object, QStringLiteral("work"));
        draft.workOther = requiredString(object, QStringLiteral("workOther"));
        draft.people = optionList<SignupPeople>(object, QStringLiteral("people"));
        draft.agents = optionList<SignupAgent>(object, QStringLiteral("agents"));
        draft.tools = optionList<SignupTool>(object, QStringLiteral("tools"));
        draft.email = requiredString(object, QStringLiteral("email"));
        const QJsonValue tips = object.value(QStringLiteral("setupTipsOptIn"));
        if (!tips.isBool())
            throw Unreadable{};
        draft.setupTipsOptIn = tips.toBool();
        draft.signupProof = optionalString(object, QStringLiteral("signupProof"));
        // Missing or null means no continuation, but one that is there must be complete: of its
        // four values only the email may be absent.
        if (const QJsonValue value = object.value(QStringLiteral("apple"));
            !value.isUndefined() && !value.isNull()) {
            if (!value.isObject())
                throw Unreadable{};
            const QJsonObject apple = value.toObject();
            draft.apple = AppleContinuation{requiredString(apple, QStringLiteral("token")),
                                            requiredDate(apple, QStringLiteral("expiresAt")),
                                            optionalString(apple, QStringLiteral("email")),
                                            requiredString(apple, QStringLiteral("userID"))};
        }
        if (const QJsonValue value = object.value(QStringLiteral("provider"));
            !value.isUndefined() && !value.isNull()) {
            if (!value.isObject())
                throw Unreadable{};
            const QJsonObject provider = value.toObject();
            const std::optional<WebSignInProvider> which =
                webSignInProviderFromWire(requiredString(provider, QStringLiteral("provider")));
            if (!which)
                throw Unreadable{};
            draft.provider = ProviderContinuation{*which, requiredString(provider, QStringLiteral("token")),
                                                  requiredDate(provider, QStringLiteral("expiresAt"))};
        }
        draft.resumeStep = readStep(object.value(QStringLiteral("resumeStep")));
        draft.updatedAt = requiredDate(object, QStringLiteral("updatedAt"));
        return draft;
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

} // namespace orvane
