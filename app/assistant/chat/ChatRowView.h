#pragma once

#include "ai/chat/ChatRow.h"
#include "ai/dispatch/ToolResult.h"

#include <functional>
#include <optional>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;

namespace orvane {

class AssistantSession;
struct AssistantItem;

// One row of the folded transcript in the assistant panel: the person's bubble, the
// assistant's prose, a notice, tool steps with the records a read tool retrieved, a confirm
// card or a question. Updates in place while its row keeps its kind, so open steps stay open.
class ChatRowView : public QWidget {
    Q_OBJECT
public:
    using ChipHandler = std::function<void(const ChatChip&)>;

    // `session` may be null (previews, tests): no retrieved results, inert confirm buttons.
    ChatRowView(ChatRow row, AssistantSession* session, ChipHandler onChip,
                std::function<void(const QString& callId)> onComposer, QWidget* parent = nullptr);

    const ChatRow& row() const { return m_row; }
    // The same row in a newer state; a row of another kind is rebuilt.
    void setRow(ChatRow row);

    // The view drawing the row (ChatUserBubble, ChatToolUnitRow, ConfirmCardView …).
    QWidget* rowContent() const { return m_content; }

    // Opens http, https and mailto links (any letter case) with the system's handler;
    // ignores every other link. True when the link was opened.
    static bool openLink(const QUrl& url);

    // The records the read tool of `stepId` retrieved: none when the item is missing, is not
    // a tool call, or its card has no presentation or no rows.
    static std::optional<ToolPresentation> retrievedResults(const QList<AssistantItem>& items,
                                                            const QString& stepId);
    // "Show N retrieved results", collapsed at first; rows with a path send a navigate chip.
    static QWidget* resultsDisclosure(const ToolPresentation& presentation, ChipHandler onChip,
                                      QWidget* parent = nullptr);

private:
    void build();
    bool updateInPlace(const ChatRow& row);
    // The results disclosures of the row's steps, kept per step while their records are equal.
    void syncResults();

    ChatRow m_row;
    QPointer<AssistantSession> m_session;
    ChipHandler m_onChip;
    std::function<void(const QString& callId)> m_onComposer;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    struct Results {
        QString stepId;
        ToolPresentation presentation;
        QWidget* view = nullptr;
    };
    QList<Results> m_results;
};

} // namespace orvane
