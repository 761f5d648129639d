/*
 * Checks the path from a flooring estimate to a quote document: an estimate, an inquiry and a
 * playbook give a basis, the basis gives line items, and the lines, their total and the basis
 * shape the document. The helpers build one consistent set of figures, and a test overrides just
 * the fields it is about. The tests require a basis to be refused when its lines could not add up
 * to the estimate's upper amount, and a document to be refused when its basis no longer matches
 * its lines. Amounts are whole cents, carried as text inside the line items.
 */
#include "agent/flooring/FlooringQuoteDraft.h"
#include "agent/flooring/FlooringResultBody.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/store/ActionPlan.h"

#include <gtest/gtest.h>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Material = FlooringInquiry::Material;

// The defaults agree with each other: 1200 sq ft at 450 cents is 540000, so an untouched Figures
// yields a basis. The tests fill it with designated initializers, which must follow declaration
// order, so moving a field here can stop them compiling.
struct Figures {
    Material material = Material::luxuryVinylPlank;
    qint64 area = 1200;
    std::optional<bool> removal;
    qint64 surcharge = 150;
    qint64 high = 540000;
    qint64 basisArea = 1200;
};

// The two vinyl rows differ in their upper price, and the disabled one comes first. Ignoring the
// flag would price 1200 sq ft at 999, giving 1198800, and ignoring the material would reach the
// tile row at 800, giving 960000; neither equals 540000.
ResponderPlaybook playbookWith(qint64 surcharge) {
    ResponderPlaybook playbook;
    playbook.flooring.pricing = {{Material::luxuryVinylPlank, 300, 999, false},
                                 {Material::tile, 500, 800, true},
                                 {Material::luxuryVinylPlank, 300, 450, true}};
    playbook.flooring.removalSurchargeCentsPerSqFt = surcharge;
    return playbook;
}

// The area goes in twice, as the inquiry's own and as the estimate's basis, so that a test can
// make the two disagree. The fixed validity time is what the expiry date in the document test is
// derived from. An empty result means the figures were refused.
std::optional<FlooringQuoteDraft::Basis> basisOf(const Figures& f) {
    FlooringEstimate estimate;
    estimate.highCents = f.high;
    estimate.basisAreaSqFt = f.basisArea;
    estimate.validUntil = QDateTime(QDate(2025, 3, 1), QTime(5, 0), Qt::UTC);
    FlooringInquiry inquiry;
    inquiry.project.material = f.material;
    inquiry.project.areaSqFt = f.area;
    inquiry.project.removalRequired = f.removal;
    return FlooringQuoteDraft::basis(estimate, inquiry, playbookWith(f.surcharge));
}

// Takes JSON values instead of numbers so that a test can pass the wrong type, such as a bare 3 in
// place of "3".
JSONValue line(const JSONValue& quantity, const JSONValue& unit) {
    return JSONValue::makeObject({{"kind", "item"}, {"quantity", quantity}, {"unitAmount", unit}});
}

TEST(FlooringQuoteDraft, BasisPricesTheAreaAtTheTopOfTheFirstEnabledRange) {
    // The disabled first row is passed over: 1200 × 450 is exactly the estimate's upper amount.
    const auto basis = basisOf({});
    ASSERT_TRUE(basis);
    EXPECT_EQ(basis->materialCentsPerSqFt, 450);
    EXPECT_EQ(basis->removalCentsPerSqFt, 0);
    const auto lines = FlooringQuoteDraft::lines(*basis);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0],
              JSONValue::makeObject({{"kind", "item"},
                                     {"description", "Luxury vinyl plank flooring, supplied and installed "
                                                     "(area supplied by the customer)"},
                                     {"quantity", "1200"},
                                     {"unitAmount", "450"},
                                     {"unitLabel", "sq ft"}}));
    EXPECT_EQ(FlooringQuoteDraft::total(lines), 540000);

    // Removal adds the surcharge as a second line over the same area: 1200 × 450 + 1200 × 150 =
    // 720000. The upper amount has to be raised with it, or no basis would be given.
    const auto withRemoval = basisOf({.removal = true, .high = 720000});
    ASSERT_TRUE(withRemoval);
    const auto twoLines = FlooringQuoteDraft::lines(*withRemoval);
    ASSERT_EQ(twoLines.size(), 2);
    EXPECT_EQ(twoLines[1].value("unitAmount"), JSONValue("150"));
    EXPECT_EQ(twoLines[1].value("description"), JSONValue("Removal and disposal of the existing floor"));
    EXPECT_EQ(FlooringQuoteDraft::total(twoLines), 720000);
}

TEST(FlooringQuoteDraft, NoBasisWhenTheLinesCannotTotalTheEstimate) {
    // Each row breaks one condition and leaves the rest consistent. With removal, for example, the
    // lines would come to 720000 against an estimate of 540000. The zero and oversized areas do
    // multiply out to their upper amounts (1000000 × 450 = 450000000), so it is the area itself
    // that gets them refused.
    const std::vector<std::pair<const char*, Figures>> cases = {
        {"removal quoted but the estimate lacks it", {.removal = true}},
        {"high amount off by one cent", {.high = 540001}},
        {"area zero", {.area = 0, .high = 0, .basisArea = 0}},
        {"area above the limit", {.area = 1000000, .high = 450000000, .basisArea = 1000000}},
        {"area differs from the estimate's", {.basisArea = 1100}},
        {"no enabled price for the material", {.material = Material::carpet}},
    };
    for (const auto& [name, figures] : cases)
        EXPECT_FALSE(basisOf(figures)) << name;
    // Removal absent or false never adds a line, whatever the surcharge.
    EXPECT_TRUE(basisOf({.removal = false, .surcharge = 999}));
}

TEST(FlooringQuoteDraft, MaterialLabels) {
    EXPECT_EQ(FlooringQuoteDraft::materialLabel(Material::engineeredHardwood), "Engineered hardwood");
    EXPECT_EQ(FlooringQuoteDraft::materialLabel(Material::undecided), "Undecided");
}

TEST(FlooringQuoteDraft, TotalReadsOnlyWholeNumberStrings) {
    const JSONValue heading = JSONValue::makeObject({{"kind", "heading"}, {"description", "Floors"}});
    // The heading has neither quantity nor amount and is passed over, while an object without a
    // kind and without an amount makes the whole list unreadable further down. A leading plus sign
    // is accepted.
    EXPECT_EQ(FlooringQuoteDraft::total({heading, line("+3", "100")}), 300);
    // Negative quantities count against the sum: -200 + 500 = 300.
    EXPECT_EQ(FlooringQuoteDraft::total({line("-2", "100"), line("5", "100")}), 300);
    EXPECT_EQ(FlooringQuoteDraft::total({}), 0);
    // One unreadable line spoils the whole total; it is not skipped. The last three rows cover
    // separate overflow points: reading the text (one past the largest qint64), multiplying, and
    // adding to the running sum.
    const std::vector<std::pair<const char*, QList<JSONValue>>> unreadable = {
        {"number, not text", {line(3, "100")}},
        {"fraction", {line("3.5", "100")}},
        {"empty", {line("", "100")}},
        {"sign alone", {line("+", "100")}},
        {"missing amount", {JSONValue::makeObject({{"quantity", "3"}})}},
        {"not an object", {JSONValue("3")}},
        {"too long for 64 bits", {line("9223372036854775808", "1")}},
        {"product overflows", {line("9223372036854775807", "2")}},
        {"sum overflows", {line("9223372036854775807", "1"), line("1", "1")}},
    };
    for (const auto& [name, lines] : unreadable)
        EXPECT_FALSE(FlooringQuoteDraft::total(lines)) << name;
    // The smallest qint64 is still in range. Its digits without the sign are one more than the
    // largest qint64, so reading them as a positive number and negating afterwards would fail
    // here.
    EXPECT_EQ(FlooringQuoteDraft::total({line("-9223372036854775808", "1")}),
              std::numeric_limits<qint64>::min());
}

TEST(FlooringQuoteDraft, DocumentKeepsOtherMembersAndAUsableSchedule) {
    const auto basis = basisOf({});
    ASSERT_TRUE(basis);
    // Two shares of 5000 make 10000, the same whole that the single replacement payment carries,
    // so this schedule has to survive unchanged.
    const JSONValue halves =
        JSONValue::array({JSONValue::makeObject({{"label", "Deposit"}, {"percentBps", 5000}}),
                          JSONValue::makeObject({{"label", "Rest"}, {"percentBps", 5000}})});
    const JSONValue current = JSONValue::makeObject({{"title", "Quote"},
                                                     {"discount", JSONValue::makeObject({{"percent", 5}})},
                                                     {"schedule", halves},
                                                     {"currency", "EUR"}});
    const JSONValue document = FlooringQuoteDraft::document(current, *basis);
    EXPECT_EQ(document.value("title"), JSONValue("Quote"));
    // The discount must go because the document has to come to the basis amount: 5 percent off
    // 540000 would leave 513000.
    EXPECT_EQ(document.value("discount"), JSONValue());
    EXPECT_EQ(document.value("currency"), JSONValue("USD"));
    EXPECT_EQ(document.value("schedule"), halves);
    EXPECT_EQ(document.value("lineItems"), JSONValue(FlooringQuoteDraft::lines(*basis)));
    // 05:00 UTC on 1 March is still 28 February in the business zone, seven hours behind.
    EXPECT_EQ(document.value("expiresOn"), JSONValue("2025-02-28"));

    const JSONValue payment =
        JSONValue::array({JSONValue::makeObject({{"label", "Payment"},
                                                 {"percentBps", 10000},
                                                 {"due", JSONValue::makeObject({{"kind", "on_accept"}})}})});
    // The type of a share matters as well as its value: "10000" as text is replaced although the
    // number 10000 would be a full share. An empty array is replaced too, so the document does not
    // end up without a payment.
    const std::vector<std::pair<const char*, JSONValue>> unusable = {
        {"fractional share", JSONValue::array({JSONValue::makeObject({{"percentBps", 5000.5}})})},
        {"share as text", JSONValue::array({JSONValue::makeObject({{"percentBps", "10000"}})})},
        {"no share", JSONValue::array({JSONValue::makeObject({{"label", "All"}})})},
        {"empty", JSONValue::array({})},
        {"not an array", JSONValue("monthly")},
    };
    for (const auto& [name, schedule] : unusable) {
        const JSONValue withSchedule = JSONValue::makeObject({{"schedule", schedule}});
        EXPECT_EQ(FlooringQuoteDraft::document(withSchedule, *basis).value("schedule"), payment) << name;
    }
    EXPECT_EQ(FlooringQuoteDraft::document(JSONValue::makeObject({}), *basis).value("schedule"), payment);
}

TEST(FlooringQuoteDraft, DocumentRefusesNoDocumentAndAChangedBasis) {
    auto basis = basisOf({});
    ASSERT_TRUE(basis);
    for (const JSONValue& notObject : {JSONValue::array({}), JSONValue(), JSONValue("text")}) {
        // The error is caught by hand because its value is compared, message included;
        // EXPECT_THROW would check just the type. The explicit failure after the call covers the
        // case where nothing is thrown.
        try {
            FlooringQuoteDraft::document(notObject, *basis);
            ADD_FAILURE() << "no error";
        } catch (const MCPClientError& error) {
            EXPECT_EQ(error, MCPClientError::decoding("The quote draft has no document."));
        }
    }
    // The lines still add up to 540000, one cent less than the basis now claims. The document call
    // has to compare the two again and not rely on the check made when the basis was created.
    basis->highCents += 1;
    EXPECT_THROW(FlooringQuoteDraft::document(JSONValue::makeObject({{"title", "Quote"}}), *basis),
                 FlooringQuoteDraft::Mismatch);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
