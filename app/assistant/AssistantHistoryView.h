#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "ai/history/ChatHistoryStore.h"
#include "design/views/TokenLabel.h"

#include <functional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class AssistantHistoryModel;

// The open button of one saved chat: its title on at most two lines over the time it was
// last saved.
class ChatHistoryRowButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int maximumTitleLines = 2;
    static constexpr int lineGap = 4;

    explicit ChatHistoryRowButton(SavedChat chat, QWidget* parent = nullptr);
    const SavedChat& chat() const { return m_chat; }
    // The title as drawn in the given width: whole, or cut with "…" at the end of line two.
    QStringList titleLines(int width) const;
    QString dateText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SavedChat m_chat;
};

// The list of saved chats of the current workspace, shown in a popover from the panel's chat
// history button: opens a chat in the assistant or deletes it, and closes itself after a pick.
// Holds no state of its own; it follows the history model's chats.
class AssistantHistoryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 360;
    static constexpr int listMaximumHeight = 360;

    // `clearDraft` empties the assistant's draft; `dismiss` closes the popover.
    AssistantHistoryView(AssistantHistoryModel* history, std::function<void()> clearDraft,
                         std::function<void()> dismiss, QWidget* parent = nullptr);

    // "Sep 4, 3:07 PM": abbreviated month, day, short local time; no year, no seconds.
    static QString dateText(const QDateTime& updatedAt);

    QScrollArea* list() const { return m_scroll; }
    QWidget* emptyText() const { return m_empty; }
    QList<ChatHistoryRowButton*> rowButtons() const;
    QToolButton* deleteButton(const QString& chatId) const;

private:
    void render();
    void openChat(const SavedChat& chat);

    QPointer<AssistantHistoryModel> m_history;
    std::function<void()> m_clearDraft;
    std::function<void()> m_dismiss;
    QVBoxLayout* m_layout = nullptr;
    TokenLabel* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
};

} // namespace orvane
