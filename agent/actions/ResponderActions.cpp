/*
 * Turns the agent's reads and writes into named tool calls and turns the loosely shaped JSON
 * answers into typed values. In MCPResponderActions every request goes through call(), which
 * checks for cancellation first and throws when the tool reports a failure, so the parsing code
 * meets only successful results. Reads pick out the members they need and mostly treat missing
 * ones as none, while writes run through write() and receipt() and end as an ActionReceipt.
 * DemoResponderActions answers the same calls from fixed values without sending anything and
 * ignores the cancellation tokens. Its only state is a counter for new ids and a map of captures,
 * which lets a later discovery read see an earlier capture.
 */
#include "agent/actions/ResponderActions.h"

#include "agent/mcp/OrvaneMCPClient.h"

#include <algorithm>
#include <QUrl>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// A list read whole: one element that does not decode fails it.
template <class T>
struct WholeList {
    QList<T> items;
};

} // namespace

// The specialization has to sit in the namespace of the primary template, which is why the unnamed
// namespace is closed before it and opened again after it.
template <class T>
struct JsonCodec<WholeList<T>> {
    static WholeList<T> decode(JsonRef value, const CodingPath& path) {
        return {coding::decodeWholeList<T>(value, path)};
    }
};

namespace {

// A missing key and a member that is not a string both give none, so callers cannot tell the two
// apart.
std::optional<QString> stringAt(const JSONValue& value, const QString& key) {
    const auto member = value.value(key);
    return member ? member->stringValue() : std::nullopt;
}

// A missing member becomes a default JSONValue instead of none, so nested lookups can be chained
// without a check at each level.
JSONValue memberOr(const JSONValue& value, const QString& key) {
    return value.value(key).value_or(JSONValue());
}

// Some answers leave an unset member out and others send it as null; both count as unset here. Any
// other value, even an empty string, counts as set.
bool isAbsentOrNull(const JSONValue& value, const QString& key) {
    const auto member = value.value(key);
    return !member || member->isNull();
}

// Both sides of an address comparison must pass through this, otherwise a difference in case or
// surrounding spaces would hide a match.
QString normalizedAddress(const QString& text) {
    return text.trimmed().toLower();
}

// The length counts UTF-16 code units. Shorter text comes back whole, and no mark shows that
// something was cut off.
QString cut(const QString& text, qsizetype length) {
    return text.left(length);
}

MCPClientError decodingError(const char* text) {
    return MCPClientError::decoding(QString::fromUtf8(text));
}

} // namespace

// The lambda holds its own shared pointer, so the client lives at least as long as m_invoke. It is
// a plain function that hands on the client's task, not a coroutine with captures of its own.
MCPResponderActions::MCPResponderActions(std::shared_ptr<OrvaneMCPClient> client)
    : m_invoke([client](QString tool, JSONValue arguments, CancellationToken cancel) {
        return client->invokeTool(std::move(tool), std::move(arguments), std::move(cancel));
    }) {}

// Accepts any callable of the same shape in place of a client; cancellation checks, failure
// handling and parsing stay the same.
MCPResponderActions::MCPResponderActions(Invoke invoke)
    : m_invoke(std::move(invoke)) {}

QCoro::Task<MCPCallToolResult> MCPResponderActions::call(QString tool, JSONValue arguments,
                                                         CancellationToken cancel) {
    // A run that has ended asks nothing more; a cancellation during the call aborts its request.
    if (cancel.isCancelled())
        throw MCPClientError::cancelled();
    // The tool name is copied here, not moved, because failure(tool) still needs it after the
    // await.
    MCPCallToolResult result = co_await m_invoke(tool, std::move(arguments), cancel);
    // A call can come back normally and still carry a failure reported by the tool. Throwing here
    // keeps such a result from being parsed as data or turned into a receipt for a write that did
    // not happen.
    if (auto failure = result.failure(tool))
        throw MCPClientError::tool(std::move(*failure));
    co_return result;
}

// ---- reads ---------------------------------------------------------------------------------

QCoro::Task<QList<ResponderMember>> MCPResponderActions::listMembers(CancellationToken cancel) {
    JSONValue noArguments = JSONValue::makeObject(QList<std::pair<QString, JSONValue>>());
    const MCPCallToolResult result = co_await call(u"list_members"_s, std::move(noArguments), cancel);
    co_return result.jsonBlock<WholeList<ResponderMember>>().items;
}

QCoro::Task<QList<ResponderTeam>> MCPResponderActions::listTeams(CancellationToken cancel) {
    JSONValue noArguments = JSONValue::makeObject(QList<std::pair<QString, JSONValue>>());
    const MCPCallToolResult result = co_await call(u"list_teams"_s, std::move(noArguments), cancel);
    co_return result.jsonBlock<WholeList<ResponderTeam>>().items;
}

QCoro::Task<QList<ResponderContact>> MCPResponderActions::listContacts(QString email,
                                                                       CancellationToken cancel) {
    // The normalized address serves both as the search text and as the value each candidate is
    // compared with.
    const QString address = normalizedAddress(email);
    // Besides saving a request, this stops a blank address from equalling a contact's blank email
    // in the comparison below.
    if (address.isEmpty())
        co_return QList<ResponderContact>();
    // The search only narrows the field to at most contactCandidates entries; the exact match is
    // decided below. A contact that falls outside that limit is not found.
    JSONValue arguments = JSONValue::makeObject({{u"q"_s, address}, {u"limit"_s, contactCandidates}});
    const MCPCallToolResult result = co_await call(u"list_contacts"_s, std::move(arguments), cancel);
    QList<ResponderContact> contacts;
    for (const JSONValue& element : result.jsonBlock<WholeList<JSONValue>>().items) {
        const auto id = stringAt(element, u"id"_s);
        // Only this one contact is dropped, since nothing could refer to it later. The elements
        // are read as plain JSONValue so that an incomplete contact does not fail the whole list.
        if (!id)
            continue;
        // The address may be the contact's primary one or one of the further ones, so both sources
        // are gathered before comparing. Entries that are not strings are passed over.
        QList<QString> addresses;
        if (auto primary = stringAt(element, u"email"_s))
            addresses.append(*primary);
        for (const JSONValue& other :
             memberOr(element, u"emails"_s).arrayValue().value_or(QList<JSONValue>())) {
            if (auto text = other.stringValue())
                addresses.append(*text);
        }
        const bool matches = std::any_of(addresses.begin(), addresses.end(), [&](const QString& candidate) {
            return normalizedAddress(candidate) == address;
        });
        if (matches)
            contacts.append({*id, stringAt(element, u"companyId"_s)});
    }
    co_return contacts;
}

QCoro::Task<ResponderContactDetail> MCPResponderActions::getContact(QString contactId,
                                                                    CancellationToken cancel) {
    JSONValue arguments = JSONValue::makeObject({{u"contactId"_s, contactId}});
    const MCPCallToolResult result = co_await call(u"get_contact"_s, std::move(arguments), cancel);
    const JSONValue answer = result.jsonBlock<JSONValue>();
    ResponderContactDetail detail;
    detail.id = contactId; // the answer's own id is not trusted over the one asked for
    // An answer without a contact, or a contact without a company, leaves companyId as none and is
    // not an error.
    detail.companyId = stringAt(memberOr(answer, u"contact"_s), u"companyId"_s);
    for (const JSONValue& deal : memberOr(answer, u"deals"_s).arrayValue().value_or(QList<JSONValue>())) {
        const auto id = stringAt(deal, u"id"_s);
        // A deal is open only while neither time is set: closedAt null with no archivedAt counts
        // as open, while a value in either one leaves the deal out.
        if (id && isAbsentOrNull(deal, u"closedAt"_s) && isAbsentOrNull(deal, u"archivedAt"_s))
            detail.openDealIds.append(*id);
    }
    co_return detail;
}

ResponderDiscoveryState MCPResponderActions::discoveryState(const JSONValue& request) {
    const std::optional<QString> requested =
        stringAt(memberOr(request, u"submission"_s), u"requestedOutcome"_s);
    const QList<JSONValue> outcomes =
        memberOr(memberOr(memberOr(request, u"profileSnapshot"_s), u"contract"_s), u"outcomes"_s)
            .arrayValue()
            .value_or(QList<JSONValue>());
    ResponderDiscoveryState state;
    for (const JSONValue& outcome : outcomes) {
        // The request names only the key of its outcome; how it is handled stands in the contract
        // of the profile snapshot stored with the request. The first entry with an equal key
        // decides.
        if (stringAt(outcome, u"key"_s) == requested) {
            state.handling = stringAt(outcome, u"handling"_s);
            break;
        }
    }
    // Covers a requested outcome that the contract does not list, or lists without a handling. For
    // example, a request for "visit" against a contract that knows only "quote" gets
    // "information".
    if (!state.handling && requested)
        state.handling = u"information"_s;

    // Without a capture the contact and deal fields keep their defaults.
    if (const auto capture = request.value(u"capture"_s)) {
        state.captureStatus = stringAt(*capture, u"status"_s);
        const JSONValue contact = memberOr(*capture, u"contact"_s);
        state.contactId = stringAt(contact, u"id"_s);
        // Only an explicit true counts as created; a missing or non-boolean member reads as false.
        state.contactCreated = memberOr(contact, u"created"_s).boolValue().value_or(false);
        const JSONValue deal = memberOr(*capture, u"deal"_s);
        state.dealId = stringAt(deal, u"id"_s);
        state.dealCreated = memberOr(deal, u"created"_s).boolValue().value_or(false);
    }
    // The quote id belongs to the request itself and not to its capture, so it is read even when
    // there is no capture.
    state.quoteId = stringAt(request, u"quoteId"_s);
    return state;
}

// Walks the profile's requests page by page until the id turns up, the server reports no more, or
// discoveryPages pages have been read. None therefore means "not within the pages read", which is
// weaker than "does not exist".
QCoro::Task<std::optional<ResponderDiscoveryState>>
MCPResponderActions::discoveryRequestState(QString requestId, QString profileId, CancellationToken cancel) {
    for (qint64 page = 0; page < discoveryPages; ++page) {
        // Pages count from zero: if a page held 50 requests, the third one (page 2) would start at
        // offset 100.
        const qint64 offset = page * discoveryPageSize;
        JSONValue arguments = JSONValue::makeObject(
            {{u"profileId"_s, profileId}, {u"limit"_s, discoveryPageSize}, {u"offset"_s, offset}});
        const MCPCallToolResult result =
            co_await call(u"list_discovery_requests"_s, std::move(arguments), cancel);
        const JSONValue answer = result.jsonBlock<JSONValue>();
        for (const JSONValue& request :
             memberOr(answer, u"requests"_s).arrayValue().value_or(QList<JSONValue>())) {
            if (stringAt(request, u"requestId"_s) == requestId) {
                std::optional<ResponderDiscoveryState> found = discoveryState(request);
                co_return found;
            }
        }
        // A missing hasMore ends the search just as false does, because an empty optional also
        // differs from true.
        if (memberOr(answer, u"hasMore"_s).boolValue() != true)
            break;
    }
    co_return std::nullopt;
}

QCoro::Task<ResponderInvoice> MCPResponderActions::getInvoice(QString invoiceId, CancellationToken cancel) {
    JSONValue arguments = JSONValue::makeObject({{u"invoiceId"_s, invoiceId}});
    const MCPCallToolResult result = co_await call(u"get_invoice"_s, std::move(arguments), cancel);
    const JSONValue answer = result.decodeFirstText<JSONValue>();
    const auto invoice = answer.value(u"invoice"_s);
    const auto revision = invoice ? memberOr(*invoice, u"revision"_s).intValue() : std::nullopt;
    const auto document = invoice ? invoice->value(u"document"_s) : std::nullopt;
    // These three have no sensible default, so an answer lacking one is a decoding error. The
    // members read below fall back to defaults instead.
    if (!invoice || !revision || !document)
        throw decodingError("get_invoice returned no invoice document");
    // Tries status first, then displayStatus, and takes "draft" when neither is a string.
    const QString status =
        stringAt(*invoice, u"status"_s).value_or(stringAt(*invoice, u"displayStatus"_s).value_or(u"draft"_s));
    ResponderInvoice read;
    read.id = invoiceId;
    read.kind = stringAt(*invoice, u"kind"_s).value_or(u"quote"_s);
    read.revision = *revision;
    read.document = *document;
    // Both conditions are needed: an invoice with status "draft" and publishedRevision 2 has been
    // published before and is not reported as a draft.
    read.isDraft = status == "draft"_L1 && isAbsentOrNull(*invoice, u"publishedRevision"_s);
    co_return read;
}

// ---- writes --------------------------------------------------------------------------------

std::optional<QString> MCPResponderActions::linkPath(const QString& url) {
    // Strict parsing refuses malformed text instead of repairing it. Scheme, host and fragment are
    // dropped: a link with path /quotes/7 and query tab=lines becomes /quotes/7?tab=lines.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    // Percent escapes are decoded, so %20 comes back as a space. A link without a path gives none,
    // even if it has a query.
    const QString path = parsed.path(QUrl::FullyDecoded);
    if (path.isEmpty())
        return std::nullopt;
    if (parsed.hasQuery())
        return path + u'?' + parsed.query(QUrl::FullyDecoded);
    return path;
}

ActionReceipt MCPResponderActions::receipt(const QString& tool, const MCPCallToolResult& result) {
    const JSONValue structured = result.structuredContent.value_or(JSONValue());
    const auto entity = structured.value(u"entity"_s);
    const auto entityId = entity ? stringAt(*entity, u"id"_s) : std::nullopt;
    // Without an entity id there is nothing to point at, yet the write did succeed. The receipt
    // then carries the tool name as its type, an empty id and the start of the answer's first
    // text.
    if (!entityId) {
        ActionReceipt plain{tool, QString(), std::nullopt, std::nullopt, std::nullopt, {}};
        if (auto text = result.firstText())
            plain.summary = cut(*text, 300);
        return plain;
    }
    ActionReceipt receipt;
    if (auto revision = memberOr(structured, u"revision"_s).intValue())
        receipt.details.insert(u"revision"_s, QString::number(*revision));
    // The detail is present only for an explicit true, so its absence covers both false and not
    // reported.
    if (memberOr(structured, u"replayed"_s).boolValue() == true)
        receipt.details.insert(u"replayed"_s, u"true"_s);
    for (const JSONValue& link : memberOr(structured, u"links"_s).arrayValue().value_or(QList<JSONValue>())) {
        const auto type = stringAt(link, u"type"_s);
        const auto id = stringAt(link, u"id"_s);
        // A link lacking its type or id is skipped whole, including its url, because the detail
        // keys are built from the type.
        if (!type || !id)
            continue;
        // The first link of a type wins. Two links of type "deal" with ids A and B leave dealId as
        // A, and B is not recorded.
        if (!receipt.details.contains(*type + "Id"_L1))
            receipt.details.insert(*type + "Id"_L1, *id);
        const auto url = stringAt(link, u"url"_s);
        const auto path = url ? linkPath(*url) : std::nullopt;
        if (path && !receipt.details.contains(*type + "Path"_L1))
            receipt.details.insert(*type + "Path"_L1, *path);
    }
    QStringList warnings;
    for (const JSONValue& warning :
         memberOr(structured, u"warnings"_s).arrayValue().value_or(QList<JSONValue>())) {
        if (auto text = warning.stringValue())
            warnings.append(*text);
    }
    if (!warnings.isEmpty())
        receipt.details.insert(u"warnings"_s, cut(warnings.join(u' '), 400));
    // The tool name stands in for a missing entity type, so entityType is filled in on this path
    // too.
    receipt.entityType = stringAt(*entity, u"type"_s).value_or(tool);
    receipt.id = *entityId;
    receipt.identifier = stringAt(*entity, u"identifier"_s);
    if (auto url = stringAt(*entity, u"url"_s))
        receipt.path = linkPath(*url);
    if (auto summary = stringAt(structured, u"summary"_s))
        receipt.summary = cut(*summary, 300);
    return receipt;
}

// The shared path of all writes: the methods below fix the tool name and pass the arguments on as
// they got them. The name is copied into call() because the receipt needs it afterwards.
QCoro::Task<ActionReceipt> MCPResponderActions::write(QString tool, JSONValue arguments,
                                                      CancellationToken cancel) {
    const MCPCallToolResult result = co_await call(tool, std::move(arguments), cancel);
    co_return receipt(tool, result);
}

QCoro::Task<ActionReceipt> MCPResponderActions::captureDiscoveryRequest(JSONValue arguments,
                                                                        CancellationToken cancel) {
    co_return co_await write(u"capture_discovery_request"_s, std::move(arguments), cancel);
}

QCoro::Task<ActionReceipt> MCPResponderActions::createIssue(JSONValue arguments, CancellationToken cancel) {
    co_return co_await write(u"create_issue"_s, std::move(arguments), cancel);
}

QCoro::Task<ActionReceipt> MCPResponderActions::createInvoiceDraft(JSONValue arguments,
                                                                   CancellationToken cancel) {
    // Checked before anything is sent. A missing kind is refused as well, since none does not
    // equal "quote".
    if (stringAt(arguments, u"kind"_s) != u"quote"_s)
        throw MCPClientError::invalidParams(u"The agent prepares quotes only."_s);
    co_return co_await write(u"create_invoice_draft"_s, std::move(arguments), cancel);
}

QCoro::Task<ActionReceipt> MCPResponderActions::updateInvoiceDraft(JSONValue arguments,
                                                                   CancellationToken cancel) {
    co_return co_await write(u"update_invoice_draft"_s, std::move(arguments), cancel);
}

QCoro::Task<ActionReceipt> MCPResponderActions::attachDiscoveryQuote(JSONValue arguments,
                                                                     CancellationToken cancel) {
    co_return co_await write(u"attach_discovery_quote"_s, std::move(arguments), cancel);
}

QCoro::Task<ActionReceipt> MCPResponderActions::appendMemory(JSONValue arguments, CancellationToken cancel) {
    // The mere presence of a workspace member refuses the write, whatever its value, and companyId
    // must be a string. The error is thrown before any request goes out.
    if (arguments.value(u"workspace"_s) || !stringAt(arguments, u"companyId"_s))
        throw MCPClientError::invalidParams(u"The agent writes only to a client's company memory."_s);
    co_return co_await write(u"append_memory"_s, std::move(arguments), cancel);
}

// ---- demo ----------------------------------------------------------------------------------

QString DemoResponderActions::newIdentifier() {
    // Counting up first gives each call a new id: a count of 1 ends in 000000000901. Contacts,
    // deals, issues and quotes share the counter, so their ids do not collide.
    ++m_made;
    return u"00000000-0000-4000-8000-"_s + QString::number(m_made + 900).rightJustified(12, u'0');
}

JSONValue DemoResponderActions::quoteDocument() {
    return JSONValue::makeObject({{u"title"_s, u"Quote"_s},
                                  {u"currency"_s, u"USD"_s},
                                  {u"lineItems"_s, JSONValue(QList<JSONValue>())},
                                  {u"schedule"_s, JSONValue(QList<JSONValue>())}});
}

QCoro::Task<QList<ResponderMember>> DemoResponderActions::listMembers(CancellationToken) {
    co_return QList<ResponderMember>{{memberId, u"Alex Rivera"_s, u"owner@demo-floors.example"_s, true}};
}

QCoro::Task<QList<ResponderTeam>> DemoResponderActions::listTeams(CancellationToken) {
    co_return QList<ResponderTeam>{{teamId, teamKey, u"Demo Floors"_s}};
}

// Whatever the address, no contact is found, so in the demo each sender looks new.
QCoro::Task<QList<ResponderContact>> DemoResponderActions::listContacts(QString, CancellationToken) {
    co_return QList<ResponderContact>();
}

QCoro::Task<ResponderContactDetail> DemoResponderActions::getContact(QString contactId, CancellationToken) {
    co_return ResponderContactDetail{contactId, std::nullopt, {}};
}

// Unlike the real read this never gives none: an id without a capture gets a state with only the
// handling set. A captured state is found only if requestId equals the inquiryId it was stored
// under.
QCoro::Task<std::optional<ResponderDiscoveryState>>
DemoResponderActions::discoveryRequestState(QString requestId, QString, CancellationToken) {
    ResponderDiscoveryState state;
    state.handling = u"information"_s;
    std::optional<ResponderDiscoveryState> found = m_captures.value(requestId, state);
    co_return found;
}

// Nothing written earlier shows up here: any id gives an unpublished quote at revision 1 with
// empty lines and schedule.
QCoro::Task<ResponderInvoice> DemoResponderActions::getInvoice(QString invoiceId, CancellationToken) {
    co_return ResponderInvoice{invoiceId, u"quote"_s, 1, quoteDocument(), true};
}

QCoro::Task<ActionReceipt> DemoResponderActions::captureDiscoveryRequest(JSONValue arguments,
                                                                         CancellationToken) {
    const QString inquiryId = stringAt(arguments, u"inquiryId"_s).value_or(QString());
    // Capturing the same inquiry again makes no second contact or deal; the stored state stays and
    // the receipt is the same as before.
    if (!m_captures.contains(inquiryId)) {
        ResponderDiscoveryState state;
        state.handling = u"information"_s;
        state.captureStatus = u"saved"_s;
        state.contactId = newIdentifier();
        state.dealId = newIdentifier();
        state.contactCreated = true;
        state.dealCreated = true;
        m_captures.insert(inquiryId, state);
    }
    co_return ActionReceipt{u"inquiry"_s,          inquiryId,
                            std::nullopt,          u"/settings/discovery?inquiry="_s + inquiryId,
                            u"Captured (demo)."_s, {}};
}

QCoro::Task<ActionReceipt> DemoResponderActions::createIssue(JSONValue, CancellationToken) {
    // The id must be made first, because newIdentifier() raises m_made and the number below uses
    // the raised count: 3 before the call gives a number ending in 104.
    const QString id = newIdentifier();
    co_return ActionReceipt{u"issue"_s,
                            id,
                            teamKey + u'-' + QString::number(m_made + 100),
                            std::nullopt,
                            u"Follow-up created (demo)."_s,
                            {}};
}

QCoro::Task<ActionReceipt> DemoResponderActions::createInvoiceDraft(JSONValue, CancellationToken) {
    const QString id = newIdentifier();
    // The revision detail agrees with the revision 1 that getInvoice() reports.
    co_return ActionReceipt{u"quote"_s,
                            id,
                            std::nullopt,
                            std::nullopt,
                            u"Quote draft prepared (demo)."_s,
                            {{u"revision"_s, u"1"_s}}};
}

QCoro::Task<ActionReceipt> DemoResponderActions::updateInvoiceDraft(JSONValue arguments, CancellationToken) {
    // The receipt names the quote that was passed in, so it matches the draft made before; a new
    // id is made only when none was given.
    std::optional<QString> id = stringAt(arguments, u"invoiceId"_s);
    if (!id)
        id = newIdentifier();
    co_return ActionReceipt{u"quote"_s, *id, std::nullopt, std::nullopt, u"Quote lines set (demo)."_s, {}};
}

QCoro::Task<ActionReceipt> DemoResponderActions::attachDiscoveryQuote(JSONValue arguments,
                                                                      CancellationToken) {
    co_return ActionReceipt{u"inquiry"_s,
                            stringAt(arguments, u"inquiryId"_s).value_or(QString()),
                            std::nullopt,
                            std::nullopt,
                            u"Quote linked (demo)."_s,
                            {}};
}

QCoro::Task<ActionReceipt> DemoResponderActions::appendMemory(JSONValue arguments, CancellationToken) {
    // The entry's text is not kept; the receipt only echoes the company id, or an empty one when
    // it is missing.
    co_return ActionReceipt{u"company"_s,       stringAt(arguments, u"companyId"_s).value_or(QString()),
                            std::nullopt,       std::nullopt,
                            u"Noted (demo)."_s, {}};
}

} // namespace orvane
