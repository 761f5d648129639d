/*
 * Drives the CRM form fields as a user would, by typing, pressing Return and hiding a popup, and
 * compares the value each one reports with the text it shows. Text and value are kept apart: text
 * that cannot be read leaves the last good value in place and is flagged as unparsed, while empty
 * text clears the value. Tests that depend on focus or geometry show the widget first and wait for
 * the window system.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "design/fields/CrmFields.h"
#include "design/views/PullDownButton.h"
#include "design/views/TokenLabel.h"

namespace orvane::ORVANE_TEST_FILE {

TEST(MacMoneyField, NeverStoresAnAmountItDoesNotShow) {
    MacMoneyField field("Value", "USD", std::nullopt);
    QTest::keyClicks(field.edit(), "1,200.5");
    EXPECT_EQ(field.edit()->text(), "1,200.5"); // kept as typed while typing
    // The amount follows the typing with both USD decimals filled in; the edit's own text is
    // rewritten by Return.
    EXPECT_EQ(field.amount(), QString("1200.50"));
    QTest::keyClick(field.edit(), Qt::Key_Return);
    EXPECT_EQ(field.edit()->text(), "1200.50");

    // A decimal comma is refused, not read as 1.20050.
    field.edit()->setText("1.200,50");
    // setText emits textChanged but not textEdited, so the refusal must not depend on key events.
    EXPECT_EQ(field.amount(), QString("1200.50"));
    EXPECT_TRUE(field.hasUnparsedText());
    EXPECT_FALSE(field.isInvalid()); // no message while typing
    QTest::keyClick(field.edit(), Qt::Key_Return);
    EXPECT_TRUE(field.isInvalid());
    EXPECT_EQ(field.edit()->text(), "1.200,50");
    QTest::keyClicks(field.edit(), "0");
    EXPECT_FALSE(field.isInvalid()); // the next keystroke hides the message

    field.edit()->clear();
    // Empty text is an answer, not a refusal: it drops the 1200.50 that the unreadable text had
    // left in place.
    EXPECT_EQ(field.amount(), std::nullopt);
    EXPECT_FALSE(field.hasUnparsedText());
}

TEST(MacMoneyField, RoundsExactlyAndShowsTheCanonicalFormWhenShown) {
    MacMoneyField yen("Value", "JPY", QString("1200.5"));
    // Yen has no decimals, so 1200.5 rounds up to 1201, while the text passed in stays as given.
    EXPECT_EQ(yen.amount(), QString("1201"));
    EXPECT_EQ(yen.edit()->text(), "1200.5");
    MacMoneyField dollars("Value", "USD", std::nullopt);
    dollars.edit()->setText("1.005");
    // As a binary double 1.005 lies just below the half and would round to 1.00, so the digits
    // must be handled as decimals.
    EXPECT_EQ(dollars.amount(), QString("1.01"));
}

TEST(MacMoneyField, ClosingTheWindowWhileEditingReportsNothing) {
    auto* field = new MacMoneyField("Value", "USD", QString("12"));
    field->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(field));
    field->edit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->edit()->hasFocus(); }, 2000));
    int reports = 0;
    // Connected without a context object, so both counters live until the field's QObject base
    // goes and would still count a signal sent while its child widgets are destroyed.
    QObject::connect(field, &MacMoneyField::amountChanged, [&reports] { ++reports; });
    QObject::connect(field, &MacMoneyField::unparsedChanged, [&reports] { ++reports; });
    delete field; // the edit loses focus only once the field's members are gone
    EXPECT_EQ(reports, 0);
}

TEST(MacSocialFields, FollowerCountAndHandles) {
    MacSocialFields fields({});
    QTest::keyClicks(fields.followersEdit(), "12,500");
    EXPECT_EQ(fields.value().xFollowerCount, 12500);
    fields.followersEdit()->setText("12.5K");
    EXPECT_EQ(fields.value().xFollowerCount, 12500); // refused, not 125
    EXPECT_TRUE(fields.hasUnparsedText());
    fields.followersEdit()->clear();
    EXPECT_EQ(fields.value().xFollowerCount, std::nullopt);

    auto* linkedin = fields.networkEdit(FieldRules::SocialNetwork::linkedin);
    QTest::keyClicks(linkedin, "https://www.linkedin.com/in/ann-lee/");
    QTest::keyClick(linkedin, Qt::Key_Return);
    // The host and the closing slash are dropped, but the "in/" part stays in the stored handle.
    EXPECT_EQ(fields.value().linkedin, "in/ann-lee");
    auto* x = fields.networkEdit(FieldRules::SocialNetwork::x);
    QTest::keyClicks(x, "https://facebook.com/ann");
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(fields.value().x, "https://facebook.com/ann"); // left as typed
}

TEST(MacMultiValueField, CommaAddsAtOnceAndRepeatsAreDropped) {
    MacMultiValueField field("Add an email address", FieldRules::MultiValueKind::email, {});
    QTest::keyClicks(field.edit(), "Ann@Example.com,");
    EXPECT_EQ(field.values(), (QStringList{"ann@example.com"}));
    EXPECT_TRUE(field.edit()->text().isEmpty());
    field.edit()->setText("bob@example.com; ANN@example.com; cy@nowhere");
    EXPECT_EQ(field.values(), (QStringList{"ann@example.com", "bob@example.com", "cy@nowhere"}));
    EXPECT_EQ(field.footnote(), "Enter a valid email address");
    field.remove("bob@example.com");
    EXPECT_EQ(field.values(), (QStringList{"ann@example.com", "cy@nowhere"}));
    // No comma follows, so a field that adds only at separators would lose this address without
    // the commit below.
    QTest::keyClicks(field.edit(), "dee@example.com");
    field.commitPending(); // the sheet's pre-save commit
    EXPECT_EQ(field.values().last(), "dee@example.com");
}

TEST(MacLocationField, EditsAreKeptWhenTheEditorCloses) {
    MacLocationField field(std::nullopt);
    field.open();
    EXPECT_FALSE(field.clearButton()->isEnabled());
    field.partEdits()[0]->setText("  1 Main St ");
    field.partEdits()[2]->setText("Oslo");
    // Hiding the editor is what stores the parts; no Return or button is involved.
    field.editor()->hide(); // dismissed by a click outside
    ASSERT_TRUE(field.location());
    EXPECT_EQ(field.location()->line1, QString("1 Main St"));
    // The summary shows the part at index 2 and leaves out the street line from index 0.
    EXPECT_EQ(field.location()->summary(), "Oslo");
    field.open();
    field.clear();
    EXPECT_FALSE(field.location());
    field.open();
    // Parts holding only spaces count as empty, so closing must give no location rather than a
    // blank one.
    for (auto* edit : field.partEdits()) {
        edit->setText("   ");
    }
    field.editor()->hide();
    EXPECT_FALSE(field.location());
}

TEST(MultiSelectMenu, SummaryFollowsChoiceOrder) {
    // "gone" is selected but is not among the choices: the summary passes over it, yet selected()
    // must keep it so that an edit does not drop it.
    MultiSelectMenu menu("Companies", {{"a", "Acme"}, {"b", "Beta"}}, {"gone"});
    EXPECT_EQ(menu.summary(), "None");
    menu.toggle("b");
    menu.toggle("a");
    EXPECT_EQ(menu.summary(), "Beta, Acme");
    menu.toggle("b");
    // The selection goes from gone to gone, b, then gone, b, a, and ends as gone, a.
    EXPECT_EQ(menu.selected(), (QStringList{"gone", "a"}));
    MultiSelectMenu empty("Companies", {}, {});
    // Asserted, not just expected, because the next line indexes the first action.
    ASSERT_EQ(empty.button()->menu()->actions().size(), 1);
    EXPECT_EQ(empty.button()->menu()->actions()[0]->text(), "Nothing to choose from yet.");
}

TEST(MultiSelectMenu, TheButtonKeepsItsNaturalSizeInAWideRow) {
    MultiSelectMenu menu("Companies", {{"a", "Acme"}, {"b", "Beta"}}, {"a"});
    menu.resize(600, menu.sizeHint().height());
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    auto* button = qobject_cast<PullDownButton*>(menu.button());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->width(), button->sizeHint().width());
    // QRect::right() is left + width - 1, so a button flush with the edge of a 600 wide row ends
    // at 599.
    EXPECT_EQ(button->geometry().right(), menu.width() - 1);
    menu.toggle("b");
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    EXPECT_EQ(button->text(), "Acme, Beta");
    EXPECT_EQ(button->width(), button->sizeHint().width()) << "the summary grows the button";
}

TEST(MacMoneyField, ShowsItsTitleBeforeTheAmount) {
    MacMoneyField field("Estimated ARR", "USD", QString("1200000"));
    field.resize(420, field.sizeHint().height());
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    TokenLabel* title = field.titleLabel();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Estimated ARR");
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->buddy(), field.edit());
    // geometry() is relative to the parent, so this comparison needs the title and the edit to
    // share one.
    EXPECT_LT(title->geometry().right(), field.edit()->geometry().left());
}

} // namespace orvane::ORVANE_TEST_FILE
