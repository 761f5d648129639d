#pragma once

#include "agent/chat/MCPHandleTable.h"
#include "agent/mcp/MCPProtocolResults.h"
#include "agent/mcp/MCPToolFailure.h"
#include "ai/dispatch/ToolResult.h"
#include "ai/session/ChatModelProfile.h"
#include "api/core/JSONValue.h"

#include <memory>
#include <optional>
#include <QList>
#include <QMap>
#include <QString>
#include <variant>

namespace orvane {

// What the chat model reads of an MCP tool result: a short JSON text with long lists cut,
// noise dropped and record ids replaced by the chat's handles, within a budget sized to the
// model; and the rows of the tool's card. Everything it learns goes to the shared handle table.
class MCPResultCompactor {
public:
    // One piece of a result: plain or Markdown text, or a JSON value.
    class Segment {
    public:
        static Segment prose(QString text) { return Segment(std::move(text)); }
        static Segment json(JSONValue value) { return Segment(std::move(value)); }

        bool isProse() const { return std::holds_alternative<QString>(m_value); }
        const QString* text() const { return std::get_if<QString>(&m_value); }
        const JSONValue* value() const { return std::get_if<JSONValue>(&m_value); }

        friend bool operator==(const Segment&, const Segment&) = default;

    private:
        explicit Segment(std::variant<QString, JSONValue> value)
            : m_value(std::move(value)) {}
        std::variant<QString, JSONValue> m_value;
    };

    MCPResultCompactor(ChatModelProfile profile, std::shared_ptr<MCPHandleTable> handles);

    const ChatModelProfile& profile() const { return m_profile; }
    const std::shared_ptr<MCPHandleTable>& handles() const { return m_handles; }
    // The on-device model, or a server whose context window is under 16,384 tokens.
    bool isSmall() const { return m_profile.isCompact(); }

    static QList<Segment> segments(const MCPCallToolResult& result);
    // The whole result object when it is a write receipt.
    static std::optional<JSONValue> receipt(const MCPCallToolResult& result);
    // A text that starts with "{" or "[" and decodes.
    static std::optional<JSONValue> parseJSONText(const QString& text);

    // Teaches the handle table the records, labels and issue keys the segments name.
    void learn(const QList<Segment>& segments, const std::optional<QString>& defaultKind) const;
    // The JSON text the chat model reads.
    QString compact(const QList<Segment>& segments, const std::optional<QString>& defaultKind) const;
    // The card's rows for a tool whose records have a page of their own.
    static std::optional<ToolPresentation> presentation(const QList<Segment>& segments,
                                                        const std::optional<QString>& entity);

    // The short result the model reads of a write receipt, with a chip that opens the record.
    // Mints no handle.
    ToolResult receiptResult(const JSONValue& receipt) const;
    // Records the written record's handle, label, issue key and new revision or memory version.
    void learnFromReceipt(const JSONValue& receipt) const;
    // A refused call as a question (several candidates), a conflict notice or a plain failure;
    // a conflict updates or forgets the cached revision or memory version it concerns.
    ToolResult failureResult(const MCPToolFailure& failure, const std::optional<QString>& recordId,
                             const std::optional<QString>& memoryKey) const;
    // "Which assignee: Dana — member1, or …? Nothing was changed." with a chip per candidate.
    ToolResult clarification(const std::optional<JSONValue>& details, const QString& message) const;

    // What a proposed write does for a buyer, decided by the runtime.
    enum class Delivery { closesConversation, goesToBuyer, savedAsDraft, noConversation };
    struct OversizedField {
        QString key;
        qsizetype length = 0;
        friend bool operator==(const OversizedField&, const OversizedField&) = default;
    };

    // The lines of a proposal's card: the arguments the person should see, in plain words and
    // by importance, then the fixed lines (where the write goes, whether it changes existing
    // work, under whose name it is saved). `ownerEmail` is the agent owner's address, if any.
    static QList<ConfirmLine> cardLines(const MCPToolInfo& info, const QMap<QString, JSONValue>& arguments,
                                        const QStringList& cleared, const QMap<QString, QString>& labels,
                                        const QString& clientName, const std::optional<QString>& ownerEmail,
                                        Delivery delivery);
    // The first shown argument (in plain key order) whose card text is over 4000 characters.
    static std::optional<OversizedField> oversizedField(const QMap<QString, JSONValue>& arguments,
                                                        const QStringList& cleared,
                                                        const QMap<QString, QString>& labels);
    // "dueDate" reads "Due date", "contactIds" "Contacts", "id" "Record".
    static QString fieldLabel(const QString& key);
    // A value as plain text; none for null.
    static std::optional<QString> proseText(const JSONValue& value);
    static QString clipCardValue(const QString& text);
    static QString deliveryNote(const QString& tool, Delivery delivery);
    static bool cardKeyPrecedes(const QString& a, const QString& b);
    static constexpr qsizetype cardValueLimit = 4000;

    static const QString& revisionConflictText();
    static const QString& memoryConflictText();

    // Lists cut to `limit` items with a marker for the rest (the last ones kept under
    // "messages"), null members and bookkeeping members dropped, at every depth.
    static JSONValue trim(const JSONValue& value, qsizetype limit, const std::optional<QString>& key = {});
    // Compact JSON: "id", "identifier", "title", "name" first, the other keys in Unicode scalar
    // order; integral numbers as integers, others in their shortest round-trip form.
    static QString renderJSON(const JSONValue& value);
    static void quoteJSONString(const QString& text, QString& out);

    // Budgets, in characters.
    qsizetype firstListLimit() const { return isSmall() ? 5 : 10; }
    qsizetype jsonBudget(bool withProse) const;
    qsizetype dataCap() const { return isSmall() ? 1200 : 4000; }
    qsizetype leastTextRoom() const { return isSmall() ? 400 : 1333; }

    static const QString& shorteningMark();
    static QString listMarker(qsizetype leftOut);
    static const QStringList& droppedKeys();
    static const QStringList& listKeys();
    static std::optional<QString> cardPath(const QString& kind);

private:
    ChatModelProfile m_profile;
    std::shared_ptr<MCPHandleTable> m_handles;
};

size_t qHash(const MCPResultCompactor::Segment& segment, size_t seed = 0);

} // namespace orvane
