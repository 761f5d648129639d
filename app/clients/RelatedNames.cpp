/*
 * Turns a record's id into the name to show for it and starts the read that will supply that name.
 * text() and given() go through known(), which calls ask() first; ask() marks the id in m_reads
 * and starts a coroutine, which records how the read ended and emits changed(), so that the owner
 * can ask for the text again. Names are not kept here: ownName() looks them up in the stores on
 * each call, which is why the stores' own change signals are passed on as changed() too.
 */
#include "app/clients/RelatedNames.h"

#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/ProjectStore.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace orvane {

RelatedNames::RelatedNames(const WorkspaceStores* stores, Reads reads, QObject* parent)
    : QObject(parent)
    , m_clients(stores ? stores->clients() : nullptr)
    , m_initiatives(stores ? stores->initiatives() : nullptr)
    , m_projects(stores ? stores->projects() : nullptr)
    , m_readsWhich(reads) {
    if (m_initiatives)
        connect(m_initiatives, &InitiativeStore::changed, this, &RelatedNames::changed);
    if (m_projects)
        connect(m_projects, &ProjectStore::namesChanged, this, &RelatedNames::changed);
    if (m_clients) {
        connect(m_clients, &ClientsStore::contactDetailsChanged, this, &RelatedNames::changed);
        connect(m_clients, &ClientsStore::companyDetailsChanged, this, &RelatedNames::changed);
        connect(m_clients, &ClientsStore::dealDetailsChanged, this, &RelatedNames::changed);
    }
}

ClientsStore* RelatedNames::clients() const {
    return m_clients;
}

std::optional<QString> RelatedNames::ownName(Kind kind, const QString& id) const {
    // Initiatives and projects are answered before m_clients is tested, because their names do not
    // depend on the clients store. Their cases in the switch below only complete it.
    if (kind == Kind::initiative) {
        if (!m_initiatives)
            return std::nullopt;
        const auto it = m_initiatives->details().constFind(id);
        return it != m_initiatives->details().cend() ? std::optional(it->initiative.name) : std::nullopt;
    }
    if (kind == Kind::project)
        return m_projects ? m_projects->readNameOf(id) : std::nullopt;
    if (!m_clients)
        return std::nullopt;
    switch (kind) {
    case Kind::contact:
        if (const auto it = m_clients->contactDetails().constFind(id);
            it != m_clients->contactDetails().cend())
            return it->contact.name;
        break;
    case Kind::company:
        if (const auto it = m_clients->companyDetails().constFind(id);
            it != m_clients->companyDetails().cend())
            return it->company.name;
        break;
    case Kind::deal:
        if (const auto it = m_clients->dealDetails().constFind(id); it != m_clients->dealDetails().cend())
            return it->deal.name;
        break;
    case Kind::initiative:
    case Kind::project:
        return std::nullopt;
    }
    // An answer that did not decode whole still named the record.
    return m_clients->answeredName(id);
}

std::optional<QString> RelatedNames::known(Kind kind, const QString& id) {
    ask(kind, id);
    // Gone at the service: a copy the store still holds from before names nothing.
    if (isGone(id)) {
        switch (kind) {
        case Kind::contact:
            return u"Unknown contact"_s;
        case Kind::company:
            return u"Unknown company"_s;
        case Kind::deal:
            return u"Unknown deal"_s;
        case Kind::project:
            return u"Unknown project"_s;
        // readInitiative() never records Read::gone, so there are no words to choose for an
        // initiative here.
        case Kind::initiative:
            break;
        }
    }
    return ownName(kind, id);
}

QString RelatedNames::text(Kind kind, const QString& id) {
    if (std::optional<QString> name = known(kind, id))
        return *name;
    // While its read is on its way the record is marked as coming; its id, which means nothing to
    // the person, shows only once the read has ended without a name.
    return m_reads.value(id) == Read::asking ? u"\u2026"_s : id;
}

QList<RecordChoice> RelatedNames::given(Kind kind, const QStringList& ids) {
    QList<RecordChoice> names;
    // The result has one entry for each id, in the order given, so a caller can match the two
    // lists by position.
    for (const QString& id : ids)
        names.append({id, known(kind, id).value_or(QString())});
    return names;
}

void RelatedNames::ask(Kind kind, const QString& id) {
    // An entry of any state ends the call, even one whose read brought no name. An owner that
    // answers changed() by calling text() would otherwise start a new read after each answer,
    // without end.
    if (id.isEmpty() || m_reads.contains(id))
        return;
    if (kind == Kind::initiative) {
        // With Reads::unheld, a name the store already has ends the call without an entry in
        // m_reads, so a later call looks again and reads only if the store no longer has it.
        if (!m_initiatives || (m_readsWhich == Reads::unheld && ownName(kind, id)))
            return;
        m_reads.insert(id, Read::asking);
        readInitiative(this, m_initiatives, id);
        return;
    }
    if (kind == Kind::project) {
        if (!m_projects || (m_readsWhich == Reads::unheld && ownName(kind, id)))
            return;
        m_reads.insert(id, Read::asking);
        readProject(this, m_projects, id);
        return;
    }
    if (!m_clients || (m_readsWhich == Reads::unheld && (ownName(kind, id) || m_clients->detailFailure(id))))
        return;
    // Marked before the coroutine starts, because a task runs at once up to its first suspension.
    // If it ended there, an insert made afterwards would put asking over its outcome.
    m_reads.insert(id, Read::asking);
    read(this, m_clients, kind, id);
}

QCoro::Task<void> RelatedNames::readInitiative(QPointer<RelatedNames> self,
                                               QPointer<InitiativeStore> initiatives, QString id) {
    co_await initiatives->loadDetail(id);
    // This object may have been destroyed during the await. The coroutine is static and its
    // parameters live in its own frame, so the guarded pointer can still be tested.
    if (!self)
        co_return;
    self->m_reads.insert(id, Read::answered);
    Q_EMIT self->changed();
}

QCoro::Task<void> RelatedNames::readProject(QPointer<RelatedNames> self, QPointer<ProjectStore> projects,
                                            QString id) {
    co_await projects->readName(id);
    // The store is tested as well, since saidGone() is asked of it after the await.
    if (!self || !projects)
        co_return;
    self->m_reads.insert(id, projects->saidGone(id) ? Read::gone : Read::answered);
    Q_EMIT self->changed();
}

QCoro::Task<void> RelatedNames::read(QPointer<RelatedNames> self, QPointer<ClientsStore> clients, Kind kind,
                                     QString id) {
    if (kind == Kind::contact)
        co_await clients->contactDetail(id);
    else if (kind == Kind::company)
        co_await clients->companyDetail(id);
    else
        co_await clients->dealDetail(id);
    if (!self || !clients)
        co_return;
    self->m_reads.insert(id, clients->saidGone(id) ? Read::gone : Read::answered);
    Q_EMIT self->changed();
}

void fillCompanyPicker(QComboBox* picker, RelatedNames* names, const std::optional<QString>& opened,
                       const std::optional<QString>& current) {
    if (!picker || !names)
        return;
    QList<RecordChoice> listed;
    for (const Company& company : names->clients() ? names->clients()->companies() : QList<Company>()) {
        if (!company.archivedAt)
            listed.append({company.id, company.name});
    }
    const QStringList chosen = opened ? QStringList{*opened} : QStringList();
    // Removing rows and setting the index would otherwise emit currentIndexChanged, which a
    // handler could take for a choice made by the person.
    const QSignalBlocker blocker(picker);
    while (picker->count() > 1)
        picker->removeItem(1);
    for (const RecordChoice& choice :
         choicesKeeping(listed, names->given(RelatedNames::Kind::company, chosen), chosen))
        picker->addItem(choice.label, choice.id);
    // findData() returns -1 for an id that no row has; max() turns that into 0, the row for no
    // company, where -1 would leave the picker without a selection.
    picker->setCurrentIndex(current ? std::max(0, picker->findData(*current)) : 0);
}

} // namespace orvane
