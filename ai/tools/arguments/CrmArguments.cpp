/*
 * Builds the schema trees that tell a model which arguments the deal, contact, company and
 * device-recording tools take. Each generationSchema() makes a new tree from the argument helpers,
 * and toolJSONSchema() turns it into text. The model's answer then comes back through the codecs
 * declared in the header, which look fields up by name, so a property name here and its field key
 * there have to change together. The guide strings become property descriptions, so rewording one
 * changes what the model is told.
 */
#include "ai/tools/arguments/CrmArguments.h"

namespace orvane {

// With no properties this is still a named object schema, so the tool is described in the same
// form as the others.
DynamicSchema ListDealStagesArguments::generationSchema() {
    return argument::record("ListDealStagesArguments", {});
}

// Both filters are optional, so an empty object is a valid call.
DynamicSchema ListDealsArguments::generationSchema() {
    return argument::record("ListDealsArguments", {argument::text("query", "Text the name contains.", false),
                                                   argument::text("stage", "A stage name as said.", false)});
}

DynamicSchema MoveDealArguments::generationSchema() {
    return argument::record("MoveDealArguments",
                            {argument::text("deal", "The deal, by its name as said.", true),
                             argument::text("stageName", "The stage name as said, like Won.", true)});
}

// Only the name is required. The amount stays text in the schema, so "12k" or "$1,200" arrives as
// it was said and still has to be parsed by whoever reads the record.
DynamicSchema CreateDealArguments::generationSchema() {
    return argument::record(
        "CreateDealArguments",
        {argument::text("name", nullptr, true),
         argument::text("value", "The amount as said, like 12k or $1,200.", false),
         argument::text("owner", "The owner's name as said, or me.", false),
         argument::text("company", "The company name as said.", false),
         argument::text("contact", "The contact's name as said.", false),
         argument::text("stage", "A stage name as said; omit for the first stage.", false)});
}

// "deal" finds the existing deal and "name" is what it will be called, so the two must not be
// swapped. The stage is not among the properties; moving a deal has its own record,
// MoveDealArguments.
DynamicSchema UpdateDealArguments::generationSchema() {
    return argument::record("UpdateDealArguments",
                            {argument::text("deal", "The deal, by its name as said.", true),
                             argument::text("name", "A new name.", false),
                             argument::text("value", "The amount as said, like 12k.", false),
                             argument::text("owner", "The owner's name as said, or me.", false),
                             argument::text("company", "The company name as said.", false)});
}

DynamicSchema ListContactsArguments::generationSchema() {
    return argument::record("ListContactsArguments",
                            {argument::text("query", "Text the name or email contains.", false)});
}

DynamicSchema CreateContactArguments::generationSchema() {
    return argument::record("CreateContactArguments",
                            {argument::text("name", nullptr, true), argument::text("email", nullptr, false),
                             argument::text("phone", nullptr, false),
                             argument::text("company", "The company name as said.", false),
                             argument::text("jobTitle", nullptr, false)});
}

// "contact" identifies the person by the present name, while "name" carries the new one.
DynamicSchema UpdateContactArguments::generationSchema() {
    return argument::record("UpdateContactArguments",
                            {argument::text("contact", "The contact, by their name as said.", true),
                             argument::text("name", "A new name.", false),
                             argument::text("email", nullptr, false), argument::text("phone", nullptr, false),
                             argument::text("company", "The company name as said.", false)});
}

DynamicSchema ListCompaniesArguments::generationSchema() {
    return argument::record("ListCompaniesArguments",
                            {argument::text("query", "Text the name contains.", false)});
}

DynamicSchema CreateCompanyArguments::generationSchema() {
    return argument::record("CreateCompanyArguments",
                            {argument::text("name", nullptr, true),
                             argument::text("domain", "Its website hostname, like example.com.", false)});
}

DynamicSchema UpdateCompanyArguments::generationSchema() {
    return argument::record("UpdateCompanyArguments",
                            {argument::text("company", "The company, by its name as said.", true),
                             argument::text("name", "A new name.", false),
                             argument::text("domain", "Its website hostname, like example.com.", false)});
}

// The window is marked required, so the schema asks the model to state one every time, yet the
// codec also accepts an object without it. The choice helper lists the raw values of
// RecordingWindowArgument, so a value added to that enumeration shows up here by itself.
DynamicSchema RecordDeviceActivityArguments::generationSchema() {
    return argument::record(
        "RecordDeviceActivityArguments",
        {argument::choice<RecordingWindowArgument>(
            "window", "How far back to read. Use default unless a period was asked for.", true)});
}

} // namespace orvane
