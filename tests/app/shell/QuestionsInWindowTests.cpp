/*
 * Puts four yes-or-no questions through the widgets that ask them in the app, and checks where
 * each one appears and what it answers. A table gives each question its expected title and a
 * factory in two steps: the first call places the asking widget in a window, the second asks. The
 * test goes through the table with a refusal and an acceptance for each row, on a fresh window
 * every time, with the click arranged before the question is put.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QVBoxLayout>
#include <QWidget>

#include "app/assistant/ServerAddressSection.h"
#include "app/planning/PlanningWidgets.h"
#include "app/settings/AccountSettingsView.h"
#include "design/page/FormSheetChrome.h"
#include "tests/support/InWindowPrompt.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// One question as the app asks it: the widget that asks, placed in a window, and the ask.
struct Question {
    const char* name;
    QString title;
    // Split in two because the widget has to be in the layout before the window is shown, while
    // the question waits until the click has been arranged.
    std::function<std::function<bool()>(QWidget* window)> make;
};

QList<Question> questions() {
    return {
        {"planning", u"Delete this cycle?"_qs,
         [](QWidget* window) -> std::function<bool()> {
             return [window] {
                 return askPlanningQuestion(window, u"Delete this cycle?"_qs, u"Gone."_qs, u"Delete"_qs);
             };
         }},
        {"sign out elsewhere", AccountSettingsView::confirmOthersTitle,
         [](QWidget* window) -> std::function<bool()> {
             // The window owns the view, so the pointer the ask captures holds good for as long as
             // that window lives.
             auto* view = new AccountSettingsView(nullptr, nullptr, window);
             window->layout()->addWidget(view);
             return [view] { return view->confirmRevokeOthers(view); };
         }},
        {"remote server", u"Use a server on another computer?"_qs,
         [](QWidget* window) -> std::function<bool()> {
             auto* section = new ServerAddressSection(nullptr, window);
             window->layout()->addWidget(section);
             return [section] {
                 return section->confirmRemote(u"Use a server on another computer?"_qs, u"Chat leaves."_qs);
             };
         }},
        {"archive a record", u"Archive this note?"_qs,
         [](QWidget* window) -> std::function<bool()> {
             auto* controls = new ArchiveRestoreControls(
                 u"note"_qs, false, false, [] {}, [] {}, window);
             window->layout()->addWidget(controls);
             return [controls] { return controls->confirm(controls->confirmationTitle(), u"Hidden."_qs); };
         }},
    };
}

} // namespace

// Each question is asked inside the window that asks it, over its backdrop, with its whole title,
// never in a window of its own; its answer is what the person clicked.
TEST(QuestionsInWindow, EachQuestionIsAskedInsideItsWindowAndAnswersAsClicked) {
    for (const Question& question : questions()) {
        for (const bool accept : {false, true}) {
            SCOPED_TRACE(std::string(question.name) + (accept ? " accepted" : " refused"));
            QWidget window;
            // The factories add their widgets through window->layout(), which is null until this
            // layout is made.
            new QVBoxLayout(&window);
            window.resize(960, 600);
            const std::function<bool()> ask = question.make(&window);
            window.show();
            // Arranged ahead of ask(), which returns with the answer already given: a click set up
            // after it would come too late. The fields of seen are read once ask() is back.
            const auto seen =
                test::answerInWindow(&window, accept ? "SheetPromptAccept" : "SheetPromptReject");
            EXPECT_EQ(ask(), accept);
            EXPECT_TRUE(seen->asked);
            EXPECT_FALSE(seen->ownWindow);
            EXPECT_TRUE(seen->overlaid);
            EXPECT_EQ(seen->title, question.title);
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
