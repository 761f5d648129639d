// Every editable control of every sheet the gallery opens, in both themes, as the window
// draws it: its frame and its fill stand apart from the surface around it.

#include "app/shell/MainWindowView.h"
#include "design/theme/ControlSheets.h"
#include "design/theme/OrvaneAppearance.h"
#include "gallery/AppSheets.h"

#include <gtest/gtest.h>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::StringLiterals;

namespace {

// The least step, in levels of the colour channel that differs most, at which a frame and a
// fill are seen apart from their surface.
constexpr int frameStep = 24;
constexpr int fillStep = 6;
// The most a fill may differ: a tint, not a dark box its text disappears in.
constexpr int fillMost = 48;

int step(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The controls a person types or picks a value in.
bool isEditable(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        const QWidget* parent = widget->parentWidget();
        // A stepper's or picker's editor is the box around it.
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
            return false;
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

QString describe(const QWidget* widget) {
    QString name = widget->accessibleName();
    if (name.isEmpty())
        name = widget->objectName();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget); line && name.isEmpty())
        name = line->placeholderText();
    return QString::fromLatin1(widget->metaObject()->className()) + u" \u201C"_s + name + u"\u201D"_s;
}

// The colour most of the points just outside the control have: the surface it sits on.
QRgb surfaceAround(const QImage& image, const QRect& place) {
    const int gap = 4;
    const QList<QPoint> outside{{place.left() - gap, place.center().y()},
                                {place.right() + gap, place.center().y()},
                                {place.center().x(), place.top() - gap},
                                {place.center().x(), place.bottom() + gap}};
    QHash<QRgb, int> seen;
    QRgb best = 0;
    for (const QPoint& point : outside) {
        if (!image.rect().contains(point))
            continue;
        const QRgb colour = image.pixel(point);
        if (++seen[colour] > seen.value(best))
            best = colour;
    }
    return best;
}

} // namespace

TEST(SheetFieldLook, EveryEditableControlOfEverySheetStandsOutFromItsSurfaceInBothThemes) {
    AppSheetWalk walk;
    ASSERT_TRUE(walk.started());
    const QList<AppSheet> sheets = appSheets();
    ASSERT_FALSE(sheets.isEmpty());
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        for (const AppSheet& sheet : sheets) {
            SCOPED_TRACE(
                (sheet.name + (theme == OrvaneTheme::dark ? u" in dark"_s : u" in light"_s)).toStdString());
            QDialog* shown = openAppSheet(walk, sheet);
            ASSERT_NE(shown, nullptr) << "the sheet did not open";
            // Looked at as it opens to a person, without a focus ring in the way.
            shown->setFocus();
            for (QWidget* widget : shown->findChildren<QWidget*>()) {
                if (!widget->isVisible() || !isEditable(widget) ||
                    widget->property(ControlSheets::documentFieldKey).toBool())
                    continue;
                SCOPED_TRACE(describe(widget).toStdString());
                // Scrolled into sight within the sheet, as a person scrolls to it.
                for (QWidget* up = widget->parentWidget(); up && up != shown->parentWidget();
                     up = up->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(up))
                        area->ensureWidgetVisible(widget, 0, 8);
                QCoreApplication::processEvents();
                const QRect local = widget->rect();
                const QList<QPoint> measured{
                    {0, local.center().y()}, {local.center().x(), 0}, {local.center().x(), 2}};
                const QRegion inSight = widget->visibleRegion();
                ASSERT_TRUE(std::all_of(measured.begin(), measured.end(), [&](const QPoint& point) {
                    return inSight.contains(point);
                })) << "not in sight";
                const QImage image = walk.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                const qreal scale = image.devicePixelRatio();
                const QRect place(widget->mapTo(walk.window(), QPoint(0, 0)) * scale, widget->size() * scale);
                const QRgb surface = surfaceAround(image, place);
                // The frame on the left and top edges; the fill just inside the top edge,
                // above any text.
                const int frame = std::min(step(image.pixel(place.left(), place.center().y()), surface),
                                           step(image.pixel(place.center().x(), place.top()), surface));
                const int fill = step(image.pixel(place.center().x(), place.top() + 2), surface);
                EXPECT_GE(frame, frameStep) << "frame " << frame << " levels from its surface";
                EXPECT_GE(fill, fillStep) << "fill " << fill << " levels from its surface";
                EXPECT_LE(fill, fillMost) << "fill " << fill << " levels from its surface";
            }
        }
    }
    walk.closeSheets();
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

// However tall a sheet, over the smallest window it leaves the menu bar clear.
TEST(SheetFieldLook, EverySheetOverTheSmallestWindowKeepsClearOfTheMenuBar) {
    AppSheetWalk walk;
    ASSERT_TRUE(walk.started());
    const QMenuBar* bar = walk.window()->menuBar();
    ASSERT_TRUE(bar && bar->isVisible());
    for (const AppSheet& sheet : appSheets()) {
        SCOPED_TRACE(sheet.name.toStdString());
        QDialog* shown = openAppSheet(walk, sheet);
        ASSERT_NE(shown, nullptr) << "the sheet did not open";
        ASSERT_EQ(walk.window()->size(), QSize(960, 600));
        const QRect place(shown->mapTo(walk.window(), QPoint(0, 0)), shown->size());
        EXPECT_GT(place.top(), bar->geometry().bottom()) << "at " << place.top();
        EXPECT_LE(place.bottom(), walk.window()->rect().bottom());
    }
    walk.closeSheets();
}

} // namespace orvane::ORVANE_TEST_FILE
