#pragma once

#include "agent/mcp/MCPProtocolResults.h"
#include "agent/store/ActionPlan.h"
#include "api/core/Cancellation.h"
#include "api/core/Coding.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

class OrvaneMCPClient;

struct ResponderMember {
    QString id;
    std::optional<QString> name;
    std::optional<QString> email;
    bool you = false; // the connected account itself
    friend bool operator==(const ResponderMember&, const ResponderMember&) = default;
};

struct ResponderTeam {
    QString id;
    QString key; // begins the team's issue identifiers
    QString name;
    friend bool operator==(const ResponderTeam&, const ResponderTeam&) = default;
};

struct ResponderContact {
    QString id;
    std::optional<QString> companyId;
    friend bool operator==(const ResponderContact&, const ResponderContact&) = default;
};

struct ResponderContactDetail {
    QString id;
    std::optional<QString> companyId;
    QList<QString> openDealIds; // deals neither closed nor archived
    friend bool operator==(const ResponderContactDetail&, const ResponderContactDetail&) = default;
};

// What the service has done with one lead-form request.
struct ResponderDiscoveryState {
    std::optional<QString> handling;
    std::optional<QString> captureStatus; // "saved", "held" …
    std::optional<QString> contactId;
    bool contactCreated = false;
    std::optional<QString> dealId;
    bool dealCreated = false;
    std::optional<QString> quoteId;
    friend bool operator==(const ResponderDiscoveryState&, const ResponderDiscoveryState&) = default;
};

struct ResponderInvoice {
    QString id;
    QString kind; // "quote" …
    qint64 revision = 0;
    JSONValue document; // the service's document, unchanged
    bool isDraft = false;
    friend bool operator==(const ResponderInvoice&, const ResponderInvoice&) = default;
};

// The workspace reads and writes the agent's workflow may make. Every operation fails with
// MCPClientError; a refusal by the service is its tool case with the service's code. Once
// `cancel` fires, an operation asks nothing more and the request in flight is aborted (the
// cancelled case).
class ResponderActions {
public:
    virtual ~ResponderActions() = default;

    virtual QCoro::Task<QList<ResponderMember>> listMembers(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<ResponderTeam>> listTeams(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<ResponderContact>> listContacts(QString email,
                                                              CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ResponderContactDetail> getContact(QString contactId,
                                                           CancellationToken cancel = {}) = 0;
    // None when the request is not found.
    virtual QCoro::Task<std::optional<ResponderDiscoveryState>>
    discoveryRequestState(QString requestId, QString profileId, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ResponderInvoice> getInvoice(QString invoiceId, CancellationToken cancel = {}) = 0;

    // The writes take the tool's whole argument object, "requestId" included.
    virtual QCoro::Task<ActionReceipt> captureDiscoveryRequest(JSONValue arguments,
                                                               CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ActionReceipt> createIssue(JSONValue arguments, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ActionReceipt> createInvoiceDraft(JSONValue arguments,
                                                          CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ActionReceipt> updateInvoiceDraft(JSONValue arguments,
                                                          CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ActionReceipt> attachDiscoveryQuote(JSONValue arguments,
                                                            CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ActionReceipt> appendMemory(JSONValue arguments, CancellationToken cancel = {}) = 0;
};

// The actions as calls of the service's MCP tools. Keeps no state between calls: nothing is
// cached or retried here.
class MCPResponderActions final : public ResponderActions {
public:
    // One tool call: its name and argument object in, the raw result out.
    using Invoke = std::function<QCoro::Task<MCPCallToolResult>(QString tool, JSONValue arguments,
                                                                CancellationToken cancel)>;

    explicit MCPResponderActions(std::shared_ptr<OrvaneMCPClient> client);
    explicit MCPResponderActions(Invoke invoke);

    static constexpr qint64 contactCandidates = 25;
    static constexpr qint64 discoveryPageSize = 100;
    static constexpr qint64 discoveryPages = 3;

    QCoro::Task<QList<ResponderMember>> listMembers(CancellationToken cancel = {}) override;
    QCoro::Task<QList<ResponderTeam>> listTeams(CancellationToken cancel = {}) override;
    QCoro::Task<QList<ResponderContact>> listContacts(QString email, CancellationToken cancel = {}) override;
    QCoro::Task<ResponderContactDetail> getContact(QString contactId, CancellationToken cancel = {}) override;
    QCoro::Task<std::optional<ResponderDiscoveryState>>
    discoveryRequestState(QString requestId, QString profileId, CancellationToken cancel = {}) override;
    QCoro::Task<ResponderInvoice> getInvoice(QString invoiceId, CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> captureDiscoveryRequest(JSONValue arguments,
                                                       CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> createIssue(JSONValue arguments, CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> createInvoiceDraft(JSONValue arguments,
                                                  CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> updateInvoiceDraft(JSONValue arguments,
                                                  CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> attachDiscoveryQuote(JSONValue arguments,
                                                    CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> appendMemory(JSONValue arguments, CancellationToken cancel = {}) override;

    // What a write produced, read from its result.
    static ActionReceipt receipt(const QString& tool, const MCPCallToolResult& result);
    // The path of an address, with "?" and its query when it has one; none without a path.
    static std::optional<QString> linkPath(const QString& url);
    // The state of one request element of a list_discovery_requests answer.
    static ResponderDiscoveryState discoveryState(const JSONValue& request);

private:
    // Calls the tool once and fails with the tool's own failure when it refused.
    QCoro::Task<MCPCallToolResult> call(QString tool, JSONValue arguments, CancellationToken cancel);
    QCoro::Task<ActionReceipt> write(QString tool, JSONValue arguments, CancellationToken cancel);

    Invoke m_invoke;
};

// The actions answered in memory, for the demo: one member, one team, canned quote data and
// made-up identifiers; captured leads are remembered so later reads agree.
class DemoResponderActions final : public ResponderActions {
public:
    static inline const QString memberId = QStringLiteral("00000000-0000-4000-8000-0000000000d1");
    static inline const QString teamId = QStringLiteral("00000000-0000-4000-8000-0000000000d2");
    static inline const QString teamKey = QStringLiteral("FLR");

    QCoro::Task<QList<ResponderMember>> listMembers(CancellationToken cancel = {}) override;
    QCoro::Task<QList<ResponderTeam>> listTeams(CancellationToken cancel = {}) override;
    QCoro::Task<QList<ResponderContact>> listContacts(QString email, CancellationToken cancel = {}) override;
    QCoro::Task<ResponderContactDetail> getContact(QString contactId, CancellationToken cancel = {}) override;
    QCoro::Task<std::optional<ResponderDiscoveryState>>
    discoveryRequestState(QString requestId, QString profileId, CancellationToken cancel = {}) override;
    QCoro::Task<ResponderInvoice> getInvoice(QString invoiceId, CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> captureDiscoveryRequest(JSONValue arguments,
                                                       CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> createIssue(JSONValue arguments, CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> createInvoiceDraft(JSONValue arguments,
                                                  CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> updateInvoiceDraft(JSONValue arguments,
                                                  CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> attachDiscoveryQuote(JSONValue arguments,
                                                    CancellationToken cancel = {}) override;
    QCoro::Task<ActionReceipt> appendMemory(JSONValue arguments, CancellationToken cancel = {}) override;

    static JSONValue quoteDocument();

private:
    QString newIdentifier();

    QMap<QString, ResponderDiscoveryState> m_captures;
    qint64 m_made = 0;
};

ORVANE_CODING(ResponderMember, field("id", &ResponderMember::id), field("name", &ResponderMember::name),
              field("email", &ResponderMember::email), tolerant("you", &ResponderMember::you, false))
ORVANE_CODING(ResponderTeam, field("id", &ResponderTeam::id), field("key", &ResponderTeam::key),
              field("name", &ResponderTeam::name))

} // namespace orvane
