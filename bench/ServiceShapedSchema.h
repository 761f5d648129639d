/*
 * Builds one JSON Schema text from a fixed template by filling in a number and a shared
 * description; it keeps no state, so equal numbers give equal texts.
 */
#pragma once

// The text of an input schema shaped like the service's (a dozen properties, ids and dates with
// formats, nested objects and lists, long descriptions), numbered `n`: the slimming benchmark
// times its slimming and a test pins what it slims to.

#include <QString>

namespace orvane::bench {

// Texts for different numbers differ only in the top-level title: 7 gives "Tool 7" and leaves
// every other character as it is for 8.
inline QString serviceShapedSchemaText(int n) {
    // Goes into the JSON as it stands, with no escaping, so a double quote, backslash or line
    // break added here would make the schema invalid.
    const QString description = QStringLiteral(
        "What the person called it, as they said it; the service matches titles, keys and names, newest "
        "first, and answers with at most one page of matches. Leave it out to list everything in view.");
    // Each arg call replaces all occurrences of the lowest-numbered marker left, so the number
    // must come first for %1 and the description then fills all six %2 places. A percent sign
    // followed by a digit elsewhere in the template would be taken for a marker too. The words
    // "title" and "description" appear both as schema annotations and as names of properties
    // ("title" at the top, "description" inside "lines"), and "title" is also listed as required.
    const QString text =
        QStringLiteral(
            R"({"type":"object","$schema":"https://json-schema.org/draft/2020-12/schema",)"
            R"("title":"Tool %1","description":"%2","properties":{)"
            R"("requestId":{"type":"string","format":"uuid"},)"
            R"("expectedRevision":{"type":"integer","minimum":0},)"
            R"("title":{"type":"string","minLength":1,"maxLength":200,"description":"%2"},)"
            R"("query":{"type":"string","description":"%2"},)"
            R"("teamId":{"type":"string","format":"uuid","description":"%2"},)"
            R"("team":{"type":"string","description":"The team's key or name."},)"
            R"("assigneeId":{"anyOf":[{"type":"string","format":"uuid"},{"type":"null"}]},)"
            R"("labelIds":{"type":"array","items":{"type":"string","format":"uuid"},"description":"%2"},)"
            R"("dueDate":{"type":"string","format":"date","description":"%2"},)"
            R"("startsAt":{"type":"string","format":"date-time"},)"
            R"("priority":{"type":"string","enum":["urgent","high","medium","low","none"]},)"
            R"("cursor":{"type":"string"},"limit":{"type":"integer","default":25,"maximum":100},)"
            R"("instagram":{"type":"string","pattern":"^@?[A-Za-z0-9_.]+$"},)"
            R"("location":{"type":"object","properties":{"street":{"type":"string","title":"Street"},)"
            R"("postalCode":{"type":"string","pattern":"^[0-9]{5}$"},"companyId":{"type":"string","format":"uuid"}},)"
            R"("required":["street"]},)"
            R"("lines":{"type":"array","items":{"type":"object","properties":{"description":{"type":"string"},)"
            R"("quantity":{"type":"number","exclusiveMinimum":0},"unitCents":{"type":"integer"}}}}},)"
            R"("required":["requestId","title"],"additionalProperties":false})")
            .arg(n)
            .arg(description);
    return text;
}

} // namespace orvane::bench
