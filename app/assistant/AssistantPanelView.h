#pragma once

#include <QPointer>
#include <QWidget>

#include "ai/chat/ChatEntry.h"
#include "ai/providers/ModelAvailability.h"
#include "ai/session/AssistantItem.h"
#include "design/views/TokenLabel.h"

#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class AssistantModel;
class AssistantSession;
class ChatInputBar;
class ChatRowsStack;
class ChatTranscriptView;
class MacRouter;

// The assistant side panel of the main window: a fixed header (title, where conversations go,
// chat history, new chat and close) over one of four bodies: AI off, model unavailable, the
// assistant waking, or the chat with its notices, transcript and input bar. It owns no
// assistant logic; it shows the coordinator's state and turns clicks into calls on it.
class AssistantPanelView : public QWidget {
    Q_OBJECT
public:
    enum class Body { off, unavailable, waking, chat };

    static constexpr int headerMinimumHeight = 92;

    // `app` may be null (tests): no dictation, links or composer.
    AssistantPanelView(AssistantModel* assistant, AppModel* app, MacRouter* router,
                       QWidget* parent = nullptr);
    ~AssistantPanelView() override;

    // --- what the panel shows, derived from the session on every update ---
    static QList<ChatEntry> entries(const QList<AssistantItem>& items);
    static ChatToolStep toolStep(const QString& id, const ToolCard& card);
    // Count, last id, streaming length and responding, joined by "|".
    static QString followKey(const QList<ChatEntry>& entries, bool responding);
    // Never while a write waits for the person's Apply: nothing is being thought about then.
    static bool showsThinking(const QList<ChatEntry>& entries, AssistantSessionState state,
                              bool waitsForApply = false);
    static Body bodyFor(bool enabled, const std::optional<ModelAvailability>& availability, bool hasSession);

    // --- actions ---
    void handleChip(const ChatChip& chip);
    void openLink(const QString& path);
    void openInComposer(const QString& callId);

    // --- state, for the window and tests ---
    Body body() const { return m_body; }
    const QString& prefill() const { return m_prefill; }
    bool historyShown() const { return m_historyShown; }
    void setHistoryShown(bool value);

    QToolButton* historyButton() const { return m_historyButton; }
    QToolButton* newChatButton() const { return m_newChatButton; }
    QToolButton* closeButton() const { return m_closeButton; }
    QWidget* privacyBadge() const { return m_badge; }
    QString privacyBadgeText() const;
    QWidget* historyPopover() const { return m_popover; }
    ChatInputBar* inputBar() const { return m_inputBar; }
    ChatTranscriptView* transcript() const { return m_transcript; }
    ChatRowsStack* rowsStack() const { return m_rows; }
    QWidget* bodyWidget(Body body) const;
    QLabel* bodyMessage() const;
    QPushButton* bodyButton() const;
    // Under "Check again": shown once a check the person asked for found the model still
    // unavailable.
    QLabel* checkAgainNote() const { return m_checkAgainNote; }
    bool checkingAgain() const { return m_checkingAgain; }
    QWidget* emptyChatTexts() const { return m_emptyTexts; }
    QWidget* thinkingLine() const { return m_thinking; }
    QWidget* noticesBlock() const { return m_notices; }
    QWidget* contextHintLabel() const { return m_contextHint; }
    QWidget* historyErrorLabel() const { return m_historyError; }
    QWidget* recoveryNotice() const { return m_recoveryNotice; }
    QLabel* recoveryNoticeText() const;
    QPushButton* recoveryNoticeButton() const { return m_recoveryOK; }
    QWidget* suggestionsRow() const { return m_chips; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildMessageBody(QLabel** message, QPushButton** button);
    QWidget* buildChatPane();
    void bindSession();
    void render();
    void renderHeader();
    void renderBody();
    void renderNotices();
    void renderTranscript();
    void renderSuggestions();
    void renderInputEnabled();
    void showPopover();
    QCoro::Task<void> checkAgain();

    QPointer<AssistantModel> m_assistant;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    QString m_prefill;
    bool m_historyShown = false;

    QPointer<AssistantSession> m_session;
    QList<QMetaObject::Connection> m_sessionConnections;
    Body m_body = Body::waking;

    // Header.
    QWidget* m_badge = nullptr;
    QLabel* m_badgeSymbol = nullptr;
    TokenLabel* m_badgeText = nullptr;
    QToolButton* m_historyButton = nullptr;
    QToolButton* m_newChatButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    QPointer<QWidget> m_popover;

    // Bodies.
    QStackedLayout* m_bodies = nullptr;
    QWidget* m_offBody = nullptr;
    QLabel* m_offMessage = nullptr;
    QPushButton* m_offButton = nullptr;
    QWidget* m_unavailableBody = nullptr;
    QLabel* m_unavailableMessage = nullptr;
    QPushButton* m_unavailableButton = nullptr;
    QLabel* m_checkAgainNote = nullptr;
    bool m_checkingAgain = false;
    bool m_stillUnavailable = false;
    QWidget* m_wakingBody = nullptr;
    QWidget* m_chatBody = nullptr;

    // Chat pane.
    QWidget* m_notices = nullptr;
    QWidget* m_agentLabel = nullptr;
    TokenLabel* m_agentText = nullptr;
    QWidget* m_remoteNotice = nullptr;
    TokenLabel* m_remoteText = nullptr;
    QWidget* m_nativeNotice = nullptr;
    TokenLabel* m_nativeText = nullptr;
    QPushButton* m_nativeOK = nullptr;
    TokenLabel* m_contextHint = nullptr;
    TokenLabel* m_historyError = nullptr;
    QWidget* m_recoveryNotice = nullptr;
    TokenLabel* m_recoveryText = nullptr;
    QPushButton* m_recoveryOK = nullptr;
    ChatTranscriptView* m_transcript = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_emptyTexts = nullptr;
    ChatRowsStack* m_rows = nullptr;
    QWidget* m_thinking = nullptr;
    QWidget* m_chips = nullptr;
    ChatInputBar* m_inputBar = nullptr;
    QList<ChatEntry> m_entries;
};

} // namespace orvane
