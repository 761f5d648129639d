/*
 * Holds the decoded form of what a model sends to these tools: plain structs with a schema, a
 * field list for JSON in both directions, and equality by value. decodeArguments() parses the text
 * and hands it to the record's codec. Two records have a codec written by hand, one because it has
 * no fields and one because it supplies a default. Members that the schema requires are plain and
 * the others are std::optional, so a member's type and its required flag have to change together.
 * Names, amounts and stages are kept as text; nothing here looks them up or converts them.
 */
#pragma once

// Arguments of the deal, contact, company and device-recording tools.

#include "ai/tools/arguments/ArgumentEnums.h"

namespace orvane {

// Reads nothing: any JSON value decodes, and any two are equal.
struct ListDealStagesArguments {
    static DynamicSchema generationSchema();
    friend bool operator==(const ListDealStagesArguments&, const ListDealStagesArguments&) { return true; }
};

// There is no field to list, so the codec is spelled out. As a template specialization it must be
// declared before the first code that decodes or encodes this record.
template <>
struct JsonCodec<ListDealStagesArguments> {
    static constexpr const char* name = "ListDealStagesArguments";
    static ListDealStagesArguments decode(JsonRef, const CodingPath&) { return {}; }
    // Writes {} and not null, which fits the object schema of the record.
    static QJsonValue encode(const ListDealStagesArguments&) { return QJsonObject(); }
};

struct ListDealsArguments {
    // An unset optional and an empty string are different values, and the defaulted comparison
    // below keeps them apart.
    std::optional<QString> query;
    std::optional<QString> stage;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListDealsArguments&, const ListDealsArguments&) = default;
};
// The keys must be spelled as in generationSchema(), because the model names its arguments after
// the schema. The compiler does not compare the two lists, so a mismatch shows only at run time.
ORVANE_CODING(ListDealsArguments, field("query", &ListDealsArguments::query),
              field("stage", &ListDealsArguments::stage))

struct MoveDealArguments {
    // Both members are plain because a move needs a deal and a target stage; the schema marks both
    // as required.
    QString deal;
    QString stageName;

    static DynamicSchema generationSchema();
    friend bool operator==(const MoveDealArguments&, const MoveDealArguments&) = default;
};
ORVANE_CODING(MoveDealArguments, field("deal", &MoveDealArguments::deal),
              field("stageName", &MoveDealArguments::stageName))

struct CreateDealArguments {
    QString name;
    // Text, not a number: "12k" is stored as those three characters.
    std::optional<QString> value;
    std::optional<QString> owner;
    std::optional<QString> company;
    std::optional<QString> contact;
    // The guide tells the model to omit this for the first stage, so unset has a meaning of its
    // own here and should not be replaced by an empty string.
    std::optional<QString> stage;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateDealArguments&, const CreateDealArguments&) = default;
};
ORVANE_CODING(CreateDealArguments, field("name", &CreateDealArguments::name),
              field("value", &CreateDealArguments::value), field("owner", &CreateDealArguments::owner),
              field("company", &CreateDealArguments::company),
              field("contact", &CreateDealArguments::contact), field("stage", &CreateDealArguments::stage))

struct UpdateDealArguments {
    // The deal to change, by its present name; the optional members below hold the new values.
    QString deal;
    std::optional<QString> name;
    std::optional<QString> value;
    std::optional<QString> owner;
    std::optional<QString> company;

    static DynamicSchema generationSchema();
    friend bool operator==(const UpdateDealArguments&, const UpdateDealArguments&) = default;
};
ORVANE_CODING(UpdateDealArguments, field("deal", &UpdateDealArguments::deal),
              field("name", &UpdateDealArguments::name), field("value", &UpdateDealArguments::value),
              field("owner", &UpdateDealArguments::owner), field("company", &UpdateDealArguments::company))

struct ListContactsArguments {
    std::optional<QString> query;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListContactsArguments&, const ListContactsArguments&) = default;
};
ORVANE_CODING(ListContactsArguments, field("query", &ListContactsArguments::query))

struct CreateContactArguments {
    // The one member the schema requires; a contact can be described by name alone.
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> company;
    std::optional<QString> jobTitle;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateContactArguments&, const CreateContactArguments&) = default;
};
ORVANE_CODING(CreateContactArguments, field("name", &CreateContactArguments::name),
              field("email", &CreateContactArguments::email), field("phone", &CreateContactArguments::phone),
              field("company", &CreateContactArguments::company),
              field("jobTitle", &CreateContactArguments::jobTitle))

struct UpdateContactArguments {
    // Identifies the existing contact, whereas the optional name below is the replacement.
    QString contact;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> company;

    static DynamicSchema generationSchema();
    friend bool operator==(const UpdateContactArguments&, const UpdateContactArguments&) = default;
};
ORVANE_CODING(UpdateContactArguments, field("contact", &UpdateContactArguments::contact),
              field("name", &UpdateContactArguments::name), field("email", &UpdateContactArguments::email),
              field("phone", &UpdateContactArguments::phone),
              field("company", &UpdateContactArguments::company))

struct ListCompaniesArguments {
    std::optional<QString> query;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListCompaniesArguments&, const ListCompaniesArguments&) = default;
};
ORVANE_CODING(ListCompaniesArguments, field("query", &ListCompaniesArguments::query))

struct CreateCompanyArguments {
    QString name;
    std::optional<QString> domain;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateCompanyArguments&, const CreateCompanyArguments&) = default;
};
ORVANE_CODING(CreateCompanyArguments, field("name", &CreateCompanyArguments::name),
              field("domain", &CreateCompanyArguments::domain))

struct UpdateCompanyArguments {
    // The company to change, by its present name; the new one goes into the optional name.
    QString company;
    std::optional<QString> name;
    std::optional<QString> domain;

    static DynamicSchema generationSchema();
    friend bool operator==(const UpdateCompanyArguments&, const UpdateCompanyArguments&) = default;
};
ORVANE_CODING(UpdateCompanyArguments, field("company", &UpdateCompanyArguments::company),
              field("name", &UpdateCompanyArguments::name), field("domain", &UpdateCompanyArguments::domain))

struct RecordDeviceActivityArguments {
    // The braces give the enumerator with value 0, which is the first raw value, since rawValue()
    // indexes the list by that number. Reordering the enumeration therefore changes the default
    // window.
    RecordingWindowArgument window = RecordingWindowArgument{};

    static DynamicSchema generationSchema();
    friend bool operator==(const RecordDeviceActivityArguments&,
                           const RecordDeviceActivityArguments&) = default;
};
// A missing or null "window" is the default window; an unknown one fails.
template <>
struct JsonCodec<RecordDeviceActivityArguments> {
    static constexpr const char* name = "RecordDeviceActivityArguments";
    static RecordDeviceActivityArguments decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path, name);
        // Starts with the default window from the member initializer, which stays if the block
        // below is skipped.
        RecordDeviceActivityArguments arguments;
        // Presence is tested before isNull(), since an absent member has nothing to dereference.
        // Both {} and {"window": null} skip the assignment. Any other value is decoded with the
        // key added to the path, so an error points at "window" and not at the whole record.
        if (const auto window = object.member(QLatin1StringView("window")); window && !window->isNull())
            arguments.window =
                decodeValue<RecordingWindowArgument>(*window, path.key(QLatin1StringView("window")));
        return arguments;
    }
    static QJsonValue encode(const RecordDeviceActivityArguments& arguments) {
        QJsonObject object;
        // Written even when it is the default, so a record decoded from {} encodes with its window
        // spelled out.
        object.insert(QStringLiteral("window"), encodeValue(arguments.window));
        return object;
    }
};

} // namespace orvane
