/*
 * Checks the round trip between a stored playbook and the text form in which a person edits it.
 * fromPlaybook turns the stored values into a draft, a test changes the draft, and makePlaybook
 * writes it over a base playbook, so the expectations show both what is converted and what is
 * carried over from the base. The playbook holds money in cents and times in minutes from
 * midnight, where the draft holds dollar amounts and clock text. stored() is the common starting
 * value, and errorOf() turns a thrown validation error into a value to compare.
 */
#include "agent/playbook/PlaybookDraft.h"
#include "agent/playbook/PlaybookValidation.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Material = FlooringInquiry::Material;
using Window = FlooringAvailability::WeekdayWindow;

// A stored playbook that holds something in every setting the editor does not show.
ResponderPlaybook stored() {
    // The sample fills whatever is not set below. The tests also rely on its own values, such as
    // the ZIP codes 80211, 80212 and 80214 and the two included items.
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.forbiddenPromises = {"guarantee"};
    playbook.allowedURLs = {"https://example.com"};
    playbook.guardrails.maxConsecutiveFailures = 9;
    playbook.flooring.estimateWhenSubfloorUnknown = true;
    playbook.flooring.maxEstimateAreaSqFt = 1234;
    playbook.flooring.availability.strideMinutes = 25;
    playbook.flooring.letModelPhraseAssumptions = true;
    playbook.flooring.reasons.noAvailability = "None left";
    playbook.autonomy.maxWritesPerHour = 7;
    playbook.autonomy.maxWritesPerDay = 70;
    playbook.autonomy.maxFollowUpsPerConversation = 1;
    playbook.autonomy.followUpTeamKey = " ops ";
    // Tile appears twice, and the draft takes the first entry, 500 to 900 cents. The undecided
    // entry gets no row, and vinyl plank, stored last, is shown first.
    playbook.flooring.pricing = {{Material::tile, 500, 900, true},
                                 {Material::undecided, 100, 200, true},
                                 {Material::tile, 1, 2, false},
                                 {Material::luxuryVinylPlank, 900, 1400, false}};
    playbook.flooring.removalSurchargeCentsPerSqFt = 150;
    // Weekday 1 is Sunday and 2 is Monday. 540 is 9 * 60, so 09:00, and 1440 is the end of the
    // day. The repeated Monday window collapses into one.
    playbook.flooring.availability.weekdayWindows = {{1, 540, 1020}, {2, 540, 1440}, {2, 540, 1440}};
    return playbook;
}

// An empty result means the draft was accepted. Only a validation error is caught, so an exception
// of another type still fails the calling test.
std::optional<PlaybookValidationError> errorOf(const PlaybookDraft& draft) {
    try {
        draft.makePlaybook(stored());
        return std::nullopt;
    } catch (const PlaybookValidationError& error) {
        return error;
    }
}

TEST(PlaybookDraftTest, DraftShowsTheStoredPlaybookInEditableForm) {
    const PlaybookDraft draft = PlaybookDraft::fromPlaybook(stored());
    // There are four rows although only two of the offered materials have a stored price: a
    // material without one, like engineered hardwood, gets a row with empty amounts.
    ASSERT_EQ(draft.prices.size(), 4);
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(draft.prices[0], (PlaybookDraft::PriceRow{Material::luxuryVinylPlank, false, "9.00", "14.00"}));
    EXPECT_EQ(draft.prices[1], (PlaybookDraft::PriceRow{Material::engineeredHardwood, false, "", ""}));
    EXPECT_EQ(draft.prices[2], (PlaybookDraft::PriceRow{Material::tile, true, "5.00", "9.00"}));
    EXPECT_EQ(draft.prices[1].label(), "Engineered hardwood");
    EXPECT_EQ(draft.prices[0].id(), "luxury_vinyl_plank");
    EXPECT_EQ(draft.removalSurcharge, "1.50");
    EXPECT_EQ(draft.zips, "80211, 80212, 80214");
    EXPECT_EQ(draft.includes, "LVP supply and standard installation\nCarpet removal and disposal");
    ASSERT_EQ(draft.windows.size(), 2);
    EXPECT_EQ(draft.windows[0].weekday, 2);
    // 1440 minutes must show as 24:00. As 00:00 the window would seem to end before it starts.
    EXPECT_EQ(draft.windows[0].end, "24:00");
    EXPECT_EQ(draft.windows[1].start, "09:00");
    EXPECT_NE(draft.windows[0].id, draft.windows[1].id);
    EXPECT_EQ(draft.fee, "0.00");
    EXPECT_EQ(draft.followUpTeamKey, "OPS");
    EXPECT_EQ(PlaybookDraft::fromPlaybook(stored()), draft) << "row ids are not compared";
}

TEST(PlaybookDraftTest, SavingKeepsWhatTheEditorDoesNotHold) {
    const ResponderPlaybook base = stored();
    PlaybookDraft draft = PlaybookDraft::fromPlaybook(base);
    draft.businessName = "Floors";
    const ResponderPlaybook saved = draft.makePlaybook(base);

    // Starting from a copy of the base means that each setting not named below has to come through
    // the save unchanged.
    ResponderPlaybook expected = base;
    expected.businessName = "Floors";
    // Later entries of one material and the undecided entry are not in the draft.
    expected.flooring.pricing = {{Material::luxuryVinylPlank, 900, 1400, false},
                                 {Material::tile, 500, 900, true}};
    expected.flooring.availability.weekdayWindows = {{2, 540, 1440}, {1, 540, 1020}};
    expected.autonomy.followUpTeamKey = "OPS";
    EXPECT_EQ(saved, expected);
    // The saved playbook gives the same draft again, so the tidying done by a save is finished
    // after one pass.
    EXPECT_EQ(PlaybookDraft::fromPlaybook(saved), draft);
}

TEST(PlaybookDraftTest, FieldsAreReadBackIntoThePlaybook) {
    PlaybookDraft draft = PlaybookDraft::fromPlaybook(stored());
    draft.prices[1] = {Material::engineeredHardwood, false, "$7", "8.5"};
    // An empty surcharge is read as 0, while one made of spaces is refused in the table of bad
    // fields further down.
    draft.removalSurcharge = "";
    draft.fee = "49";
    // Commas, semicolons and spaces all separate codes, and the second 80212 is dropped.
    draft.zips = "80211, 80212;80212 80214";
    draft.includes = "\n  One \n\n\tTwo\n ";
    // The first two rows are both Monday 540 to 1020 once read, so one of them remains. Sunday,
    // though weekday 1, is saved after Tuesday.
    draft.windows = {
        {"a", 2, "9am", "5pm"}, {"b", 2, "09:00", "17:00"}, {"c", 1, "8", "12"}, {"d", 3, "1pm", "2pm"}};
    draft.horizonDays = 14;
    // The lead time has to stay below the horizon: 30 days against a horizon of 14 is saved as 13.
    draft.leadTimeDays = 30;
    draft.followUpTeamKey = "  ";
    const ResponderPlaybook saved = draft.makePlaybook(stored());
    EXPECT_EQ(saved.flooring.pricing[1],
              (FlooringPlaybook::Pricing{Material::engineeredHardwood, 700, 850, false}));
    EXPECT_EQ(saved.flooring.removalSurchargeCentsPerSqFt, 0);
    EXPECT_EQ(saved.flooring.availability.feeCents, 4900);
    EXPECT_EQ(saved.flooring.servicePostalCodes, (QList<QString>{"80211", "80212", "80214"}));
    EXPECT_EQ(saved.flooring.includes, (QList<QString>{"One", "Two"}));
    EXPECT_EQ(saved.flooring.availability.weekdayWindows,
              (QList<Window>{{2, 540, 1020}, {3, 780, 840}, {1, 480, 720}}));
    EXPECT_EQ(saved.flooring.availability.leadTimeDays, 13);
    EXPECT_FALSE(saved.autonomy.followUpTeamKey);

    // One less than this horizon would be -1, so the lead time stops at 0.
    draft.horizonDays = 0;
    draft.removalSurcharge = "$1.50";
    EXPECT_EQ(draft.makePlaybook(stored()).flooring.availability.leadTimeDays, 0);
    EXPECT_EQ(draft.makePlaybook(stored()).flooring.removalSurchargeCentsPerSqFt, 150);
}

TEST(PlaybookDraftTest, FirstBadFieldIsReportedWithItsLabel) {
    const PlaybookDraft good = PlaybookDraft::fromPlaybook(stored());
    const struct {
        const char* name;
        std::function<void(PlaybookDraft&)> edit;
        const char* field;
        const char* message;
    } cases[] = {
        {"price on without amounts", [](auto& d) { d.prices[1].enabled = true; }, "flooring.pricing",
         "Type a low and a high price per square foot for Engineered hardwood, like 9.00 and 14.00."},
        {"price half typed", [](auto& d) { d.prices[3].high = "12"; }, "flooring.pricing",
         "Type a low and a high price per square foot for Carpet, like 9.00 and 14.00."},
        {"surcharge of spaces", [](auto& d) { d.removalSurcharge = "  "; },
         "flooring.removalSurchargeCentsPerSqFt",
         "Type the removal surcharge in dollars per square foot, like 1.50 (or 0)."},
        {"one bad zip", [](auto& d) { d.zips = "80211, 8021"; }, "flooring.servicePostalCodes",
         "8021 is not a five-digit ZIP code."},
        {"zip before window",
         [](auto& d) {
             d.zips = "802111, abc";
             // This window is unreadable too, yet the ZIP field is the one reported, because ZIP
             // codes are checked before windows.
             d.windows[0].start = "nine";
         },
         "flooring.servicePostalCodes", "802111, abc are not five-digit ZIP codes."},
        {"window backwards",
         [](auto& d) {
             // Both times can be read, as 1020 and 540, so the message is about their order and
             // not about how to type a time.
             d.windows.append({"x", 4, "17:00", "09:00"});
         },
         "flooring.availability.weekdayWindows", "Wednesday: the opening must start before it ends."},
        {"window unreadable",
         [](auto& d) {
             d.windows.append({"x", 6, "nine", "17:00"});
         },
         "flooring.availability.weekdayWindows", "Friday: type times like 09:00 and 17:00."},
        {"fee", [](auto& d) { d.fee = "free"; }, "flooring.availability.feeCents",
         "Type the measurement fee in dollars, like 0 or 49."},
    };
    for (const auto& c : cases) {
        // Each case edits a fresh copy. Otherwise the first mistake would remain and hide the
        // later ones.
        PlaybookDraft draft = good;
        c.edit(draft);
        const auto error = errorOf(draft);
        // Reading through an empty optional is undefined, so the test has to stop here when no
        // error came back.
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->field(), c.field) << c.name;
        EXPECT_EQ(error->message(), c.message) << c.name;
    }
    // The unedited draft passes, which ties each error above to its edit.
    EXPECT_FALSE(errorOf(good));

    // A path without a label of its own falls back to its last part that is not empty, so "a.."
    // gives "a". With no such part the text comes back as it is.
    for (const auto& [field, label] : {std::pair<const char*, const char*>{"flooring.pricing", "Pricing"},
                                       {"file", "Saving"},
                                       {"autonomy.maxWritesPerDay", "Changes a day"},
                                       {"flooring.reasons.noAvailability", "noAvailability"},
                                       {"a..", "a"},
                                       {"..", ".."},
                                       {"", ""}})
        EXPECT_EQ(PlaybookDraft::fieldLabel(field), label) << field;
}

} // namespace orvane::ORVANE_TEST_FILE
