/*
 * Checks a table of name and email pairs against the initials AvatarView derives from them.
 */
#include <gtest/gtest.h>

#include "design/views/Glyphs.h"

namespace orvane::ORVANE_TEST_FILE {

// Whitespace, underscores, hyphens and dots all part words, so "mia_k-lee.o" gives MK. A blank
// name falls back to the email, and "?" stands where neither yields a letter.
TEST(AvatarView, InitialsAreTheFirstLettersOfTheFirstTwoWords) {
    const struct {
        std::optional<QString> name;
        std::optional<QString> email;
        QString initials;
    } cases[] = {
        {"Rowan Hale", std::nullopt, "RH"},  {"  jon  ebbe quist ", std::nullopt, "JE"},
        {"ada", std::nullopt, "A"},          {"mia_k-lee.o", std::nullopt, "MK"},
        {"a\tb", std::nullopt, "AB"},        {"émile zola", std::nullopt, "ÉZ"},
        {"   ", "li.wen@example.com", "LW"}, {std::nullopt, "--x@example.com", "X"},
        {std::nullopt, std::nullopt, "?"},   {"._-", std::nullopt, "?"},
    };
    for (const auto& [name, email, initials] : cases)
        EXPECT_EQ(AvatarView::initials(name, email), initials) << name.value_or("-").toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
