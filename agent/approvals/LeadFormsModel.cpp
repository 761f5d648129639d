#include "agent/approvals/LeadFormsModel.h"

#include "agent/approvals/AgentInboxEndpoints.h"
#include "api/core/APIError.h"
#include "api/core/OrvaneClient.h"

#include <QPointer>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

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
    ++m_sourceVersion;
    m_load = Load::idle();
    m_forms.clear();
    m_connections.clear();
    m_needsRepublish.clear();
    m_busy.clear();
    m_errors.clear();
    m_notices.clear();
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
    QPointer<LeadFormsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!client)
        co_return;
    const quint64 version = m_sourceVersion;
    if (m_forms.isEmpty())
        setLoad(Load::loading());

    std::optional<LeadFormList> forms;
    std::exception_ptr failure;
    try {
        forms = co_await client->sendAndDecode<LeadFormList>(AgentInboxEndpoints::leadForms());
    } catch (...) {
        failure = std::current_exception();
    }
    // A rebind since the load began makes its answer stale.
    if (!self || version != m_sourceVersion)
        co_return;
    if (failure) {
        setLoad(loadState(failure));
        co_return;
    }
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
    setConnections(std::move(connections));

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

QCoro::Task<void> LeadFormsModel::assignResponder(LeadFormSummary form, std::optional<QString> connectionId) {
    QPointer<LeadFormsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!client)
        co_return;
    const quint64 version = m_sourceVersion;
    const QString id = form.id;
    beginBusy(id);

    const auto fail = [&](std::exception_ptr error) {
        m_errors.insert(id, errorMessage(error));
        m_busy.remove(id);
        Q_EMIT changed();
    };

    std::optional<Endpoint> endpoint;
    try {
        endpoint = AgentInboxEndpoints::assignResponder(id, connectionId);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await client->sendAndDecode<AssignResponderResult>(std::move(*endpoint));
    } catch (...) {
        failure = std::current_exception();
    }
    // After a rebind the busy mark and the maps are gone already.
    if (!self || version != m_sourceVersion)
        co_return;
    if (failure) {
        fail(failure);
        co_return;
    }

    std::optional<LeadFormSummary> fresh;
    try {
        fresh = co_await client->sendAndDecode<LeadFormSummary>(AgentInboxEndpoints::leadForm(id));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || version != m_sourceVersion)
        co_return;
    if (failure) {
        fail(failure); // the assignment itself stays done on the service
        co_return;
    }

    if (fresh->published)
        m_needsRepublish.remove(id);
    else if (form.published)
        m_needsRepublish.insert(id);
    const auto listed =
        std::find_if(m_forms.begin(), m_forms.end(), [&](const LeadFormSummary& f) { return f.id == id; });
    if (listed != m_forms.end())
        *listed = *fresh;
    m_notices.remove(id);
    m_busy.remove(id);
    Q_EMIT changed();
}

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

const InboxConnectionSummary* LeadFormsModel::connection(const QString& id) const {
    const auto found = std::find_if(m_connections.cbegin(), m_connections.cend(),
                                    [&](const InboxConnectionSummary& c) { return c.id == id; });
    return found == m_connections.cend() ? nullptr : &*found;
}

LeadFormsModel::Responder LeadFormsModel::responderName(const LeadFormSummary& form,
                                                        const std::optional<QString>& connectionId) const {
    if (!form.primaryConnectionId)
        return {};
    if (connectionId && *connectionId == *form.primaryConnectionId)
        return {Responder::Kind::thisComputer, {}};
    const InboxConnectionSummary* primary = connection(*form.primaryConnectionId);
    return {Responder::Kind::otherAgent, primary ? primary->name : u"another agent"_s};
}

bool LeadFormsModel::responderLapsed(const LeadFormSummary& form,
                                     const std::optional<QString>& connectionId) const {
    if (!form.primaryConnectionId || (connectionId && *connectionId == *form.primaryConnectionId))
        return false;
    const InboxConnectionSummary* primary = connection(*form.primaryConnectionId);
    return primary && primary->isOfflinePoller();
}

bool LeadFormsModel::isSubscribed(const QString& formId, const std::optional<QString>& connectionId) const {
    if (!connectionId)
        return false;
    const InboxConnectionSummary* mine = connection(*connectionId);
    return mine && mine->monitoredProfileIds.contains(formId);
}

} // namespace orvane
