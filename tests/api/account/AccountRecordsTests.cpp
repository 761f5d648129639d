/*
 * Pins down how the account types are read from JSON and written back. Reading is lenient for
 * optional fields, which fall back to a default or are dropped, and strict for the few fields a
 * value cannot do without, which throw DecodingError. Writing is compared byte for byte, so the
 * order of keys and the leaving out of unset ones are part of what is tested. Update inputs must
 * also agree with isEmpty: an input that encodes to {} counts as empty.
 */
#include "api/account/AccountPreferences.h"
#include "api/account/AccountRecords.h"
#include "api/core/OrvaneCoding.h"

#include "tests/api/account/ClientFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::decodeJSON;
using test::encodeJSON;

TEST(AccountProfileCoding, FallsBackFieldByFieldButNeedsIdAndEmail) {
    const auto minimal = decodeJSON<AccountProfile>(R"({"userId":"u","email":"e"})");
    // Members not listed take their defaults, so this also checks that the decoder's fallbacks
    // equal the defaults of the struct.
    EXPECT_EQ(minimal, (AccountProfile{std::nullopt, std::nullopt, "u", "e"}));
    EXPECT_FALSE(minimal.hasPassword);
    EXPECT_TRUE(minimal.emailVerified);
    EXPECT_TRUE(minimal.sessionsAvailable);

    // Wrong types fall back one field at a time: "no" leaves emailVerified at true and "yes"
    // leaves hasPassword at false. sessionsAvailable is a real boolean that differs from its
    // default, which shows that values are still read beside broken neighbours.
    const auto odd = decodeJSON<AccountProfile>(
        R"({"userId":"u","email":"e","title":5,"role":"guest","emailVerified":"no","hasPassword":"yes",
            "sessionsAvailable":false,"name":"N"})");
    EXPECT_FALSE(odd.title.has_value());
    EXPECT_EQ(odd.name, "N");
    ASSERT_TRUE(odd.role.has_value());
    // The role text must survive as received, so that it can be written back unchanged.
    EXPECT_EQ(odd.role->wireValue(), "guest");
    EXPECT_TRUE(odd.emailVerified);
    EXPECT_FALSE(odd.hasPassword);
    EXPECT_FALSE(odd.sessionsAvailable);

    // A role that is not a string counts as no role and does not fail the profile.
    EXPECT_FALSE(decodeJSON<AccountProfile>(R"({"userId":"u","email":"e","role":3})").role.has_value());
    EXPECT_TRUE(
        decodeJSON<AccountProfile>(R"({"userId":"u","email":"e","emailVerified":null})").emailVerified);
    // Missing and null are treated alike for the required email: both throw.
    EXPECT_THROW(decodeJSON<AccountProfile>(R"({"userId":"u"})"), DecodingError);
    EXPECT_THROW(decodeJSON<AccountProfile>(R"({"userId":"u","email":null})"), DecodingError);
}

TEST(AccountProfileCoding, RoundTripWritesBooleansAndLeavesAbsentKeysOut) {
    const auto profile = decodeJSON<AccountProfile>(R"({"userId":"u","email":"e","role":"admin"})");
    // Keys come out in alphabetical order. The three booleans are written even when they hold
    // defaults, while name and title, which are unset, get no key at all.
    EXPECT_EQ(
        encodeJSON(profile),
        R"({"email":"e","emailVerified":true,"hasPassword":false,"role":"admin","sessionsAvailable":true,"userId":"u"})");
    EXPECT_EQ(OrvaneCoding::decode<AccountProfile>(encodeJSON(profile)), profile);
}

TEST(AccountSessionsCoding, LossyListStrictAnswer) {
    // A missing or null list means no sessions, but a value of another type throws, as does a
    // currentSessionId that is not a string.
    for (const char* json : {R"({})", R"({"sessions":null})"})
        EXPECT_TRUE(decodeJSON<AccountSessionsResponse>(json).sessions.isEmpty()) << json;
    EXPECT_THROW(decodeJSON<AccountSessionsResponse>(R"({"sessions":{}})"), DecodingError);
    EXPECT_THROW(decodeJSON<AccountSessionsResponse>(R"({"sessions":[],"currentSessionId":1})"),
                 DecodingError);

    // Broken entries are dropped without failing the rest: "b" has no current flag and "c" has a
    // number for lastSeenAt. "a" stays because null is allowed there, and "d" shows that
    // fractional seconds are accepted.
    const auto response = decodeJSON<AccountSessionsResponse>(R"({"sessions":[
        {"id":"a","createdAt":"2026-01-01T00:00:00Z","current":true,"lastSeenAt":null},
        {"id":"b","createdAt":"2026-01-01T00:00:00Z"},
        {"id":"c","createdAt":"2026-01-01T00:00:00Z","current":false,"lastSeenAt":5},
        {"id":"d","createdAt":"2026-01-02T00:00:00.250Z","current":false,"userAgent":"UA/1"}],
        "currentSessionId":"a"})");
    // Must stop the test on a wrong count, because the next lines index both entries.
    ASSERT_EQ(response.sessions.size(), 2);
    EXPECT_EQ(response.sessions[0].id, "a");
    EXPECT_FALSE(response.sessions[0].lastSeenAt.has_value());
    // The kept entries close up in their original order, so "d" moves from fourth place to index
    // 1.
    EXPECT_EQ(response.sessions[1].id, "d");
    EXPECT_EQ(response.sessions[1].userAgent, "UA/1");
    EXPECT_EQ(response.currentSessionId, "a");
}

TEST(AccountInputsCoding, PatchesAndOptionalKeys) {
    struct Case {
        // The initialisers below give name, title and username in that order; title is a patch, so
        // it can be unset, null or a value.
        UpdateProfileInput input;
        QByteArray json;
        bool empty;
    };
    const QList<Case> cases{
        {{}, "{}", true},
        {{std::nullopt, Patch<QString>::null(), {}}, R"({"title":null})", false},
        {{QString("N"), {}, {}}, R"({"name":"N"})", false},
        {{std::nullopt, Patch<QString>::null(), QString("nick")},
         R"({"title":null,"username":"nick"})",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeJSON(c.input), c.json);
        // Setting a title to null is a change, so such an input must not count as empty even
        // though it has no new value.
        EXPECT_EQ(c.input.isEmpty(), c.empty) << c.json.constData();
    }
    // Without a password the key is left out, not sent as null.
    EXPECT_EQ(encodeJSON(DeleteAccountInput{std::nullopt, "a@b.c"}), R"({"confirmEmail":"a@b.c"})");
    EXPECT_EQ(encodeJSON(DeleteAccountInput{QString("pw"), "a@b.c"}),
              R"({"confirmEmail":"a@b.c","password":"pw"})");
    // appVersion is written only because a third argument is given; the account client test passes
    // two and expects no such key.
    EXPECT_EQ(encodeJSON(PushDeviceInput("t", PushDeviceInput::Environment::production, QString("1.2"))),
              R"({"appVersion":"1.2","environment":"production","platform":"ios","token":"t"})");
}

TEST(AccountPreferencesCoding, LenientFieldsAndTheMobileChannel) {
    // An empty preferences object is valid and equals a default-built one, and without
    // capabilities there is no mobile capability.
    const auto defaults = decodeJSON<AccountPreferencesResponse>(R"({"preferences":{}})");
    EXPECT_EQ(defaults.preferences, AccountPreferences{});
    EXPECT_TRUE(defaults.preferences.showInitiatives);
    EXPECT_FALSE(defaults.mobileNotificationCapability().has_value());

    // Nothing is converted: the string "1" does not become 1, so firstDayOfWeek falls back to 0.
    // Of the mobile switches only assignments survives; billing is null, bogus is no known
    // category, and "yes" leaves enabled at false.
    const auto odd = decodeJSON<AccountPreferencesResponse>(
        R"({"preferences":{"showInitiatives":"x","firstDayOfWeek":"1","appearance":"dark",
            "notifications":{"mobile":{"assignments":true,"billing":null,"bogus":true,"enabled":"yes"}}}})");
    EXPECT_TRUE(odd.preferences.showInitiatives);
    EXPECT_EQ(odd.preferences.firstDayOfWeek, 0);
    EXPECT_EQ(odd.preferences.appearance, "dark");
    ASSERT_TRUE(odd.preferences.mobileNotifications.has_value());
    const auto& mobile = *odd.preferences.mobileNotifications;
    EXPECT_FALSE(mobile.enabled);
    EXPECT_EQ(mobile.categories,
              (QMap<NotificationCategory, bool>{{NotificationCategory::assignments, true}}));
    // A category without an entry reads as switched off.
    EXPECT_FALSE(mobile.categorySwitch(NotificationCategory::billing));

    // Each of these lacks a usable mobile object, so the channel must be unset, which is not the
    // same as a channel that is present but disabled.
    for (const char* prefs : {R"({"notifications":{"email":{}}})", R"({"notifications":"x"})",
                              R"({"notifications":{"mobile":null}})", R"({"notifications":{"mobile":3}})"}) {
        const QByteArray json = QByteArray(R"({"preferences":)") + prefs + "}";
        EXPECT_FALSE(OrvaneCoding::decode<AccountPreferencesResponse>(json).preferences.mobileNotifications)
            << prefs;
    }
    // Shows that a real false is read; the checks above would also pass if the decoder kept the
    // default true in every case.
    EXPECT_FALSE(decodeJSON<AccountPreferencesResponse>(R"({"preferences":{"showInitiatives":false}})")
                     .preferences.showInitiatives);
    // The preferences object itself is required: missing, or an array in its place, throws.
    EXPECT_THROW(decodeJSON<AccountPreferencesResponse>(R"({})"), DecodingError);
    EXPECT_THROW(decodeJSON<AccountPreferencesResponse>(R"({"preferences":[]})"), DecodingError);

    AccountPreferences stored;
    EXPECT_EQ(encodeJSON(stored), R"({"firstDayOfWeek":0,"showInitiatives":true})");
    // The category switches are written beside enabled in the same object, not nested below it, so
    // a category must not have the name "enabled".
    stored.mobileNotifications =
        NotificationChannelPreferences{true, {{NotificationCategory::billing, false}}};
    EXPECT_EQ(
        encodeJSON(stored),
        R"({"firstDayOfWeek":0,"notifications":{"mobile":{"billing":false,"enabled":true}},"showInitiatives":true})");
}

TEST(AccountPreferencesCoding, MobileCapabilityIsReadFromFreeFormCapabilities) {
    // Wraps the given mobile value in a full answer. The three closing braces end
    // notificationChannels, capabilities and the answer; "other" is there to show that unrelated
    // capabilities are ignored.
    const auto read = [](const char* mobile) {
        const QByteArray json =
            QByteArray(R"({"preferences":{},"capabilities":{"other":1,"notificationChannels":{"mobile":)") +
            mobile + "}}}";
        return OrvaneCoding::decode<AccountPreferencesResponse>(json).mobileNotificationCapability();
    };
    // Without a boolean for available there is no capability at all, even if categories are
    // listed.
    EXPECT_FALSE(read(R"({"categories":["billing"]})").has_value());
    EXPECT_FALSE(read(R"({"available":"yes"})").has_value());
    // The unknown name and the number are skipped, while order and duplicates are kept, so billing
    // appears twice.
    EXPECT_EQ(
        read(R"({"available":true,"categories":["assignments","nope",3,"billing","billing"]})"),
        (NotificationChannelCapability{true,
                                       {NotificationCategory::assignments, NotificationCategory::billing,
                                        NotificationCategory::billing}}));
    // An unavailable channel is still a capability, unlike the missing ones above. A categories
    // value that is not a list reads as an empty list.
    EXPECT_EQ(read(R"({"available":false,"categories":"billing"})"),
              (NotificationChannelCapability{false, {}}));
}

TEST(AccountPreferencesCoding, UpdateSendsOnlyChanges) {
    UpdateAccountPreferencesInput input;
    EXPECT_TRUE(input.isEmpty());
    EXPECT_EQ(encodeJSON(input), "{}");

    // A mobile patch that changes nothing must count as empty and leave no empty notifications
    // object in the body.
    input.mobileNotifications = MobileNotificationsPatch{};
    EXPECT_TRUE(input.isEmpty());
    EXPECT_EQ(encodeJSON(input), "{}");

    // Switching a category off is a change, so false must be sent and not be treated like an
    // absent entry.
    input.mobileNotifications->categories.insert(NotificationCategory::billing, false);
    EXPECT_FALSE(input.isEmpty());
    EXPECT_EQ(encodeJSON(input), R"({"notifications":{"mobile":{"billing":false}}})");

    UpdateAccountPreferencesInput timezone;
    // Null asks for the time zone to be cleared, so it is sent and counts as a change; an unset
    // patch would be left out.
    timezone.notificationTimezone = Patch<QString>::null();
    EXPECT_FALSE(timezone.isEmpty());
    EXPECT_EQ(encodeJSON(timezone), R"({"notificationTimezone":null})");
    // A later assignment replaces the null, so only the last state of the patch is sent.
    timezone.notificationTimezone = QString("Europe/Oslo");
    timezone.firstDayOfWeek = 1;
    EXPECT_EQ(encodeJSON(timezone), R"({"firstDayOfWeek":1,"notificationTimezone":"Europe/Oslo"})");
}

} // namespace orvane::ORVANE_TEST_FILE
