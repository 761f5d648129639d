#pragma once

#include "agent/actions/ResponderActions.h"
#include "agent/mcp/MCPClientError.h"

#include <functional>
#include <optional>
#include <QList>
#include <QMap>
#include <QSet>
#include <variant>

namespace orvane::test {

// Workspace reads and writes answered from a script, every call written down. A write without a
// scripted answer succeeds with a receipt named after its tool.
class FakeResponderActions final : public ResponderActions {
public:
    struct Write {
        QString tool;
        JSONValue arguments;
    };
    using Answer = std::variant<ActionReceipt, MCPClientError>;

    QList<Write> writes;
    QList<QString> reads;

    QList<ResponderMember> members;
    QList<ResponderTeam> teams;
    QMap<QString, QList<ResponderContact>> contacts; // by address as given
    QMap<QString, ResponderContactDetail> contactDetails;
    std::optional<ResponderDiscoveryState> discovery;
    QMap<QString, ResponderInvoice> invoices;
    QMap<QString, MCPClientError> readErrors; // by read name: "listMembers", "getContact:<id>" …
    QMap<QString, QList<Answer>> answers;     // by tool, first answer first
    std::function<void(const QString& tool)> beforeWrite;

    QList<QString> writtenTools() const {
        QList<QString> tools;
        for (const Write& write : writes)
            tools.append(write.tool);
        return tools;
    }

    QCoro::Task<QList<ResponderMember>> listMembers() override {
        read(QStringLiteral("listMembers"));
        co_return QList<ResponderMember>(members); // a copy: g++ 12 moves from a member here
    }
    QCoro::Task<QList<ResponderTeam>> listTeams() override {
        read(QStringLiteral("listTeams"));
        co_return QList<ResponderTeam>(teams);
    }
    QCoro::Task<QList<ResponderContact>> listContacts(QString email) override {
        read(QStringLiteral("listContacts"));
        co_return contacts.value(email);
    }
    QCoro::Task<ResponderContactDetail> getContact(QString contactId) override {
        read(QStringLiteral("getContact:") + contactId);
        co_return contactDetails.value(contactId);
    }
    QCoro::Task<std::optional<ResponderDiscoveryState>> discoveryRequestState(QString, QString) override {
        read(QStringLiteral("discoveryRequestState"));
        co_return std::optional<ResponderDiscoveryState>(discovery);
    }
    QCoro::Task<ResponderInvoice> getInvoice(QString invoiceId) override {
        read(QStringLiteral("getInvoice:") + invoiceId);
        co_return invoices.value(invoiceId);
    }
    QCoro::Task<ActionReceipt> captureDiscoveryRequest(JSONValue arguments) override {
        co_return write(QStringLiteral("capture_discovery_request"), arguments);
    }
    QCoro::Task<ActionReceipt> createIssue(JSONValue arguments) override {
        co_return write(QStringLiteral("create_issue"), arguments);
    }
    QCoro::Task<ActionReceipt> createInvoiceDraft(JSONValue arguments) override {
        co_return write(QStringLiteral("create_invoice_draft"), arguments);
    }
    QCoro::Task<ActionReceipt> updateInvoiceDraft(JSONValue arguments) override {
        co_return write(QStringLiteral("update_invoice_draft"), arguments);
    }
    QCoro::Task<ActionReceipt> attachDiscoveryQuote(JSONValue arguments) override {
        co_return write(QStringLiteral("attach_discovery_quote"), arguments);
    }
    QCoro::Task<ActionReceipt> appendMemory(JSONValue arguments) override {
        co_return write(QStringLiteral("append_memory"), arguments);
    }

private:
    void read(const QString& name) {
        reads.append(name);
        const auto error = readErrors.constFind(name);
        if (error != readErrors.cend())
            throw *error;
    }
    ActionReceipt write(const QString& tool, const JSONValue& arguments) {
        if (beforeWrite)
            beforeWrite(tool);
        writes.append({tool, arguments});
        auto& queue = answers[tool];
        if (queue.isEmpty())
            return ActionReceipt{tool, tool + QStringLiteral("-id"), std::nullopt, std::nullopt, std::nullopt,
                                 {}};
        const Answer answer = queue.takeFirst();
        if (const auto* error = std::get_if<MCPClientError>(&answer))
            throw *error;
        return std::get<ActionReceipt>(answer);
    }
};

} // namespace orvane::test
