/*
 * Compares two ways of styling the same widgets: with the look's rules set as one application-wide
 * sheet, which serves as the reference, and with none, where the controls have to come by the
 * rules themselves. A widget is built, shown and grabbed once each way, and the two images must be
 * equal. Further tests pin when a menu and a menu bar's extension button get their rules, and
 * which widgets carry none. The theme and the application sheet are shared by the whole process,
 * so each test puts them back when it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "design/page/PageViewPicker.h"
#include "design/theme/ControlSheets.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The destructor runs even when a failed ASSERT returns early, so a dark theme or leftover
// application sheet does not leak into the next test.
struct RestoreLight {
    ~RestoreLight() {
        qApp->setStyleSheet(QString());
        OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    }
};

// picture() calls `build` before the host is shown and `afterShown` afterwards, skipping it when
// empty. The widget `build` returns is the one grabbed, and it may sit in a box inside the host.
struct Case {
    const char* name;
    // Builds the pictured widget inside `host`.
    std::function<QWidget*(QWidget* host)> build;
    // What happens to it once it is shown.
    std::function<void(QWidget*)> afterShown = {};
};

// The property is set before the button is first shown, so rules that select on it apply from its
// first polish; with null it stays an ordinary button.
QPushButton* button(QWidget* host, const char* property = nullptr) {
    auto* made = new QPushButton(QStringLiteral("Save changes"), host);
    if (property)
        made->setProperty(property, true);
    return made;
}

void hover(QWidget* widget) {
    // From off the control, so the pointer enters it whatever the case before left.
    QTest::mouseMove(widget->window(), QPoint(widget->window()->width() - 1, widget->window()->height() - 1));
    QTest::mouseMove(widget, widget->rect().center());
    // picture() grabs right after this, so queued pointer events have to be handled first.
    QCoreApplication::processEvents();
}

// `dark` is the appearance the picture ends in. With `switchToDark` as well, the widget is built
// and shown in the light one and the theme changes just before the grab, so it has to take new
// rules while alive.
QImage picture(const Case& shown, bool dark, bool applicationSheet, bool switchToDark = false) {
    OrvaneAppearance::instance().setTheme(dark && !switchToDark ? OrvaneTheme::dark : OrvaneTheme::light);
    qApp->setStyleSheet(applicationSheet ? OrvaneAppearance::styleSheet(dark) : QString());
    auto host = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(host.get());
    QWidget* widget = shown.build(host.get());
    // A widget built inside a box is laid out through that box: adding the widget itself would
    // reparent it to the host, out of reach of the box's sheet.
    column->addWidget(widget->parentWidget() == host.get() ? widget : widget->parentWidget());
    host->resize(320, 160);
    host->show();
    if (shown.afterShown)
        shown.afterShown(widget);
    if (switchToDark)
        OrvaneAppearance::instance().setTheme(OrvaneTheme::dark);
    const QImage image = widget->grab().toImage();
    qApp->setStyleSheet(QString());
    return image;
}

} // namespace

// Each control carries the look's rules as its own sheet. It must look exactly as it did under
// one application-wide sheet of the same rules, including where its own sheet, or a sheet of
// the widget around it, says otherwise: those win for every property they set.
TEST(ControlSheets, ControlsLookAsUnderOneApplicationSheet) {
    RestoreLight restore;
    // The checks after the loop pick cases by position: 0 is the push button, 5 the hovered one
    // and 7 the checked one. Inserting a case before these means changing the indices too.
    const QList<Case> cases{
        {"a push button", [](QWidget* host) { return button(host); }},
        {"a primary button", [](QWidget* host) { return button(host, "prominent"); }},
        {"a disabled primary button",
         [](QWidget* host) {
             QPushButton* made = button(host, "prominent");
             made->setEnabled(false);
             return made;
         }},
        {"a plain button", [](QWidget* host) { return button(host, "plain"); }},
        {"a link button", [](QWidget* host) { return button(host, "link"); }},
        {"a hovered button", [](QWidget* host) { return button(host); }, hover},
        {"a disabled button",
         [](QWidget* host) {
             QPushButton* made = button(host);
             made->setEnabled(false);
             return made;
         }},
        {"a checked button",
         [](QWidget* host) {
             QPushButton* made = button(host);
             made->setCheckable(true);
             made->setChecked(true);
             return made;
         }},
        {"a button with a font of its own",
         [](QWidget* host) {
             QPushButton* made = button(host);
             made->setFont(OrvaneFont::subheadline());
             return made;
         }},
        {"a pressed button", [](QWidget* host) { return button(host); },
         [](QWidget* widget) { static_cast<QPushButton*>(widget)->setDown(true); }},
        {"a hovered button with a fill of its own",
         [](QWidget* host) {
             QPushButton* made = button(host);
             // This rule names no hover state, yet Qt prefers a widget's own sheet to an inherited
             // one whatever the specificity of the rules. The fill therefore has to survive
             // hovering, even against a more specific hover rule of the look.
             made->setStyleSheet(QStringLiteral("QPushButton { background: #123456; border: none; }"));
             return made;
         },
         hover},
        {"a button given a sheet after it was shown", [](QWidget* host) { return button(host); },
         [](QWidget* widget) {
             // The button has been shown with the look's rules by now, so this covers joining a
             // sheet to them late. The padding affects its size as well as its drawing.
             widget->setStyleSheet(QStringLiteral("QPushButton { color: #118833; padding: 8px; }"));
         }},
        {"a button with an icon beside its text",
         [](QWidget* host) {
             QPushButton* made = button(host);
             made->setIcon(OrvaneSymbols::icon(QStringLiteral("plus"), OrvaneColor::textBody(), 14));
             return made;
         }},
        {"a button made primary after it was shown", [](QWidget* host) { return button(host); },
         [](QWidget* widget) {
             widget->setProperty("prominent", true);
             // Qt does not evaluate property selectors again when a dynamic property changes;
             // polishing anew makes the primary rules take hold.
             widget->style()->unpolish(widget);
             widget->style()->polish(widget);
         }},
        {"a checked tool button",
         [](QWidget* host) {
             auto* made = new QToolButton(host);
             made->setText(QStringLiteral("Board"));
             made->setCheckable(true);
             made->setChecked(true);
             return made;
         }},
        {"a hovered tool button with padding of its own",
         [](QWidget* host) {
             auto* made = new QToolButton(host);
             made->setText(QStringLiteral("Due date"));
             made->setStyleSheet(QStringLiteral("QToolButton { padding: 2px 4px; }"));
             return made;
         },
         hover},
        {"a disabled button in a tinted box",
         [](QWidget* host) {
             auto* box = new QWidget(host);
             // Declarations without a selector reach the box's children too. The nearer sheet
             // outranks the application's, so its colour wins even over the look's colour for
             // disabled buttons.
             box->setStyleSheet(QStringLiteral("color: #aa2200;"));
             auto* inner = new QVBoxLayout(box);
             QPushButton* made = button(box);
             made->setEnabled(false);
             inner->addWidget(made);
             return made;
         }},
        {"a disabled check box in a box that styles check boxes",
         [](QWidget* host) {
             auto* box = new QWidget(host);
             box->setStyleSheet(QStringLiteral("QCheckBox { color: #aa2200; spacing: 10px; }"));
             auto* inner = new QVBoxLayout(box);
             auto* made = new QCheckBox(QStringLiteral("Show tips"), box);
             made->setEnabled(false);
             inner->addWidget(made);
             return made;
         }},
        {"a field",
         [](QWidget* host) {
             auto* made = new QLineEdit(host);
             made->setText(QStringLiteral("Kitchen tiles"));
             return made;
         }},
        {"a text editor",
         [](QWidget* host) {
             auto* made = new QPlainTextEdit(host);
             made->setPlainText(QStringLiteral("Two samples on Thursday."));
             made->setFixedHeight(60);
             return made;
         }},
        {"a check box and a radio button",
         [](QWidget* host) {
             auto* box = new QWidget(host);
             auto* inner = new QVBoxLayout(box);
             auto* check = new QCheckBox(QStringLiteral("Keep listening"), box);
             check->setChecked(true);
             inner->addWidget(check);
             inner->addWidget(new QRadioButton(QStringLiteral("Every minute"), box));
             return static_cast<QWidget*>(check);
         }},
        {"a panel",
         [](QWidget* host) {
             auto* made = new QWidget(host);
             made->setAttribute(Qt::WA_StyledBackground, true);
             made->setProperty("panel", true);
             made->setFixedSize(120, 60);
             return made;
         }},
    };
    for (const Case& shown : cases) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(shown.name) + (dark ? ", dark" : ", light"));
            // The reference comes from the application sheet; the second picture has just what the
            // control brings itself.
            const QImage expected = picture(shown, dark, true);
            const QImage drawn = picture(shown, dark, false);
            // Two null images compare equal, so an empty grab would otherwise pass unnoticed.
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(drawn, expected);
        }
    }
    // The hovered and checked looks are drawn, so the cases above compare them.
    EXPECT_NE(picture(cases[5], false, false), picture(cases[0], false, false));
    EXPECT_NE(picture(cases[7], false, false), picture(cases[0], false, false));
    {
        // A plain button takes its rules through a kept one, without a sheet of its own.
        QWidget host;
        QPushButton* plain = button(&host);
        host.show();
        EXPECT_TRUE(plain->styleSheet().isEmpty());
        EXPECT_NE(ControlSheets::sharedRulesOf(plain), nullptr);
    }
    // A change of appearance gives every control the rules of the new one.
    const Case changed{"a primary button", [](QWidget* host) { return button(host, "prominent"); }};
    // The left picture starts light and turns dark while shown; the right one is built dark under
    // the application sheet. The next line repeats this for an ordinary button, and the last one
    // checks that light still matches after dark has been used.
    EXPECT_EQ(picture(changed, true, false, true), picture(changed, true, true));
    EXPECT_EQ(picture(cases[0], true, false, true), picture(cases[0], true, true));
    EXPECT_EQ(picture(cases[0], false, false), picture(cases[0], false, true));
}

// Rows, labels and pages, which no rule is written for, carry no sheet and are drawn by the style
// alone, as does a control that paints and measures itself (a view picker's pill); a scroll area
// loses its frame without a sheet, which would reach everything inside it.
TEST(ControlSheets, OnlyControlsCarrySheets) {
    RestoreLight restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Recently touched"), &window);
    auto* tool = new QToolButton(&window);
    tool->setText(QStringLiteral("Filter"));
    auto* area = new QScrollArea(&window);
    // Gives the area a frame to lose, so that NoFrame below shows it was taken away.
    area->setFrameShape(QFrame::StyledPanel);
    auto* content = new QWidget;
    auto* inside = new QLabel(QStringLiteral("AB-1"), content);
    area->setWidget(content);
    auto* pill = new PagePill(QStringLiteral("Active"), true, &window);
    column->addWidget(label);
    column->addWidget(tool);
    column->addWidget(area);
    column->addWidget(pill);
    window.show();
    for (QWidget* plain : {static_cast<QWidget*>(label), &window, content, static_cast<QWidget*>(inside),
                           static_cast<QWidget*>(area), static_cast<QWidget*>(pill)}) {
        SCOPED_TRACE(plain->metaObject()->className());
        EXPECT_TRUE(plain->styleSheet().isEmpty());
        // Qt gives a widget reached by a sheet, its own or a parent's, a wrapping style, so an
        // equal pointer also rules out a sheet inherited from above.
        EXPECT_EQ(plain->style(), QApplication::style());
    }
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    // The tool button is the counterpart: its styleSheet() holds the look's rules, while
    // ownSheet() leaves them out and is empty because the test set none.
    EXPECT_TRUE(tool->styleSheet().contains(QStringLiteral("QToolButton:hover")));
    EXPECT_TRUE(ControlSheets::ownSheet(tool).isEmpty());
}

// A menu takes its rules as it is about to show, before it measures itself, so it opens at the
// size and with the look it has under an application-wide sheet.
TEST(ControlSheets, AMenuTakesItsRulesAsItOpens) {
    RestoreLight restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    auto opened = [](bool applicationSheet) {
        qApp->setStyleSheet(applicationSheet ? OrvaneAppearance::styleSheet(false) : QString());
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Rename workspace"));
        menu->addAction(QStringLiteral("Leave"));
        // Polishing alone must not bring the rules; the flag read next would be true if it did.
        menu->ensurePolished();
        const bool sheetBeforeOpening = !menu->styleSheet().isEmpty();
        // popup() returns at once, unlike exec(), so the open menu can be measured and grabbed
        // here.
        menu->popup(QPoint(40, 40));
        const QSize size = menu->size();
        const QImage image = menu->grab().toImage();
        const bool sheetWhenOpen = menu->styleSheet().contains(QStringLiteral("QMenu::item:selected"));
        qApp->setStyleSheet(QString());
        return std::make_tuple(sheetBeforeOpening, sheetWhenOpen, size, image);
    };
    const auto [beforeOpening, whenOpen, size, image] = opened(false);
    // Just the size and the image of this result are compared. The two flags describe the menu's
    // own sheet, which matters in the first run.
    const auto expected = opened(true);
    EXPECT_FALSE(beforeOpening);
    EXPECT_TRUE(whenOpen);
    EXPECT_EQ(size, std::get<2>(expected));
    EXPECT_EQ(image, std::get<3>(expected));
}

// A menu bar's extension button takes its rules only when the bar runs out of room and shows
// it, and then looks as it does under an application-wide sheet.
TEST(ControlSheets, ABarsExtensionButtonTakesItsRulesAsItShows) {
    RestoreLight restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    auto shown = [](bool applicationSheet, int width) {
        qApp->setStyleSheet(applicationSheet ? OrvaneAppearance::styleSheet(false) : QString());
        QWidget window;
        auto* bar = new QMenuBar(&window);
        for (const char* title : {"File", "Edit", "View", "Go", "Issue", "Account", "Window", "Help"})
            bar->addMenu(QString::fromLatin1(title));
        window.resize(width, 80);
        bar->resize(width, bar->sizeHint().height());
        window.show();
        QCoreApplication::processEvents();
        // Qt's internal object name for the button. The lookup may yield null, which the checks
        // below turn into false and an empty image.
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        const bool visible = extension && extension->isVisible();
        const bool sheet = extension && extension->styleSheet().contains(QStringLiteral("QToolButton"));
        const QImage image = visible ? extension->grab().toImage() : QImage();
        qApp->setStyleSheet(QString());
        return std::make_tuple(visible, sheet, image);
    };
    // At 900 pixels the eight titles fit and the button stays hidden without rules; at 120 they do
    // not. The ASSERT on the narrow bar keeps two empty images from passing as equal.
    const auto [wideShown, wideSheet, wideImage] = shown(false, 900);
    EXPECT_FALSE(wideShown);
    EXPECT_FALSE(wideSheet);
    const auto [narrowShown, narrowSheet, narrowImage] = shown(false, 120);
    ASSERT_TRUE(narrowShown);
    EXPECT_TRUE(narrowSheet);
    EXPECT_EQ(narrowImage, std::get<2>(shown(true, 120)));
}

// A disabled menu item reads as unavailable in both appearances: its text is fainter than an
// enabled item's.
TEST(ControlSheets, DisabledMenuItemsLookDisabled) {
    RestoreLight restore;
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        QMenu menu;
        QAction* enabled = menu.addAction(QStringLiteral("Copy"));
        // Both items have the same text, so their glyphs match and the difference in strength
        // comes from how each state is drawn.
        QAction* disabled = menu.addAction(QStringLiteral("Copy"));
        disabled->setEnabled(false);
        menu.popup(QPoint(40, 40));
        const QImage image = menu.grab().toImage();
        const QColor surface = OrvaneColor::surface();
        // Finds the pixel in the item's rectangle that differs most from the surface colour in any
        // one channel. If text at 40 on a surface of 255 gives 215 for the enabled item, the
        // disabled one must stay below 215 * 3 / 4 = 161.
        const auto strongest = [&](QAction* action) {
            const QRect area = menu.actionGeometry(action);
            int most = 0;
            // QRect's bottom() and right() are the last row and column inside the rectangle, hence
            // <=.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    most = std::max({most, std::abs(pixel.red() - surface.red()),
                                     std::abs(pixel.green() - surface.green()),
                                     std::abs(pixel.blue() - surface.blue())});
                }
            return most;
        };
        EXPECT_LT(strongest(disabled), strongest(enabled) * 3 / 4) << toWire(theme).toStdString();
        menu.close();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
