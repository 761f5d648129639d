/*
 * Checks the geometry and the painting of a pull-down button. One test sizes the button to its own
 * hint and compares the rectangles of symbol, text and chevron. The other grabs the button with
 * and without a backdrop in both themes and four states, expects equal pixels, and reads the
 * running count of kept pictures to tell a reused picture from a new one.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "design/page/PageChrome.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/views/KeptPicture.h"
#include "design/views/PullDownButton.h"

namespace orvane::ORVANE_TEST_FILE {

TEST(PullDownButton, SymbolTextAndChevronEachKeepTheirRoom) {
    PullDownButton button("All priorities");
    button.setSymbol("line.3.horizontal.decrease");
    button.setMenu(new QMenu(&button));
    // At its own size hint the button has no room beyond what it asked for, so an overlap or a cut
    // text would show here.
    button.resize(button.sizeHint());
    const QRect symbol = button.symbolRect();
    const QRect text = button.textRect();
    const QRect chevron = button.chevronRect();
    EXPECT_GE(symbol.left(), 8) << "the symbol touches the border";
    EXPECT_GT(text.left(), symbol.right());
    EXPECT_GT(chevron.left(), text.right()) << "the chevron sits after the text, not under it";
    EXPECT_LE(chevron.right(), button.width() - 8);
    EXPECT_EQ(chevron.center().y(), text.center().y());
    EXPECT_GE(text.width(), std::ceil(QFontMetricsF(button.font()).horizontalAdvance(button.text())))
        << "the text is cut at its own size";
    // A longer text asks for more room.
    const int before = button.sizeHint().width();
    button.setText("No priority and more");
    EXPECT_GT(button.sizeHint().width(), before);
}

// Drawn from a kept picture on the colour it lies on, a pull-down leaves the pixels it leaves
// drawn directly, plain, pressed, focused and disabled, in both appearances; drawn again, it
// is not drawn anew.
TEST(PullDownButton, FromAKeptPictureLooksAsDrawnDirectly) {
    enum class State { plain, pressed, focused, disabled };
    const int first = keptPicturesDrawn();
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        for (const State state : {State::plain, State::pressed, State::focused, State::disabled}) {
            const auto grab = [state](bool kept) {
                // Page and button are made anew for each grab, so a picture that a later grab
                // finds again must be kept outside the button.
                QWidget page;
                fillWithToken(&page, [] { return OrvaneColor::background(); });
                auto* button = new PullDownButton("All priorities", &page);
                button->setSymbol("line.3.horizontal.decrease");
                if (kept)
                    button->setBackdrop([] { return OrvaneColor::background(); });
                button->setGeometry(QRect(QPoint(7, 5), button->sizeHint()));
                button->setDown(state == State::pressed);
                button->setEnabled(state != State::disabled);
                page.resize(220, 40);
                page.show();
                if (state == State::focused)
                    button->setFocus();
                // turn: for what is already posted (layout, paint)
                QTest::qWait(0);
                return page.grab().toImage();
            };
            const QImage direct = grab(false);
            EXPECT_EQ(grab(true), direct) << int(theme) << " " << int(state);
            // Read after the first kept grab, which may have drawn the picture; the second one
            // must leave the count as it is.
            const int drawn = keptPicturesDrawn();
            EXPECT_EQ(grab(true), direct) << int(theme) << " " << int(state);
            EXPECT_EQ(keptPicturesDrawn(), drawn);
        }
    }
    EXPECT_GT(keptPicturesDrawn(), first) << "nothing was kept";
    // The theme is shared by the whole process, so it is put back to light for the tests that
    // follow.
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

} // namespace orvane::ORVANE_TEST_FILE
