#pragma once

// Answers the next question asked inside a window (the prompt named "SheetPrompt") with one of
// its buttons, as a person would, and keeps what it saw. Set up before the question is asked:
// a question that waits for its answer runs its own event loop, in which this answers.

#include <memory>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "design/page/SheetOverlay.h"

namespace orvane::test {

struct InWindowPrompt {
    bool asked = false;
    bool ownWindow = false; // a window of its own rather than one inside `window`
    bool overlaid = false;  // shown over the window's dimmed backdrop
    QString title;
    QString message;
};

// `button` is "SheetPromptAccept" or "SheetPromptReject".
inline std::shared_ptr<InWindowPrompt> answerInWindow(QWidget* window, const char* button,
                                                      int timeoutMs = 3000) {
    auto seen = std::make_shared<InWindowPrompt>();
    auto* timer = new QTimer;
    auto left = std::make_shared<int>(timeoutMs / 10);
    QPointer<QWidget> host = window;
    QObject::connect(timer, &QTimer::timeout, [timer, seen, left, host, button] {
        QDialog* prompt = host ? host->window()->findChild<QDialog*>(QStringLiteral("SheetPrompt")) : nullptr;
        if (prompt && prompt->isVisible()) {
            seen->asked = true;
            seen->ownWindow = prompt->isWindow();
            seen->overlaid = SheetOverlay::of(prompt) != nullptr;
            if (auto* title = prompt->findChild<QLabel*>(QStringLiteral("SheetPromptTitle")))
                seen->title = title->text();
            if (auto* message = prompt->findChild<QLabel*>(QStringLiteral("SheetPromptMessage")))
                seen->message = message->text();
            if (auto* answer = prompt->findChild<QPushButton*>(QString::fromLatin1(button)))
                QTest::mouseClick(answer, Qt::LeftButton);
        }
        if (seen->asked || --*left <= 0 || !host) {
            // A question asked in a window of its own is turned down, so the test fails rather
            // than waits for ever.
            if (!seen->asked)
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                        dialog->reject();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return seen;
}

} // namespace orvane::test
