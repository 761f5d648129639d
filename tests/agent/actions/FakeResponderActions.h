#pragma once

#include "agent/actions/ResponderActions.h"
#include "agent/mcp/MCPClientError.h"

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotimer.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <variant>

namespace orvane::test {

// Workspace reads and writes answered from a script, every call written down. A write without a
// scripted answer succeeds with a receipt named after its tool. Every call heeds its cancellation.
class FakeResponderActions final : public ResponderActions {
public:
    struct Write {
        QString tool;
        JSONValue arguments;
    };
    using Answer = std::variant<ActionReceipt, MCPClientError, std::exception_ptr>;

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
    // Calls (a read's name or a write's tool) whose answer waits until the test releases it.
    QSet<QString> held;
    QList<QString> aborted; // held calls ended by their cancellation
    // Called just before a call answers: a pause that lands as the answer arrives.
    std::function<void(const QString& name)> answering;
    // As the service: a write is applied once per request id, a repeat answered as reused.
    bool idempotent = false;
    QList<QString> applied; // request ids, in the order applied

    QList<QString> writtenTools() const {
        QList<QString> tools;
        for (const Write& write : writes)
            tools.append(write.tool);
        return tools;
    }

    QCoro::Task<QList<ResponderMember>> listMembers(CancellationToken cancel = {}) override {
        co_await read(QStringLiteral("listMembers"), cancel);
        co_return QList<ResponderMember>(members); // a copy: g++ 12 moves from a member here
    }
    QCoro::Task<QList<ResponderTeam>> listTeams(CancellationToken cancel = {}) override {
        co_await read(QStringLiteral("listTeams"), cancel);
        co_return QList<ResponderTeam>(teams);
    }
    QCoro::Task<QList<ResponderContact>> listContacts(QString email, CancellationToken cancel = {}) override {
        co_await read(QStringLiteral("listContacts"), cancel);
        co_return contacts.value(email);
    }
    QCoro::Task<ResponderContactDetail> getContact(QString contactId,
                                                   CancellationToken cancel = {}) override {
        co_await read(QStringLiteral("getContact:") + contactId, cancel);
        co_return contactDetails.value(contactId);
    }
    QCoro::Task<std::optional<ResponderDiscoveryState>>
    discoveryRequestState(QString, QString, CancellationToken cancel = {}) override {
        co_await read(QStringLiteral("discoveryRequestState"), cancel);
        co_return std::optional<ResponderDiscoveryState>(discovery);
    }
    QCoro::Task<ResponderInvoice> getInvoice(QString invoiceId, CancellationToken cancel = {}) override {
        co_await read(QStringLiteral("getInvoice:") + invoiceId, cancel);
        co_return invoices.value(invoiceId);
    }
    QCoro::Task<ActionReceipt> captureDiscoveryRequest(JSONValue arguments,
                                                       CancellationToken cancel = {}) override {
        co_return co_await write(QStringLiteral("capture_discovery_request"), arguments, cancel);
    }
    QCoro::Task<ActionReceipt> createIssue(JSONValue arguments, CancellationToken cancel = {}) override {
        co_return co_await write(QStringLiteral("create_issue"), arguments, cancel);
    }
    QCoro::Task<ActionReceipt> createInvoiceDraft(JSONValue arguments,
                                                  CancellationToken cancel = {}) override {
        co_return co_await write(QStringLiteral("create_invoice_draft"), arguments, cancel);
    }
    QCoro::Task<ActionReceipt> updateInvoiceDraft(JSONValue arguments,
                                                  CancellationToken cancel = {}) override {
        co_return co_await write(QStringLiteral("update_invoice_draft"), arguments, cancel);
    }
    QCoro::Task<ActionReceipt> attachDiscoveryQuote(JSONValue arguments,
                                                    CancellationToken cancel = {}) override {
        co_return co_await write(QStringLiteral("attach_discovery_quote"), arguments, cancel);
    }
    QCoro::Task<ActionReceipt> appendMemory(JSONValue arguments, CancellationToken cancel = {}) override {
        co_return co_await write(QStringLiteral("append_memory"), arguments, cancel);
    }

private:
    // A held call waits, polling, until it is released or its cancellation fires: an aborted
    // request ends at once, as the MCP client ends it.
    QCoro::Task<void> answerOf(const QString& name, const CancellationToken& cancel) {
        if (cancel.isCancelled())
            throw MCPClientError::cancelled();
        while (held.contains(name)) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            if (cancel.isCancelled()) {
                aborted.append(name);
                throw MCPClientError::cancelled();
            }
        }
        if (answering)
            answering(name);
    }
    QCoro::Task<void> read(QString name, CancellationToken cancel) {
        reads.append(name);
        co_await answerOf(name, cancel);
        const auto error = readErrors.constFind(name);
        if (error != readErrors.cend())
            throw *error;
    }
    QCoro::Task<ActionReceipt> write(QString tool, JSONValue arguments, CancellationToken cancel) {
        if (cancel.isCancelled())
            throw MCPClientError::cancelled();
        if (beforeWrite)
            beforeWrite(tool);
        writes.append({tool, arguments});
        const QString requestId = arguments.value(QStringLiteral("requestId"))
                                      .value_or(JSONValue())
                                      .stringValue()
                                      .value_or(QString());
        const bool repeated = idempotent && applied.contains(requestId);
        auto& queue = answers[tool];
        // The service applies a write as it arrives, whether or not its answer gets back.
        if (idempotent && !repeated &&
            (queue.isEmpty() || std::holds_alternative<ActionReceipt>(queue.first())))
            applied.append(requestId);
        co_await answerOf(tool, cancel);
        if (repeated)
            throw MCPClientError::tool(MCPToolFailure{tool, QStringLiteral("Already applied."),
                                                      QStringLiteral("request_id_reused"), std::nullopt});
        if (queue.isEmpty())
            co_return ActionReceipt{
                tool, tool + QStringLiteral("-id"), std::nullopt, std::nullopt, std::nullopt, {}};
        const Answer answer = queue.takeFirst();
        if (const auto* error = std::get_if<MCPClientError>(&answer))
            throw *error;
        if (const auto* other = std::get_if<std::exception_ptr>(&answer))
            std::rethrow_exception(*other);
        co_return std::get<ActionReceipt>(answer);
    }
};

} // namespace orvane::test
