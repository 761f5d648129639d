#pragma once

#include "ai/chat/ChatEntry.h"

#include <functional>
#include <QAbstractButton>
#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace orvane {

class MarkdownTextView;
class ChatShimmerLabel;

// The person's message: a bubble at the trailing side, never closer than 40 points to the
// leading side.
class ChatUserBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int leadingSpace = 40;

    explicit ChatUserBubble(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QLabel* label() const { return m_label; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect bubbleRect(int width) const;

    QLabel* m_label;
};

// The assistant's reply as Markdown, live while it streams; "…" until the first character.
class ChatAssistantProse : public QWidget {
    Q_OBJECT
public:
    ChatAssistantProse(const QString& text, bool streaming, std::function<void(const QUrl&)> openURL = {},
                       QWidget* parent = nullptr);
    void set(const QString& text, bool streaming);
    bool showsPlaceholder() const;
    // Created with the first text; null while only the placeholder has been shown.
    MarkdownTextView* markdownView() const { return m_markdown; }

private:
    std::function<void(const QUrl&)> m_openURL;
    QStackedLayout* m_stack;
    QLabel* m_placeholder;
    MarkdownTextView* m_markdown = nullptr;
};

// A line from the system in a tone: the tone's symbol, then the wrapped text.
class ChatNoticeLine : public QWidget {
    Q_OBJECT
public:
    ChatNoticeLine(OrvaneTone tone, const QString& text, QWidget* parent = nullptr);
    void set(OrvaneTone tone, const QString& text);
    OrvaneTone tone() const { return m_tone; }
    QLabel* textLabel() const { return m_text; }

private:
    OrvaneTone m_tone;
    QLabel* m_symbol;
    QLabel* m_text;
};

// A spinner and a shimmering text while the assistant thinks.
class ChatThinkingLine : public QWidget {
    Q_OBJECT
public:
    explicit ChatThinkingLine(const QString& text, QWidget* parent = nullptr);
    ChatShimmerLabel* textLabel() const { return m_text; }

private:
    ChatShimmerLabel* m_text;
};

// A capsule button with a one-line caption, at least 28 points tall at the standard size.
class ChatChipButton : public QAbstractButton {
    Q_OBJECT
public:
    ChatChipButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);
    // 28 points at the standard text size, growing with it.
    static int minimumChipHeight();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Chips flowed into lines, 8 points apart; a tap reports its chip.
class ChatChipsRow : public QWidget {
    Q_OBJECT
public:
    ChatChipsRow(const QList<ChatChip>& chips, std::function<void(const ChatChip&)> onTap,
                 QWidget* parent = nullptr);
    QList<ChatChipButton*> buttons() const { return m_buttons; }

private:
    QList<ChatChipButton*> m_buttons;
};

// A tool step that asks the person a question: its header, the question and answer chips.
class ChatClarifyRow : public QWidget {
    Q_OBJECT
public:
    ChatClarifyRow(const ChatToolStep& step, std::function<void(const ChatChip&)> onChip,
                   QWidget* parent = nullptr);
};

} // namespace orvane
