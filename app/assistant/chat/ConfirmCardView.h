#pragma once

#include "ai/chat/ChatEntry.h"

#include <functional>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace orvane {

class AssistantSession;
class ChatConfirmCard;

// The card with which the person decides a proposed write: a warning line when the write
// reaches a buyer or changes existing work, the step's header and facts, and "Cancel",
// "Open in composer" (issue creation only) and "Apply".
class ConfirmCardView : public QWidget {
    Q_OBJECT
public:
    enum class Warning { none, goesToBuyer, changesExistingWork };

    // `session` may be null (previews): the buttons then do nothing.
    // `onComposer` is given the card's call.
    ConfirmCardView(ChatToolStep step, AssistantSession* session,
                    std::function<void(const QString& callId)> onComposer, QWidget* parent = nullptr);

    const ChatToolStep& step() const { return m_step; }
    void setStep(ChatToolStep step);

    // From the detail labels: "Goes to the buyer" wins over "Changes existing work".
    static Warning warning(const ChatToolStep& step);
    static QString warningText(Warning warning);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* composerButton() const { return m_composer; }
    QPushButton* applyButton() const { return m_apply; }
    ChatConfirmCard* card() const { return m_card; }
    // The tool call of the card's transcript item; none without a session or that item.
    std::optional<QString> callId() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    // Asks the transcript around the card to bring it whole into view once laid out.
    void comeIntoSight();

    ChatToolStep m_step;
    QPointer<AssistantSession> m_session;
    std::function<void(const QString& callId)> m_onComposer;
    Warning m_warning = Warning::none;
    QWidget* m_warningLine = nullptr;
    ChatConfirmCard* m_card = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_composer = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace orvane
