#pragma once

// The record a language model fills from one spoken or typed request to create an issue: the
// fields as the speaker said them, names not yet matched and dates not yet computed.

#include "ai/tools/arguments/ArgumentEnums.h"
#include "ai/tools/arguments/ArgumentForm.h"
#include "api/core/Coding.h"

#include <exception>
#include <optional>
#include <QByteArray>
#include <QString>

namespace orvane {

struct IssueDraftGeneration;

// User-perceived characters (extended grapheme clusters), not code units.
qsizetype userPerceivedLength(const QString& text);

struct IssueDraft {
    QString title;
    std::optional<QString> descriptionMd;
    std::optional<IssueDraftPriority> priority;
    std::optional<QString> assigneeName;
    std::optional<QString> projectName;
    std::optional<ArgumentList<QString>> labelNames;
    std::optional<QString> dueDatePhrase;
    std::optional<QString> commentBody;

    // A field over its limit, or a title with nothing in it. `field` is the JSON key.
    class ValidationError : public std::exception {
    public:
        ValidationError(QString field, QString reason);
        QString field;
        QString reason;
        const char* what() const noexcept override { return m_what.constData(); }
        friend bool operator==(const ValidationError& a, const ValidationError& b) {
            return a.field == b.field && a.reason == b.reason;
        }

    private:
        QByteArray m_what;
    };

    static constexpr qsizetype titleLimit = 200;
    static constexpr qsizetype descriptionLimit = 2000;
    static constexpr qsizetype assigneeLimit = 80;
    static constexpr qsizetype projectLimit = 120;
    static constexpr qsizetype dueDateLimit = 60;
    static constexpr qsizetype commentLimit = 2000;
    static constexpr qsizetype labelCountLimit = 5;
    static constexpr qsizetype labelLimit = 40;

    // The draft unchanged, or the first broken rule as ValidationError.
    IssueDraft validate() const;

    // What a model fills: the JSON Schema sent to model servers.
    static constexpr const char* structuredOutputName = "IssueDraft";
    static QString jsonSchema();
    // The on-device form converted: "none" is no priority; nothing else is touched.
    static IssueDraft initFromGenerated(const IssueDraftGeneration& generated);

    friend bool operator==(const IssueDraft&, const IssueDraft&) = default;
};
ORVANE_CODING(IssueDraft, field("title", &IssueDraft::title),
              field("descriptionMd", &IssueDraft::descriptionMd), field("priority", &IssueDraft::priority),
              field("assigneeName", &IssueDraft::assigneeName),
              field("projectName", &IssueDraft::projectName), field("labelNames", &IssueDraft::labelNames),
              field("dueDatePhrase", &IssueDraft::dueDatePhrase),
              field("commentBody", &IssueDraft::commentBody))

// The priority the on-device model must always choose, "none" included.
enum class IssueDraftPriorityOrNone { noPriority, low, medium, high, urgent };
ORVANE_ARGUMENT_ENUM(IssueDraftPriorityOrNone, "none", "low", "medium", "high", "urgent")

// The guided-generation form of a draft for a model that fills a schema tree rather than a
// JSON Schema text: the same eight fields, each with a guide, and a priority that is required.
struct IssueDraftGeneration {
    QString title;
    std::optional<QString> descriptionMd;
    IssueDraftPriorityOrNone priority = IssueDraftPriorityOrNone::noPriority;
    std::optional<QString> assigneeName;
    std::optional<QString> projectName;
    std::optional<ArgumentList<QString>> labelNames;
    std::optional<QString> dueDatePhrase;
    std::optional<QString> commentBody;

    static DynamicSchema generationSchema();
    // The generated content: `title` and `priority` always, the others when present, in
    // declaration order.
    QByteArray generatedContent() const;
    // Throws DecodingError: content without a title or priority, or with a priority outside
    // the five raw values.
    static IssueDraftGeneration fromGeneratedContent(const QByteArray& json);

    friend bool operator==(const IssueDraftGeneration&, const IssueDraftGeneration&) = default;
};
ORVANE_CODING(IssueDraftGeneration, field("title", &IssueDraftGeneration::title),
              field("descriptionMd", &IssueDraftGeneration::descriptionMd),
              field("priority", &IssueDraftGeneration::priority),
              field("assigneeName", &IssueDraftGeneration::assigneeName),
              field("projectName", &IssueDraftGeneration::projectName),
              field("labelNames", &IssueDraftGeneration::labelNames),
              field("dueDatePhrase", &IssueDraftGeneration::dueDatePhrase),
              field("commentBody", &IssueDraftGeneration::commentBody))

} // namespace orvane
