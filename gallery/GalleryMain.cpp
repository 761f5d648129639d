// Shows every shared view with the preview samples, in the light and the dark appearance,
// and writes one picture per screen into the folder given on the command line; the sheets
// also as they are shown, inside a 960 × 600 window, and then every sheet of the application
// over its own main window in the demo workspace (AppSheets.cpp).
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include "design/fields/CrmFields.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/FormSheetChrome.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRows.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SheetOverlay.h"
#include "design/preview/PreviewSamples.h"
#include "design/theme/FocusRing.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/views/Chips.h"
#include "design/views/Glyphs.h"
#include "design/views/IssueRowView.h"
#include "design/views/PullDownButton.h"
#include "design/views/ReentryViews.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "gallery/AppSheets.h"

using namespace orvane;
using namespace Qt::StringLiterals;

namespace {

// Makes the small heading that stands over a group or beside a row. The colour is handed over as a
// function rather than a value, which leaves it to the label when to read it.
QWidget* caption(const QString& text) {
    return new TokenLabel(text, OrvaneFont::eyebrow(), [] { return OrvaneColor::textTertiary(); });
}

// Sets the widgets side by side in a new holder, whose layout becomes their parent's layout once
// the holder takes them over. A widget can have one parent only, so each one passed in must be new
// and not already in another row.
QWidget* row(QList<QWidget*> widgets) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    // The stretch takes the width left over, so the widgets stay together at the left instead of
    // being spread across the screen.
    layout->addStretch(1);
    return holder;
}

// The issues page: head, view picker and the table of sample issues, sorted by priority.
QWidget* issuesPage(QList<IssueRowModel>* issues) {
    auto* newIssue = new QPushButton(u"New issue"_s);
    // A dynamic property, not one that QPushButton declares: a misspelt name would still compile
    // and would only leave the look off. controlsScreen sets the same name for its primary button.
    newIssue->setProperty("prominent", true);
    // Entry 1, "Active", is shown as picked. The pick is for show: the count in the head and the
    // rows of the table both cover the whole list.
    auto* picker = new PageViewPicker({{0, u"All"_s}, {1, u"Active"_s}, {2, u"Backlog"_s}}, 1);
    auto* head =
        new PageHead(u"Issues"_s, u"Engineering"_s, u"%1 issues"_s.arg(issues->size()), {newIssue}, {picker});
    auto* table = new PageTable;
    // The column functions work on row numbers and look the issue up through the captured pointer
    // at each call. The list must therefore outlive the page and must not shrink while the page is
    // in use; main keeps it for the whole run. Labels and Due pass nullptr in place of a
    // comparison.
    table->setColumns({
        PageColumn{u"Priority"_s, u""_s, PageColumnWidth::fixed(20), Qt::AlignLeft,
                   [issues](int a, int b) { return (*issues)[a].priority > (*issues)[b].priority; },
                   [issues](int r) {
                       PageCell cell;
                       const auto priority = (*issues)[r].priority;
                       // The priority is captured by value, so painting needs neither the list nor
                       // the row number.
                       cell.paint = [priority](QPainter& p, const QRect& rect) {
                           // Centres the 16-pixel glyph on the row. In a cell 40 pixels high that
                           // starts at 0, center().y() is 19, so the glyph runs from 11 to 27.
                           PriorityGlyph::paint(p, QRectF(rect.left(), rect.center().y() - 8, 16, 16),
                                                priority);
                       };
                       return cell;
                   }},
        PageColumn{u"ID"_s,
                   {},
                   PageColumnWidth::fixed(68),
                   Qt::AlignLeft,
                   [issues](int a, int b) { return (*issues)[a].identifier < (*issues)[b].identifier; },
                   [issues](int r) {
                       return PageCell{(*issues)[r].identifier, OrvaneColor::textTertiary()};
                   }},
        PageColumn{u"Status"_s,
                   {},
                   PageColumnWidth::fixed(120),
                   Qt::AlignLeft,
                   [issues](int a, int b) { return (*issues)[a].statusType < (*issues)[b].statusType; },
                   [issues](int r) {
                       PageCell cell;
                       // A copy of the whole issue, because the paint function needs both the
                       // status type and its name after this function has returned.
                       const auto model = (*issues)[r];
                       cell.paint = [model](QPainter& p, const QRect& rect) {
                           // Half of 14 is taken off the centre, as half of 16 is for the priority
                           // glyph, so both glyphs sit on the same middle line.
                           StatusGlyph::paint(p, QRectF(rect.left(), rect.center().y() - 7, 14, 14),
                                              model.statusType, statusTypeColor(model.statusType));
                           p.setPen(OrvaneColor::textBody());
                           // The text starts 20 pixels in: 14 for the glyph and 6 of gap. A change
                           // of the glyph's size has to be carried over here.
                           p.drawText(rect.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                      model.statusName);
                       };
                       return cell;
                   }},
        PageColumn{u"Title"_s,
                   {},
                   PageColumnWidth::flex(160, 4),
                   Qt::AlignLeft,
                   [issues](int a, int b) { return (*issues)[a].title < (*issues)[b].title; },
                   [issues](int r) {
                       return PageCell{(*issues)[r].title, OrvaneColor::textPrimary()};
                   }},
        PageColumn{u"Labels"_s,
                   {},
                   PageColumnWidth::flex(90, 1.4),
                   Qt::AlignLeft,
                   nullptr,
                   [issues](int r) {
                       // Two labels named "Bug" and "Design" give "Bug, Design"; an issue without
                       // labels gives an empty text.
                       QStringList names;
                       for (const auto& label : (*issues)[r].labels) {
                           names.append(label.name);
                       }
                       return PageCell{names.join(u", "_s)};
                   }},
        PageColumn{u"Assignee"_s,
                   {},
                   PageColumnWidth::flex(110, 1.2),
                   Qt::AlignLeft,
                   [issues](int a, int b) {
                       // An issue without an assignee compares as an empty name, so it comes
                       // before every named one in this order. The dash that its cell shows plays
                       // no part in sorting.
                       return (*issues)[a].assigneeName.value_or(QString()) <
                              (*issues)[b].assigneeName.value_or(QString());
                   },
                   [issues](int r) { return PageCell{(*issues)[r].assigneeName.value_or(u"—"_s)}; }},
        PageColumn{
            u"Due"_s,
            {},
            PageColumnWidth::fixed(80),
            Qt::AlignLeft,
            nullptr,
            [issues](int r) {
                // A missing date leaves the cell's text empty, where a missing assignee shows a
                // dash.
                return PageCell{(*issues)[r].dateText.value_or(QString()), OrvaneColor::textSecondary()};
            }},
    });
    // Gives the table the number of rows and a way from a row number to the issue's id. The count
    // is taken once, here.
    table->setRows(int(issues->size()), [issues](int r) { return QVariant((*issues)[r].id); });
    // The column is named by its title, so this text has to match the first value of the priority
    // column above.
    table->setSort(PageSort{u"Priority"_s, true});
    // The selection is given as an issue id, the same kind of value the function in setRows
    // returns, and not as a position that sorting would change.
    table->rows()->setSelected(QVariant(u"i2"_s));
    auto* page = pageLayout(head, table);
    // This size counts when the page is pictured by itself; inside sheetWindow the layout of the
    // window decides.
    page->resize(980, 420);
    return page;
}

// Stacks the small views in captioned groups, one row a group. Colours are passed as functions
// here too, and main builds the screen anew for each theme.
QWidget* viewsScreen() {
    auto* screen = new QWidget;
    fillWithToken(screen, [] { return OrvaneColor::windowBackground(); });
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(10);

    layout->addWidget(caption(u"Avatars"_s));
    layout->addWidget(row({new AvatarView(u"Mara Quint"_s, std::nullopt, 22, AvatarView::Style::chrome),
                           new AvatarView(std::nullopt, u"jon.ebbe@example.com"_s, 20),
                           new AvatarView(u"Ana Rhee"_s, std::nullopt, 32, AvatarView::Style::note),
                           new AvatarView(u"Oskar"_s, std::nullopt, 52, AvatarView::Style::chrome)}));
    layout->addWidget(caption(u"Pills and tones"_s));
    layout->addWidget(
        row({new PillView(u"Neutral"_s), new PillView(u"Paid"_s, OrvaneTone::ok),
             new PillView(u"Due soon"_s, OrvaneTone::warn), new PillView(u"Overdue"_s, OrvaneTone::bad),
             new PillView(u"Draft"_s, OrvaneTone::info), new PillView(u"Archived"_s, OrvaneTone::faint)}));
    layout->addWidget(caption(u"Label chips"_s));
    QList<QWidget*> chips;
    for (const auto& label : PreviewSamples::labels()) {
        chips.append(new LabelChipView(label));
    }
    // The second label once more, now with a callback, to show the chip in that form as well. The
    // samples must hold at least two labels for the index to be valid.
    chips.append(new LabelChipView(PreviewSamples::labels()[1], [] {}));
    layout->addWidget(row(chips));
    layout->addWidget(caption(u"Priority, status and health"_s));
    QList<QWidget*> glyphs;
    for (auto priority : priorityMenuOrder) {
        glyphs.append(new PriorityGlyph(priority));
    }
    // The numbers 0 to 5 are cast straight to the status type. A type added to the enum shows up
    // here only when the bound is raised by hand.
    for (int type = 0; type < 6; ++type) {
        glyphs.append(new StatusGlyph(OrvaneStatusType(type)));
    }
    // Another bound kept by hand. Each value adds two widgets, the dot and its name, so the four
    // values make eight entries in the row.
    for (int health = 0; health < 4; ++health) {
        glyphs.append(new HealthDot(OrvaneHealth(health)));
        glyphs.append(new TokenLabel(healthLabel(OrvaneHealth(health)), OrvaneFont::caption(),
                                     [] { return OrvaneColor::textSecondary(); }));
    }
    layout->addWidget(row(glyphs));
    layout->addWidget(caption(u"Property chips and key caps"_s));
    layout->addWidget(row({new PropertyChipView(u"mappin"_s, u"Primary location"_s, u"Oslo, Norway"_s),
                           new PropertyChipView(u"calendar"_s, u"Due"_s, std::nullopt), new KeyCap(u"J"_s),
                           new KeyCap(u"K"_s), new KeyCap(u"⌘↩"_s),
                           new TokenLabel(u"to move and open"_s, OrvaneFont::caption(),
                                          [] { return OrvaneColor::textTertiary(); })}));
    layout->addWidget(caption(u"Issue rows"_s));
    // mid takes the first three issues, or fewer without failing if the samples hold fewer.
    for (const auto& issue : PreviewSamples::issues().mid(0, 3)) {
        auto* view = new IssueRowView(issue);
        view->setMinimumWidth(760);
        layout->addWidget(view);
    }
    layout->addWidget(caption(u"Meta line and money"_s));
    // The empty second part is there on purpose, to show the line with a part that has no text
    // between parts that have some. The amount goes in as text, not as a number.
    layout->addWidget(new MetaLine(
        {u"ENG-101"_s, QString(), u"Updated 2h ago"_s, moneyDisplayText(u"1200.5"_s, u"USD"_s)}));
    layout->addStretch(1);
    screen->resize(860, 640);
    return screen;
}

// Stacks the section head, the notes and the empty, failed and loading states, then the toasts and
// the re-entry views. Nothing is loaded: each state is set by hand, and the actions carry no
// function.
QWidget* statesScreen() {
    auto* screen = new QWidget;
    fillWithToken(screen, [] { return OrvaneColor::windowBackground(); });
    auto* layout = new QVBoxLayout(screen);
    // No side margins here, so the section views reach both edges. The toasts and the re-entry
    // views get 28 pixels at each side from holders of their own.
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(0);
    layout->addWidget(new PageSectionHead(
        u"Waiting on others"_s, 3, u"Issues you handed over and still follow."_s, ViewAction{u"Add"_s, {}}));
    layout->addWidget(new PageNote(u"Two invoices are past due."_s, [] { return OrvaneColor::warn(); }));
    layout->addWidget(new PageEmptyState(u"tray"_s, u"Nothing in your inbox"_s,
                                         u"New mentions and assignments show up here."_s,
                                         ViewAction{u"Refresh"_s, {}}));
    auto* error = new LoadStateView(
        u"Loading contacts…"_s, [] {}, new QWidget);
    // Puts the view straight into its failed state with a title, a message and a request id. The
    // retry callback and the content widget given above are empty, as neither is used for the
    // picture.
    error->setLoad({false,
                    LoadStateError{u"Failed"_s, u"The server did not answer in time."_s, u"req_7f3a"_s},
                    std::nullopt, false});
    layout->addWidget(error);
    layout->addWidget(new LoadingRow(u"Loading issues…"_s));
    auto* toasts = new QWidget;
    auto* toastLayout = new QVBoxLayout(toasts);
    toastLayout->setContentsMargins(28, 12, 28, 0);
    // Each toast gets a fresh id. This one has an action and the next has none, so both forms are
    // in the picture.
    toastLayout->addWidget(new ToastView({QUuid::createUuid(), OrvaneTone::ok, u"Issue created"_s,
                                          u"ENG-142 is in Todo."_s, ViewAction{u"Open"_s, {}}}));
    toastLayout->addWidget(new ToastView({QUuid::createUuid(), OrvaneTone::bad, u"Could not save"_s,
                                          u"The connection was lost."_s, std::nullopt}));
    layout->addWidget(toasts);
    auto* reentry = new QWidget;
    auto* reentryLayout = new QHBoxLayout(reentry);
    reentryLayout->setContentsMargins(28, 12, 28, 0);
    // The brief and the card are added with the same stretch of 1, so they share the spare width
    // equally.
    reentryLayout->addWidget(
        new ReentryBriefView({u"Re-entry brief"_s,
                              u"Deterministic · built from 3 relations, 2 comments"_s,
                              StaleState::quietFor(6),
                              u"Waiting on the billing fix before the release can go out."_s,
                              {u"Ask Jon for the rounding patch"_s, u"Re-run the invoice export"_s}}),
        1);
    reentryLayout->addWidget(
        new ReentryCardView({u"i1"_s, u"ENG-101"_s, u"Sync stalls after the laptop wakes"_s,
                             u"Reproduced on two machines; logs attached."_s, u"Quiet for 3 days"_s,
                             u"Bisect the reconnect change"_s, OrvaneTone::warn}),
        1);
    layout->addWidget(reentry);
    layout->addStretch(1);
    screen->resize(760, 900);
    return screen;
}

// Every control kind of the design system in each of its states, one row a kind: plain,
// checked, selected, focused (the keyboard's focus ring) and disabled.
QWidget* controlsScreen() {
    auto* screen = new QWidget;
    fillWithToken(screen, [] { return OrvaneColor::windowBackground(); });
    auto* grid = new QGridLayout(screen);
    grid->setContentsMargins(28, 20, 28, 20);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(14);
    // The order must match the State enum below, because the column number is passed on as the
    // state. Column index 3 is headed "Focused" and is also the value of focused.
    const QStringList states{u"Plain"_s, u"Checked"_s, u"Selected"_s, u"Focused"_s, u"Disabled"_s};
    for (int c = 0; c < states.size(); ++c) {
        grid->addWidget(caption(states[c]), 0, c + 1);
    }
    enum State { plain, checked, selected, focused, disabled };
    // Brings a finished control into its state. What holds for any button or widget is done here;
    // what depends on the kind, such as the text of a field, is done by the function that makes
    // it.
    const auto setUp = [](QWidget* control, int state) {
        // A control that is no button, such as the QLineEdit, passes by this step and gets its
        // checked or selected look from its own function.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (state == checked || state == selected) {
                // Must come before setChecked, which does nothing on a button that is not
                // checkable. Push and tool buttons are not checkable by default.
                button->setCheckable(true);
                button->setChecked(true);
            }
        }
        if (state == disabled)
            control->setEnabled(false);
        // The ring is drawn on request rather than by giving the control the focus: only one
        // widget at a time can hold the keyboard focus, while this column shows a ring in every
        // row.
        if (state == focused)
            FocusRing::drawOn(control);
        return control;
    };
    // Each kind has a function that makes a new control, since a widget can stand in one cell
    // only. Functions that ignore the state leave all of it to setUp.
    const QList<std::pair<QString, std::function<QWidget*(int)>>> kinds = {
        {u"Button"_s, [](int) { return new QPushButton(u"Check again"_s); }},
        {u"Primary button"_s,
         [](int) {
             auto* button = new QPushButton(u"Move to Todo"_s);
             button->setProperty("prominent", true);
             return button;
         }},
        {u"Tool button"_s,
         [](int) {
             auto* button = new QToolButton;
             button->setText(u"Table"_s);
             return button;
         }},
        {u"Segment"_s,
         [](int state) {
             // Index 0 shows "Table" as picked in the checked and selected columns; -1 leaves both
             // segments unpicked in the others.
             auto* picker = new PageViewPicker({{0, u"Table"_s}, {1, u"Grid"_s}},
                                               state == selected || state == checked ? 0 : -1);
             return picker;
         }},
        {u"Check box"_s, [](int) { return new QCheckBox(u"Create more"_s); }},
        {u"Radio button"_s, [](int) { return new QRadioButton(u"Light"_s); }},
        {u"Text field"_s,
         [](int state) {
             auto* field = new QLineEdit;
             field->setPlaceholderText(u"Find issues"_s);
             // The checked and selected columns look alike for a field: filled, with all its text
             // selected. The other columns keep the field empty, so the placeholder shows.
             if (state == selected || state == checked) {
                 field->setText(u"kitchen"_s);
                 field->selectAll();
             }
             return field;
         }},
        {u"Menu button"_s, [](int) { return new PullDownButton(u"All priorities"_s); }},
    };
    // Row 0 and column 0 belong to the captions, so both counters are moved by one. The disabled
    // text field has r = 6 and c = 4 and lands in row 7, column 5.
    for (int r = 0; r < kinds.size(); ++r) {
        grid->addWidget(caption(kinds[r].first), r + 1, 0);
        for (int c = 0; c < states.size(); ++c) {
            QWidget* control = setUp(kinds[r].second(c), c);
            // With an alignment the control keeps its own size; without one the grid would let it
            // grow to fill the cell.
            grid->addWidget(control, r + 1, c + 1, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // The stretch goes to the column and the row after the last used ones, column 6 and row 9 for
    // five states and eight kinds. They are empty, so spare room gathers there and the cells stay
    // close together.
    grid->setColumnStretch(states.size() + 1, 1);
    grid->setRowStretch(kinds.size() + 1, 1);
    screen->resize(900, 460);
    return screen;
}

// Builds the record form with fields both filled and refused. It is pictured alone and also placed
// in the dialog that sheetWindow shows; each call makes a new form.
QWidget* sheetScreen() {
    auto* content = new QWidget;
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(24, 16, 24, 16);
    form->setSpacing(12);
    form->addWidget(new MacMultiValueField(u"Add a domain"_s, FieldRules::MultiValueKind::domain,
                                           {u"acme.com"_s, u"acme.io"_s, u"not a domain"_s}));
    form->addWidget(new MacLocationField(MacLocationField::Location{
        u"1 Harbour Rd"_s, std::nullopt, u"Oslo"_s, std::nullopt, std::nullopt, u"Norway"_s}));
    auto* money = new MacMoneyField(u"Estimated ARR"_s, u"USD"_s, u"1200000"_s);
    form->addWidget(money);
    auto* refused = new MacMoneyField(u"Funding raised"_s, u"EUR"_s, std::nullopt);
    // The text is put into the edit and then committed, as typed text would be, instead of being
    // given to the constructor. That leaves the field holding a text it could not read as an
    // amount, which the save button depends on below.
    refused->edit()->setText(u"1.200,50"_s);
    refused->commit(false);
    form->addWidget(refused);
    // The last list holds ids, not names: "b" marks Beta Labs as chosen.
    form->addWidget(new MultiSelectMenu(u"Associated records"_s,
                                        {{u"a"_s, u"Acme"_s}, {u"b"_s, u"Beta Labs"_s}}, {u"b"_s}));
    form->addWidget(new MacSocialFields({u""_s, u""_s, u""_s, u"in/acme"_s, u"acme"_s, 12500}));
    form->addStretch(1);
    auto* archive = new ArchiveRestoreControls(
        u"company"_s, false, false, [] {}, [] {});
    auto* sheet = new FormSheetChrome(
        u"Edit company"_s, u"Save changes"_s, [] {}, [] {}, content, archive);
    // Saving follows the field: as long as it reports unparsed text, the sheet cannot be saved.
    // The error line below is set separately and does not depend on the field.
    sheet->setCanSave(!refused->hasUnparsedText());
    sheet->setError(u"Enter an amount like 1200.50"_s);
    return sheet;
}

// A 960 × 600 window with the issues page, and over it, dimmed, a sheet as every sheet of the
// application is shown: the record form (which scrolls inside in so low a window) or a question.
QWidget* sheetWindow(QList<IssueRowModel>* issues, bool question) {
    auto* window = new QWidget;
    fillWithToken(window, [] { return OrvaneColor::windowBackground(); });
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(issuesPage(issues));
    // Sized before either sheet is put over it, so both meet the window at the size they are to be
    // pictured in.
    window->resize(960, 600);
    if (question) {
        // No answer is waited for or used: the window goes back to main, which shows it with the
        // question still open.
        promptInWindow(window, u"Archive this company?"_s,
                       u"It leaves lists and pickers but nothing is deleted; you can restore it from the "
                       u"Archived view at any time."_s,
                       u"Archive"_s, u"Cancel"_s, true);
        return window;
    }
    // The window is the dialog's parent and so owns it; nothing else has to delete it.
    auto* sheet = new QDialog(window);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sheetScreen());
    // grab() paints a widget together with its child widgets, while a QDialog is by default a
    // window of its own. The picture therefore relies on this call to set the sheet inside the
    // window.
    SheetOverlay::present(sheet, window);
    return window;
}

} // namespace

// Returns 2 when the folder is missing from the command line, 1 when the folder or a picture
// cannot be written, and 0 when all pictures are there.
int main(int argc, char** argv) {
    // Has to exist before the first widget is made. It also takes the options Qt knows out of argv
    // and lowers argc, so the check below counts only what is left.
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: orvane_gallery <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Makes missing parent folders too, and succeeds when the folder is already there, so a run
    // can be repeated into the same folder.
    if (!QDir().mkpath(out.absolutePath())) {
        QTextStream(stderr) << "cannot create " << out.absolutePath() << "\n";
        return 1;
    }
    // The table pages keep a pointer to this list, so it is made once, outside the loop, and stays
    // unchanged.
    QList<IssueRowModel> issues = PreviewSamples::issues();
    int written = 0;
    for (auto theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        // Set before the screens are built, because some colours are read while building or when a
        // cell is asked for.
        OrvaneAppearance::instance().setTheme(theme);
        const QList<std::pair<QString, QWidget*>> screens = {
            {u"page"_s, issuesPage(&issues)},
            {u"views"_s, viewsScreen()},
            {u"states"_s, statesScreen()},
            {u"controls"_s, controlsScreen()},
            {u"sheet"_s, sheetScreen()},
            {u"sheet-in-window"_s, sheetWindow(&issues, false)},
            {u"question-in-window"_s, sheetWindow(&issues, true)},
        };
        for (const auto& [name, widget] : screens) {
            widget->show();
            // Lets the pending show, layout and paint events run before the picture is taken.
            QApplication::processEvents();
            const QString path = out.filePath(u"%1-%2.png"_s.arg(name, toWire(theme)));
            // The format follows from the .png ending. The first picture that fails ends the run,
            // and those written before it stay in the folder.
            if (!widget->grab().save(path)) {
                QTextStream(stderr) << "cannot write " << path << "\n";
                return 1;
            }
            ++written;
            widget->deleteLater();
        }
        QApplication::processEvents();
    }
    // A negative result means failure and any other is the number of pictures written. It is
    // checked before it is added, so the total is never lowered by an error value.
    const int sheets = writeAppSheets(out);
    if (sheets < 0)
        return 1;
    // Seven screens in two themes make 14 up to here; with 10 sheets the line below would report
    // 24.
    written += sheets;
    QTextStream(stdout) << written << " pictures in " << out.absolutePath() << "\n";
    return 0;
}
