/*
 * Checks, describes and converts the draft that a model fills in. Two forms exist: IssueDraft,
 * described by a JSON Schema text, and IssueDraftGeneration, described by a schema tree and turned
 * into the first by initFromGenerated(). Decoding and converting apply no length limits here;
 * validate() does that as a separate step, counting grapheme clusters. The limits stand both as
 * constants and as literals in the schemas, so a change to one has to be made in the others too.
 */
#include "ai/drafting/IssueDraft.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBoundaryFinder>

namespace orvane {

using namespace Qt::StringLiterals;

qsizetype userPerceivedLength(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step moves to the end of one grapheme cluster, and -1 means the text is used up. An "e"
    // followed by a combining accent therefore counts as 1, though it is two code units.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// The parameters share their names with the members and have been moved from by the time m_what is
// built, hence this->. m_what is declared after both members, so they are already set when it
// reads them.
IssueDraft::ValidationError::ValidationError(QString field, QString reason)
    : field(std::move(field))
    , reason(std::move(reason))
    , m_what((this->field + u": "_s + this->reason).toUtf8()) {}

namespace {

QString longerThan(qsizetype limit) {
    return u"longer than %1 characters"_s.arg(limit);
}

void checkLength(const std::optional<QString>& value, const char* field, qsizetype limit) {
    // An absent value passes, and so does one exactly at its limit: a title of 200 characters is
    // accepted, one of 201 is refused.
    if (value && userPerceivedLength(*value) > limit)
        throw IssueDraft::ValidationError(QString::fromLatin1(field), longerThan(limit));
}

// One JSON string, escaped as the JSON writer escapes it.
QByteArray jsonString(const QString& text) {
    // The text goes through a one-element array because QJsonDocument holds an array or object at
    // its top level. Compact output is ["a"], and cutting one byte off each end leaves "a" with
    // its quotes and escapes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

// Rules run in a fixed order and the first broken one throws, so a draft with several faults
// reports just one. A title of blanks alone counts as missing.
IssueDraft IssueDraft::validate() const {
    if (title.trimmed().isEmpty())
        throw ValidationError(u"title"_s, u"missing"_s);
    // The untrimmed title counts: surrounding blanks are characters the model sent.
    checkLength(title, "title", titleLimit);
    checkLength(descriptionMd, "descriptionMd", descriptionLimit);
    checkLength(assigneeName, "assigneeName", assigneeLimit);
    checkLength(projectName, "projectName", projectLimit);
    checkLength(dueDatePhrase, "dueDatePhrase", dueDateLimit);
    checkLength(commentBody, "commentBody", commentLimit);
    if (labelNames) {
        if (labelNames->size() > labelCountLimit)
            throw ValidationError(u"labelNames"_s, u"more than %1 items"_s.arg(labelCountLimit));
        // One label over its limit fails the whole draft; the error names the field, not the
        // label.
        for (const QString& label : *labelNames)
            checkLength(label, "labelNames", labelLimit);
    }
    return *this;
}

// The pieces are adjacent raw literals joined without any space, so each has to bring its own
// commas and braces. The numbers repeat the limits that validate() applies, and only "title" is
// required, matching the optional members of IssueDraft.
QString IssueDraft::jsonSchema() {
    // A fixed text: its member order is what the model servers are given, not the sorted
    // order of the shared writer.
    static const QString schema = QStringLiteral(
        R"({"$schema":"https://json-schema.org/draft/2020-12/schema","type":"object","properties":{)"
        R"("title":{"type":"string","minLength":1,"maxLength":200},)"
        R"("descriptionMd":{"type":"string","maxLength":2000},)"
        R"("priority":{"type":"string","enum":["low","medium","high","urgent"]},)"
        R"("assigneeName":{"type":"string","maxLength":80},)"
        R"("projectName":{"type":"string","maxLength":120},)"
        R"("labelNames":{"maxItems":5,"type":"array","items":{"type":"string","maxLength":40}},)"
        R"("dueDatePhrase":{"type":"string","maxLength":60},)"
        R"("commentBody":{"type":"string","maxLength":2000}},)"
        R"("required":["title"],"additionalProperties":false})");
    return schema;
}

IssueDraft IssueDraft::initFromGenerated(const IssueDraftGeneration& generated) {
    IssueDraft draft;
    draft.title = generated.title;
    draft.descriptionMd = generated.descriptionMd;
    // The two enums meet through their raw text, so "high" in one becomes high in the other as
    // long as both spell it alike.
    draft.priority = fromRawValue<IssueDraftPriority>(rawValue(generated.priority));
    draft.assigneeName = generated.assigneeName;
    draft.projectName = generated.projectName;
    draft.labelNames = generated.labelNames;
    draft.dueDatePhrase = generated.dueDatePhrase;
    draft.commentBody = generated.commentBody;
    return draft;
}

// The guides state no character limits, so lengths are left to validate() after conversion. The 5
// for labels repeats labelCountLimit.
DynamicSchema IssueDraftGeneration::generationSchema() {
    return argument::record(
        "IssueDraftGeneration",
        {argument::text("title",
                        "A short imperative summary of the task itself; never the words \"create an issue\".",
                        true),
         argument::text("descriptionMd", "Only if the speaker described the task further.", false),
         argument::choice<IssueDraftPriorityOrNone>(
             "priority",
             "The priority word the speaker used (low, medium, high or urgent); \"none\" unless one was "
             "explicitly stated.",
             true),
         argument::text("assigneeName", "The person's name verbatim as spoken.", false),
         argument::text("projectName",
                        "The project name verbatim as spoken; only if the speaker named a project.", false),
         argument::textList("labelNames", "Label names verbatim as spoken.", 5),
         argument::text(
             "dueDatePhrase",
             "The spoken date words verbatim, for example \"September 21st\" or \"next Friday\". Never a "
             "computed date.",
             false),
         argument::text(
             "commentBody",
             "A comment the speaker asked to post, in their words; only if they asked for a comment.",
             false)});
}

// Written by hand because QJsonObject would sort the keys. The title comes first without a comma,
// so each later member can start with one: a draft with nothing but a title gives {"title":"Fix
// login","priority":"none"}.
QByteArray IssueDraftGeneration::generatedContent() const {
    QByteArray out = "{\"title\":" + jsonString(title);
    const auto text = [&out](const char* key, const std::optional<QString>& value) {
        if (value)
            out += ",\"" + QByteArray(key) + "\":" + jsonString(*value);
    };
    text("descriptionMd", descriptionMd);
    out += ",\"priority\":" + jsonString(rawValue(priority));
    text("assigneeName", assigneeName);
    text("projectName", projectName);
    // A list that is present but empty is written as [], which keeps it distinct from an absent
    // one.
    if (labelNames) {
        QJsonArray labels;
        for (const QString& label : *labelNames)
            labels.append(label);
        out += ",\"labelNames\":" + QJsonDocument(labels).toJson(QJsonDocument::Compact);
    }
    text("dueDatePhrase", dueDatePhrase);
    text("commentBody", commentBody);
    return out + '}';
}

IssueDraftGeneration IssueDraftGeneration::fromGeneratedContent(const QByteArray& json) {
    return decodeArguments<IssueDraftGeneration>(QString::fromUtf8(json));
}

} // namespace orvane
