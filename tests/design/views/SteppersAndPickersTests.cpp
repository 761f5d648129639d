#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

struct RestoreLight {
    ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
};

int distance(QColor a, QColor b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A stepper that reads as a sentence, as the playbook's do.
QSpinBox* stepper(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(80, 4000);
    box->setSingleStep(100);
    box->setSuffix(QStringLiteral(" characters"));
    box->setValue(1200);
    return box;
}

// The room the field's text has: its contents less the platform's margins either side.
QRect textRoom(QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    room = room.marginsRemoved(field->textMargins());
    return room.adjusted(2, 0, -2, 0); // the line edit's own horizontal margin
}

// A wheel turn over the widget's middle, as the window system delivers one.
void turnWheel(QWidget* widget, int steps) {
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent as the window system's own, so it travels up to the parents that want it.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(widget, &wheel);
}

} // namespace

// A stepper shows its whole value at its own size and keeps a visible frame in both appearances;
// the text fields' frame and padding reached its inner editor, which cut the text and hid the
// box's frame in the dark.
TEST(Steppers, ShowTheirWholeValueInAVisibleFrame) {
    RestoreLight restore;
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        const std::string name = toWire(theme).toStdString();
        QWidget holder;
        holder.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&holder);
        QSpinBox* box = stepper(&holder);
        layout->addWidget(box, 0, Qt::AlignLeft);
        auto* text = new QLineEdit(QStringLiteral("A text field"), &holder);
        layout->addWidget(text);
        // Neither control has focus, whose frame is the accent's.
        auto* button = new QPushButton(QStringLiteral("Save"), &holder);
        layout->addWidget(button);
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        button->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();

        QLineEdit* field = box->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        const QRect room = textRoom(field);
        EXPECT_GE(room.width(), field->fontMetrics().horizontalAdvance(field->text())) << name;
        EXPECT_GE(room.height(), field->fontMetrics().height()) << name;

        // The box's edge stands apart from the window behind it as well as a text field's does.
        const auto edge = [&holder](QWidget* control) {
            const QImage image = holder.grab(control->geometry()).toImage();
            int strongest = 0;
            for (int x = 0; x < 3; ++x)
                strongest = std::max(strongest, distance(image.pixelColor(x, image.height() / 2),
                                                         OrvaneColor::windowBackground()));
            return strongest;
        };
        EXPECT_GE(edge(box), edge(text) - 6) << name;
        EXPECT_GE(edge(box), 20) << name;
    }
}

// Over a stepper or a picker that has no focus the wheel scrolls the page and changes nothing;
// once the control has focus, the wheel steps it.
TEST(Steppers, TheWheelStepsOnlyAFocusedControlAndOtherwiseScrollsThePage) {
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QSpinBox* box = stepper(page);
    auto* picker = new QComboBox(page);
    picker->addItems({QStringLiteral("Friendly"), QStringLiteral("Professional"), QStringLiteral("Concise")});
    auto* other = new QLineEdit(page);
    layout->addSpacing(300);
    layout->addWidget(box);
    layout->addWidget(picker);
    layout->addWidget(other);
    layout->addSpacing(1500);
    area.setWidget(page);
    area.resize(400, 600);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    other->setFocus(Qt::OtherFocusReason);

    struct Case {
        const char* name;
        QWidget* control;
        std::function<int()> value;
    };
    for (const Case& c : {Case{"stepper", box, [box] { return box->value(); }},
                          Case{"picker", picker, [picker] { return picker->currentIndex(); }}}) {
        other->setFocus(Qt::OtherFocusReason);
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(100);
        const int before = c.value();
        // The wheel over the inner editor reaches the control as well.
        QWidget* under = c.control->childAt(c.control->rect().center());
        turnWheel(under ? under : c.control, -1);
        EXPECT_EQ(c.value(), before) << c.name;
        EXPECT_GT(bar->value(), 100) << c.name;
        EXPECT_FALSE(c.control->hasFocus()) << c.name;

        c.control->setFocus(Qt::TabFocusReason);
        const int scrolled = bar->value();
        turnWheel(under ? under : c.control, -1);
        EXPECT_NE(c.value(), before) << c.name;
        EXPECT_EQ(bar->value(), scrolled) << c.name;
    }
}

} // namespace orvane::ORVANE_TEST_FILE
