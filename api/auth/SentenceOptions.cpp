/*
 * Holds the wire value, list label and sentence words for each sign-up option, and converts the
 * complete set of answers to and from JSON. The header's templates index these tables by enum
 * value, and look a wire string up by scanning the same rows, so row order is part of the
 * contract. The answers codec relies on them in both directions: decoding turns strings into enum
 * cases, and encoding writes the row's wire value back. The tables are constant data, and the tool
 * groups are built once on first use.
 */
#include "api/auth/SentenceOptions.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Each row must sit at its enum case's position: SignupRole::siteLead has value 7, so it reads the
// eighth row, "site-lead". Swapping two rows compiles but changes the meaning of both options. The
// row count must also match the header's; with one row too few, the array would still compile,
// ending in an entry with an empty wire value and null texts. The same holds for the tables below.
const std::array<SentenceOptionRow, 11> SentenceOptionTable<SignupRole>::rows{{
    {"founder"_L1, u"Founder or owner", u"leadership"},
    {"engineering"_L1, u"Engineering", u"engineering"},
    {"product"_L1, u"Product", u"product"},
    {"design"_L1, u"Design", u"design"},
    {"operations"_L1, u"Operations", u"operations"},
    {"sales"_L1, u"Sales", u"sales"},
    {"customer-success"_L1, u"Customer success", u"customer success"},
    {"site-lead"_L1, u"Project or site lead", u"project and site management"},
    {"office"_L1, u"Office and admin", u"the office"},
    {"bookkeeping"_L1, u"Bookkeeping", u"bookkeeping"},
    {"other"_L1, u"Other", nullptr},
}};

// Labels and phrases use an en dash and a thousands comma; wire values do not.
const std::array<SentenceOptionRow, 6> SentenceOptionTable<SignupCompanySize>::rows{{
    {"1-15"_L1, u"1\u201315", u"1\u201315"},
    {"16-50"_L1, u"16\u201350", u"16\u201350"},
    {"51-200"_L1, u"51\u2013200", u"51\u2013200"},
    {"201-500"_L1, u"201\u2013500", u"201\u2013500"},
    {"501-1000"_L1, u"501\u20131,000", u"501\u20131,000"},
    {"1001+"_L1, u"1,001+", u"1,001+"},
}};

// The phrases are written for the middle of a sentence, hence the lower case. The null phrase of
// "other" makes sentencePhrase return nullopt, so a caller must be ready to use typed words
// instead.
const std::array<SentenceOptionRow, 12> SentenceOptionTable<SignupIndustry>::rows{{
    {"software"_L1, u"Software", u"software"},
    {"consulting"_L1, u"Consulting", u"consulting"},
    {"agency"_L1, u"Agency", u"agency"},
    {"construction"_L1, u"Construction", u"construction"},
    {"professional-services"_L1, u"Professional services", u"professional services"},
    {"manufacturing"_L1, u"Manufacturing", u"manufacturing"},
    {"healthcare"_L1, u"Healthcare", u"healthcare"},
    {"nonprofit"_L1, u"Nonprofit", u"nonprofit"},
    {"trades"_L1, u"Trades & home services", u"trades & home services"},
    {"photography"_L1, u"Photography & creative", u"photography & creative"},
    {"retail"_L1, u"Retail", u"retail"},
    {"other"_L1, u"Other", nullptr},
}};

// "Both" makes sense only beside the other two labels, so its phrase spells out the two groups.
const std::array<SentenceOptionRow, 3> SentenceOptionTable<SignupClientType>::rows{{
    {"people"_L1, u"People and households", u"people and households"},
    {"businesses"_L1, u"Businesses", u"businesses"},
    {"both"_L1, u"Both", u"people and businesses"},
}};

// Labels are commands while phrases use the "-ing" form, so one cannot stand in for the other.
const std::array<SentenceOptionRow, 4> SentenceOptionTable<SignupGoal>::rows{{
    {"leads"_L1, u"Capture leads and follow up", u"capturing leads and following up"},
    {"jobs"_L1, u"Keep jobs and crew current", u"keeping jobs and crew current"},
    {"billing"_L1, u"Bill clients and get paid", u"billing clients and getting paid"},
    {"exploring"_L1, u"Just exploring", u"exploring"},
}};

// The article in "a sales pipeline" belongs to the phrase; code joining phrases should not add its
// own.
const std::array<SentenceOptionRow, 6> SentenceOptionTable<SignupWork>::rows{{
    {"projects"_L1, u"Projects & issues", u"projects & issues"},
    {"pipeline"_L1, u"Sales pipeline", u"a sales pipeline"},
    {"service"_L1, u"Customer service", u"customer service"},
    {"invoicing"_L1, u"Invoicing", u"invoicing"},
    {"notes"_L1, u"Decisions & notes", u"decisions & notes"},
    {"other"_L1, u"Something else", nullptr},
}};

const std::array<SentenceOptionRow, 4> SentenceOptionTable<SignupPeople>::rows{{
    {"solo"_L1, u"Just me", u"just me for now"},
    {"team"_L1, u"My team", u"my team"},
    {"clients"_L1, u"Clients", u"clients"},
    {"agents"_L1, u"AI agents", u"AI agents"},
}};

// Unlike role, industry and work, "other" has a phrase here, and SentenceAnswers has no text field
// for a typed agent name.
const std::array<SentenceOptionRow, 5> SentenceOptionTable<SignupAgent>::rows{{
    {"chatgpt"_L1, u"ChatGPT", u"ChatGPT"},
    {"claude"_L1, u"Claude", u"Claude"},
    {"gemini"_L1, u"Gemini", u"Gemini"},
    {"grok"_L1, u"Grok", u"Grok"},
    {"other"_L1, u"Something else", u"other agents"},
}};

// The last case is named nothingYet in code but travels as "none", so the wire value cannot be
// derived from the case name. Proper names keep their capitals in the phrases; only the generic
// entries are lower case.
const std::array<SentenceOptionRow, 13> SentenceOptionTable<SignupTool>::rows{{
    {"salesforce"_L1, u"Salesforce", u"Salesforce"},
    {"hubspot"_L1, u"HubSpot", u"HubSpot"},
    {"pipedrive"_L1, u"Pipedrive", u"Pipedrive"},
    {"zoho"_L1, u"Zoho CRM", u"Zoho CRM"},
    {"dynamics"_L1, u"Dynamics 365", u"Dynamics 365"},
    {"linear"_L1, u"Linear", u"Linear"},
    {"jira"_L1, u"Jira", u"Jira"},
    {"asana"_L1, u"Asana", u"Asana"},
    {"monday"_L1, u"monday.com", u"monday.com"},
    {"notion"_L1, u"Notion", u"Notion"},
    {"spreadsheets"_L1, u"Spreadsheets", u"spreadsheets"},
    {"email"_L1, u"Email", u"email"},
    {"none"_L1, u"Nothing yet", u"scratch"},
}};

// Splits the 13 tools into groups of 5, 5 and 3. Nothing checks this list against the enum, so a
// new tool needs a place here as well as a case and a row; otherwise it would be missing from the
// groups.
const QList<SignupToolGroup>& signupToolGroups() {
    static const QList<SignupToolGroup> groups{
        {QStringLiteral("CRM"),
         {SignupTool::salesforce, SignupTool::hubspot, SignupTool::pipedrive, SignupTool::zoho,
          SignupTool::dynamics}},
        {QStringLiteral("Projects & docs"),
         {SignupTool::linear, SignupTool::jira, SignupTool::asana, SignupTool::monday, SignupTool::notion}},
        {QStringLiteral("Other"), {SignupTool::spreadsheets, SignupTool::email, SignupTool::nothingYet}},
    };
    // The list is a function-local static, so the reference stays valid after the call and
    // initialization is thread-safe.
    return groups;
}

namespace {

// The answer lists are read whole: one unknown value fails the answers.
template <class T>
QList<T> requiredList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    // The member is looked up with the parent's path, while its elements are decoded under the
    // path extended by key, so an error names the list it came from.
    return coding::decodeWholeList<T>(requireMember(object, key, path, "Array"), path.key(key));
}

// Treats an absent key and a null alike as no text. Any other value goes to the string decoder, so
// a wrong type is not silently dropped.
std::optional<QString> optionalText(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const auto found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return decodeValue<QString>(*found, path.key(key));
}

} // namespace

// Reads members one at a time, and the first failure throws, so no partial answers escape. The
// typed texts are read independently of the choices: a role of "other" without roleOther decodes,
// and so does a roleOther beside "sales".
SentenceAnswers JsonCodec<SentenceAnswers>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    SentenceAnswers answers;
    answers.name = decodeRequired<QString>(object, "name"_L1, path);
    answers.role = decodeRequired<SignupRole>(object, "role"_L1, path);
    answers.roleOther = optionalText(object, "roleOther"_L1, path);
    answers.workspaceName = decodeRequired<QString>(object, "workspaceName"_L1, path);
    answers.companySize = decodeRequired<SignupCompanySize>(object, "companySize"_L1, path);
    answers.industryChoice = decodeRequired<SignupIndustry>(object, "industryChoice"_L1, path);
    answers.industryOther = optionalText(object, "industryOther"_L1, path);
    answers.clientType = decodeRequired<SignupClientType>(object, "clientType"_L1, path);
    answers.useCase = decodeRequired<SignupGoal>(object, "useCase"_L1, path);
    answers.work = requiredList<SignupWork>(object, "work"_L1, path);
    answers.workOther = optionalText(object, "workOther"_L1, path);
    answers.people = requiredList<SignupPeople>(object, "people"_L1, path);
    answers.agents = requiredList<SignupAgent>(object, "agents"_L1, path);
    answers.tools = requiredList<SignupTool>(object, "tools"_L1, path);
    return answers;
}

// Mirrors decode key by key, so a renamed key must change in both. Choices go out as wire values,
// never labels: over1000 is written as "1001+", not "1,001+".
QJsonValue JsonCodec<SentenceAnswers>::encode(const SentenceAnswers& value) {
    QJsonObject object;
    object.insert("name"_L1, value.name);
    object.insert("role"_L1, toWire(value.role));
    // Unset texts are omitted instead of written as null; decode reads either form as unset.
    if (value.roleOther)
        object.insert("roleOther"_L1, *value.roleOther);
    object.insert("workspaceName"_L1, value.workspaceName);
    object.insert("companySize"_L1, toWire(value.companySize));
    object.insert("industryChoice"_L1, toWire(value.industryChoice));
    if (value.industryOther)
        object.insert("industryOther"_L1, *value.industryOther);
    object.insert("clientType"_L1, toWire(value.clientType));
    object.insert("useCase"_L1, toWire(value.useCase));
    object.insert("work"_L1, encodeValue(value.work));
    if (value.workOther)
        object.insert("workOther"_L1, *value.workOther);
    object.insert("people"_L1, encodeValue(value.people));
    object.insert("agents"_L1, encodeValue(value.agents));
    object.insert("tools"_L1, encodeValue(value.tools));
    return object;
}

} // namespace orvane
