/*
 * Holds the lead forms and connections shown to the person, loads them from the service and
 * assigns responders. Loads and assignments are coroutines that remember m_sourceVersion before
 * they suspend and compare it afterwards, so an answer for an earlier client never lands in the
 * current lists. An assignment goes through RecordWrites, which is given callbacks to send,
 * reread, recognise and show the form. Per-form marks for busy, error, notice and republishing are
 * keyed by form id, and observers learn of changes through changed().
 */
#include "agent/approvals/LeadFormsModel.h"

#include "agent/approvals/AgentInboxEndpoints.h"
#include "api/core/APIError.h"
#include "api/core/OrvaneClient.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Rethrowing is the way to get at the type inside an exception_ptr. A null pointer and an
// exception of a foreign type both end at the general sentence.
QString errorMessage(std::exception_ptr error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        return apiError.message();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return u"Something went wrong."_s;
}

LeadFormsModel::LeadFormsModel(QObject* parent)
    : QObject(parent) {}

void LeadFormsModel::bind(std::shared_ptr<OrvaneClient> client) {
    m_source = std::move(client);
    // Coroutines still waiting on the previous client find a different number when they resume and
    // leave without touching the cleared state.
    ++m_sourceVersion;
    m_load = Load::idle();
    m_forms.clear();
    m_connections.clear();
    m_needsRepublish.clear();
    m_busy.clear();
    m_assigning.clear();
    m_errors.clear();
    m_notices.clear();
    // Emitted last, so directly connected slots see the model fully cleared.
    Q_EMIT changed();
}

void LeadFormsModel::setLoad(Load load) {
    if (load == m_load)
        return;
    m_load = std::move(load);
    Q_EMIT changed();
}

void LeadFormsModel::setConnections(QList<InboxConnectionSummary> connections) {
    if (connections == m_connections)
        return;
    m_connections = std::move(connections);
    Q_EMIT changed();
}

LeadFormsModel::Load LeadFormsModel::loadState(std::exception_ptr error) {
    try {
        // The pointer must not be null, since rethrowing a null exception_ptr is undefined
        // behaviour. A status other than 403 or 404, such as 500, leaves the handler and becomes a
        // failed load with its message.
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        if (apiError.status() == 403)
            return Load::notOwner();
        if (apiError.status() == 404)
            return Load::unavailable();
    } catch (...) {
    }
    return Load::failed(errorMessage(error));
}

QCoro::Task<void> LeadFormsModel::reload() {
    // The model can be destroyed while the coroutine is suspended; the QPointer then turns null
    // and is tested before any member is used. The local shared_ptr likewise keeps the client
    // alive if bind replaces m_source.
    QPointer<LeadFormsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!client)
        co_return;
    const quint64 version = m_sourceVersion;
    // With forms already listed, a reload runs without the loading state, so the list stays in
    // view.
    if (m_forms.isEmpty())
        setLoad(Load::loading());

    std::optional<LeadFormList> forms;
    std::exception_ptr failure;
    try {
        forms = co_await client->sendAndDecode<LeadFormList>(AgentInboxEndpoints::leadForms());
    } catch (...) {
        // Kept rather than handled at once, so that the staleness check comes first and an old
        // client's failure is not shown for the new one.
        failure = std::current_exception();
    }
    // A rebind since the load began makes its answer stale.
    if (!self || version != m_sourceVersion)
        co_return;
    if (failure) {
        setLoad(loadState(failure));
        co_return;
    }
    // The forms are published before the connections are requested, so they appear without waiting
    // for the second answer.
    if (forms->forms != m_forms) {
        m_forms = std::move(forms->forms);
        Q_EMIT changed();
    }

    QList<InboxConnectionSummary> connections;
    try {
        InboxConnectionList list =
            co_await client->sendAndDecode<InboxConnectionList>(AgentInboxEndpoints::connections());
        connections = std::move(list.connections);
    } catch (...) {
        // Without the connections the forms still show; who answers them reads as unknown.
    }
    if (!self || version != m_sourceVersion)
        co_return;
    // After a failed request this list is empty and replaces the old one, unlike
    // reloadConnections, which keeps what it had.
    setConnections(std::move(connections));

    // A republish mark survives only while its form is still listed and unpublished. Forms
    // published again or gone from the list lose theirs.
    QSet<QString> kept;
    for (const QString& id : std::as_const(m_needsRepublish)) {
        const auto form = std::find_if(m_forms.cbegin(), m_forms.cend(),
                                       [&](const LeadFormSummary& f) { return f.id == id; });
        if (form != m_forms.cend() && !form->published)
            kept.insert(id);
    }
    if (kept != m_needsRepublish) {
        m_needsRepublish = std::move(kept);
        Q_EMIT changed();
    }
    setLoad(Load::loaded());
}

// Refreshes the connections alone and leaves the load state as it is. A failure or an answer
// without a list changes nothing.
QCoro::Task<void> LeadFormsModel::reloadConnections() {
    QPointer<LeadFormsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!client)
        co_return;
    const quint64 version = m_sourceVersion;
    std::optional<InboxConnectionList> list;
    try {
        list = co_await client->sendAndDecode<std::optional<InboxConnectionList>>(
            AgentInboxEndpoints::connections());
    } catch (...) {
        co_return; // the last connections stay
    }
    if (!self || version != m_sourceVersion || !list)
        co_return;
    setConnections(std::move(list->connections));
}

RecordWrites& LeadFormsModel::writes() {
    return m_writes ? *m_writes : RecordWrites::of(nullptr, this);
}

QCoro::Task<void> LeadFormsModel::assignResponder(LeadFormSummary form, std::optional<QString> connectionId) {
    QPointer<LeadFormsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!client)
        co_return;
    const quint64 version = m_sourceVersion;
    const QString id = form.id;
    beginBusy(id);
    // The two maps do different jobs: m_assignments numbers the assignments of a form so the
    // newest can be recognised, and m_assigning counts those still running. Two quick choices get
    // numbers 1 and 2 and a count of 2.
    const quint64 assignment = ++m_assignments[id];
    ++m_assigning[id];

    // The form as the service holds it after the assignment, read again for whether it is still
    // published. A failed read is the assignment's failure, as it was before the road.
    const auto send = [client, form, connectionId]() -> QCoro::Task<LeadFormSummary> {
        // Taken before the first co_await, because another turn may be standing after it. The read
        // that follows is started under a pin of this same turn, and the pin is gone again before
        // that read is awaited.
        const std::optional<RoadTurn> turn = WorkspacePin::standing();
        co_await AgentInboxEndpoints::assignLeadFormResponder(client, form.id, connectionId);
        QCoro::Task<LeadFormSummary> reading = [&] {
            std::optional<WorkspacePin> pin;
            if (turn)
                pin.emplace(*turn);
            return client->sendAndDecode<LeadFormSummary>(AgentInboxEndpoints::leadForm(form.id));
        }();
        LeadFormSummary fresh = co_await std::move(reading);
        co_return fresh;
    };
    const auto reread = [client, id]() -> QCoro::Task<LeadFormSummary> {
        return client->sendAndDecode<LeadFormSummary>(AgentInboxEndpoints::leadForm(id));
    };
    // Only the newest assignment's answer reaches the list: a late, older one never undoes it.
    const auto show = [self, version, published = form.published](const LeadFormSummary& fresh) {
        if (!self || version != self->m_sourceVersion)
            return;
        // A published form needs no mark. An unpublished one is marked only if it was published
        // when the assignment began; if it was unpublished already, an existing mark is left as it
        // is.
        if (fresh.published)
            self->m_needsRepublish.remove(fresh.id);
        else if (published)
            self->m_needsRepublish.insert(fresh.id);
        const auto listed = std::find_if(self->m_forms.begin(), self->m_forms.end(),
                                         [&](const LeadFormSummary& f) { return f.id == fresh.id; });
        // A form no longer in the list is not added back.
        if (listed != self->m_forms.end())
            *listed = fresh;
        Q_EMIT self->changed();
    };
    RecordWrite<LeadFormSummary> write{
        RecordKey::leadForm(id),
        u"the responder of \u201c%1\u201d"_s.arg(form.name),
        send,
        reread,
        [connectionId](const LeadFormSummary& held) { return held.primaryConnectionId == connectionId; },
        show};
    const WriteOutcome<LeadFormSummary> outcome = co_await writes().outcomeOf(std::move(write));
    // After a rebind the busy mark and the maps are gone already.
    if (!self || version != m_sourceVersion)
        co_return;
    if (outcome.failure) {
        // A failure is noted whichever assignment it belongs to. An unconfirmed one gets its own
        // text, because the service may have made the change although no answer arrived.
        m_errors.insert(id, isUnconfirmedWriteFailure(outcome.failure)
                                ? u"Change not confirmed: the connection was lost before Orvane answered, so "
                                  "the responder may have changed. Reload the lead forms to see what Orvane "
                                  "holds."_s
                                : errorMessage(outcome.failure));
    } else if (assignment == m_assignments.value(id)) {
        // Only the newest assignment's success clears what an older one left; a newer one's
        // failure (dropped at a switch) stays said.
        m_errors.remove(id);
        m_notices.remove(id);
    }
    // Busy while any assignment of the form is still on its way.
    if (--m_assigning[id] == 0) {
        m_assigning.remove(id);
        m_busy.remove(id);
    }
    Q_EMIT changed();
}

// Starting new work drops the form's old error but leaves its notice.
void LeadFormsModel::beginBusy(const QString& formId) {
    m_busy.insert(formId);
    m_errors.remove(formId);
    Q_EMIT changed();
}

void LeadFormsModel::endBusy(const QString& formId) {
    m_busy.remove(formId);
    Q_EMIT changed();
}

void LeadFormsModel::setNotice(const std::optional<QString>& text, const QString& formId) {
    if (text)
        m_notices.insert(formId, *text);
    else
        m_notices.remove(formId);
    Q_EMIT changed();
}

void LeadFormsModel::setError(const std::optional<QString>& text, const QString& formId) {
    if (text)
        m_errors.insert(formId, *text);
    else
        m_errors.remove(formId);
    Q_EMIT changed();
}

// The pointer leads into m_connections, so it holds only until that list is replaced or cleared
// and must not be kept across a co_await. An unknown id gives null.
const InboxConnectionSummary* LeadFormsModel::connection(const QString& id) const {
    const auto found = std::find_if(m_connections.cbegin(), m_connections.cend(),
                                    [&](const InboxConnectionSummary& c) { return c.id == id; });
    return found == m_connections.cend() ? nullptr : &*found;
}

LeadFormsModel::Responder LeadFormsModel::responderName(const LeadFormSummary& form,
                                                        const std::optional<QString>& connectionId) const {
    if (!form.primaryConnectionId)
        return {};
    // Compared before the lookup, so this computer is recognised even when the connections could
    // not be loaded.
    if (connectionId && *connectionId == *form.primaryConnectionId)
        return {Responder::Kind::thisComputer, {}};
    const InboxConnectionSummary* primary = connection(*form.primaryConnectionId);
    return {Responder::Kind::otherAgent, primary ? primary->name : u"another agent"_s};
}

// False also when the primary connection is not in the list: a lapse is reported only for a
// connection known to be an offline poller.
bool LeadFormsModel::responderLapsed(const LeadFormSummary& form,
                                     const std::optional<QString>& connectionId) const {
    if (!form.primaryConnectionId || (connectionId && *connectionId == *form.primaryConnectionId))
        return false;
    const InboxConnectionSummary* primary = connection(*form.primaryConnectionId);
    return primary && primary->isOfflinePoller();
}

// Subscription means that the connection monitors the form, which is separate from being its
// primary responder.
bool LeadFormsModel::isSubscribed(const QString& formId, const std::optional<QString>& connectionId) const {
    if (!connectionId)
        return false;
    const InboxConnectionSummary* mine = connection(*connectionId);
    return mine && mine->monitoredProfileIds.contains(formId);
}

} // namespace orvane
