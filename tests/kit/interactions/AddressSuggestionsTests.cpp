/*
 * Checks how a participant's name and address lead to a suggestion to add that address to an
 * existing contact. Names are normalised into keys, participants are grouped by name, each kept
 * group is searched once, and a suggestion appears only for a single active match that lacks the
 * address.
 */
#include "kit/interactions/AddressSuggestions.h"

#include "tests/kit/stores/ClientsStoreFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

// An archivedAt value is what marks a contact as archived; the exact time plays no part in these
// tests.
Contact contact(const char* id, const char* name, QList<QString> emails = {}, bool archived = false) {
    Contact c;
    c.id = id;
    c.name = name;
    c.emails = std::move(emails);
    if (archived)
        c.archivedAt = QDateTime::currentDateTimeUtc();
    return c;
}

} // namespace

TEST(AddressSuggestions, NamesKeysAndQueries) {
    // One comma means "last, first" and is turned round. With two commas the order is unclear, so
    // the name stays as it is.
    EXPECT_EQ(AddressSuggestions::displayName(" Beta, Alpha "), "Alpha Beta");
    EXPECT_EQ(AddressSuggestions::displayName("a, b, c"), "a, b, c");
    EXPECT_EQ(AddressSuggestions::nameKey("Élan   Rock’n’Roll"),
              AddressSuggestions::nameKey("elan rock'n'roll"));
    EXPECT_EQ(AddressSuggestions::nameKey("ＡＢＣ"), AddressSuggestions::nameKey("abc"));
    // The query stops before the first accented letter, so "Café Olé" searches for "Caf". Japanese
    // text is kept whole.
    EXPECT_EQ(AddressSuggestions::searchQuery("Café Olé"), "Caf");
    EXPECT_EQ(AddressSuggestions::searchQuery("Crème Brûlée"), "Cr");
    EXPECT_EQ(AddressSuggestions::searchQuery("山田 太郎"), "山田 太郎");
    EXPECT_EQ(AddressSuggestions::searchQuery("Beta, Alpha"), "Alpha Beta");
}

TEST(AddressSuggestions, OneActiveContactWithoutTheAddress) {
    const QList<Contact> contacts{contact("c1", "Alpha Beta", {" OLD@x.io "}), contact("c2", "Twin"),
                                  contact("c3", "twin"), contact("c4", "Gone", {}, true)};
    EXPECT_EQ(AddressSuggestions::suggestion("Beta, Alpha", "New@X.io", contacts),
              (AddressSuggestion{"c1", "Alpha Beta", "new@x.io"}));
    EXPECT_EQ(AddressSuggestions::suggestion("Alpha Beta", "old@x.io", contacts), std::nullopt);
    // "Twin" and "twin" share one key, and with two candidates neither is suggested.
    EXPECT_EQ(AddressSuggestions::suggestion("Twin", "t@x.io", contacts), std::nullopt);
    EXPECT_EQ(AddressSuggestions::suggestion("Gone", "g@x.io", contacts), std::nullopt);
}

TEST(AddressSuggestions, GroupsAndSearchesOncePerName) {
    // Neither of these two yields a usable name: one is a bare address, the other has an address
    // as its name. They take no place among the groups, so Person 3 stays at position 3.
    QList<QString> participants{"only@x.io", "a@b <weird@x.io>"};
    for (int i = 0; i < 25; ++i)
        participants.append(QString("Person %1 <p%1@x.io>").arg(i));
    // Comes after 25 other names but still joins group 3, so the limit of 20 counts names and not
    // participants.
    participants.append("PERSON 3 <second@x.io>");
    const auto groups = AddressSuggestions::groupByName(participants, 20);
    ASSERT_EQ(groups.size(), 20);
    EXPECT_EQ(groups[3].addresses, (QList<QString>{"p3@x.io", "second@x.io"}));

    test::FakeClients clients;
    clients.contacts = {contact("c3", "Person 3", {"p3@x.io"})};
    const auto found = await(AddressSuggestions::suggestions(participants, clients));
    EXPECT_EQ(clients.searches.size(), 20);
    EXPECT_EQ(found, (QList<AddressSuggestion>{{"c3", "Person 3", "second@x.io"}}));

    test::FakeClients none;
    EXPECT_TRUE(await(AddressSuggestions::suggestions(QList<QString>{"only@x.io"}, none)).isEmpty());
    EXPECT_TRUE(none.searches.isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
