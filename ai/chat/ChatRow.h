#pragma once

#include "ai/chat/ChatEntry.h"

#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// Consecutive settled steps with equal labels, shown as one step row. Never empty.
class ChatToolUnit {
public:
    // `steps` must not be empty.
    explicit ChatToolUnit(QList<ChatToolStep> steps);

    const QList<ChatToolStep>& steps() const { return m_steps; }
    // The first step's id.
    const QString& id() const { return m_steps.first().id; }
    int count() const { return int(m_steps.size()); }
    bool isRepeated() const { return m_steps.size() > 1; }
    // The first label, followed by " ×N" when repeated.
    QString title() const;
    // Failed if any failed; cancelled if all were; the single step's own; else done.
    ChatToolStep::Status status() const;
    // Repeated, or the single step has something to show.
    bool hasDetails() const;

    friend bool operator==(const ChatToolUnit&, const ChatToolUnit&) = default;

private:
    QList<ChatToolStep> m_steps;
};
size_t qHash(const ChatToolUnit& unit, size_t seed = 0);

// One row of the folded transcript.
struct ChatRow {
    using User = ChatEntry::User;
    using Assistant = ChatEntry::Assistant;
    using Notice = ChatEntry::Notice;
    struct Tool {
        ChatToolUnit unit;
        friend bool operator==(const Tool&, const Tool&) = default;
    };
    struct Group {
        QString id;
        QList<ChatToolUnit> units;
        friend bool operator==(const Group&, const Group&) = default;
    };
    struct Confirm {
        ChatToolStep step;
        friend bool operator==(const Confirm&, const Confirm&) = default;
    };
    struct Clarify {
        ChatToolStep step;
        friend bool operator==(const Clarify&, const Clarify&) = default;
    };
    using Kind = std::variant<User, Assistant, Notice, Tool, Group, Confirm, Clarify>;

    Kind kind;

    QString id() const;
    // Tool, group, confirm and clarify rows: the rows drawn closer together.
    bool isToolActivity() const;
    // How many steps the row stands for; 0 for messages.
    int stepCount() const;

    friend bool operator==(const ChatRow&, const ChatRow&) = default;
};
size_t qHash(const ChatRow& row, size_t seed = 0);

// Turns the flat entry list into rows: repeats of a settled step become one unit ("A ×3"),
// a longer mixed run of settled steps one group ("Worked through N steps"); every step that
// still needs attention keeps a row of its own.
namespace ChatTranscriptFolding {
inline constexpr int groupMinimumSteps = 3;
QString groupTitle(int stepCount);
QList<ChatRow> fold(const QList<ChatEntry>& entries);
// The space above `row` in points: 0 first, 8 between two work rows, else 16.
int gap(const ChatRow* before, const ChatRow& row);
} // namespace ChatTranscriptFolding

} // namespace orvane
