#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "kit/stores/FormChanges.h"

#include <optional>
#include <qcoro/qcorotask.h>

class QComboBox;

namespace orvane {

class ClientsStore;
class InitiativeStore;
class ProjectStore;
class WorkspaceStores;

// Names the contacts, companies, deals, initiatives and projects a record links to as the service gives each
// of them: every one is read by its id through the store's fenced read, once per owner (a page or a sheet),
// and named after the record the store then holds, so a rename that lands follows on. A record the Clients
// page has not loaded (searched away, past its first page, linked a moment ago) is named all the same, and
// one whose answer does not decode whole by the name that answer gave; one whose read failed is shown by
// its id, and only one the service says does not exist reads "Unknown contact"
// (company, deal, project). An initiative's read does not tell a failure from a record that is gone, so one
// not read stays shown by its id.
class RelatedNames : public QObject {
    Q_OBJECT
public:
    enum class Kind { contact, company, deal, initiative, project };
    // A page reads every record it names; a sheet over it only those the store knows nothing
    // of yet, so a read that failed is not asked again.
    enum class Reads { every, unheld };

    // Names from the stores of `stores`, which may be none.
    RelatedNames(const WorkspaceStores* stores, Reads reads, QObject* parent = nullptr);

    // "Unknown contact" (company, deal) when the service said the record does not exist, else its
    // own name once read, else "…" while it is being read, else the id. Asks for it the first time.
    QString text(Kind kind, const QString& id);
    // Whether the service said the record does not exist.
    bool isGone(const QString& id) const { return m_reads.value(id) == Read::gone; }
    // The record's own name as the store holds it, if it does; never asks.
    std::optional<QString> ownName(Kind kind, const QString& id) const;
    // The names of `ids` for a picker that shows the chosen records first: each one's own name,
    // or "Unknown contact" when the service said it does not exist, or an empty label while
    // neither is known (the picker then names it as its list does, or by its id). Asks for each.
    QList<RecordChoice> given(Kind kind, const QStringList& ids);
    ClientsStore* clients() const;
    // Starts the read of `id` unless this owner asked for it already.
    void ask(Kind kind, const QString& id);

Q_SIGNALS:
    // A read ended, or a record it named changed at the store.
    void changed();

private:
    enum class Read { asking, answered, gone };
    // The record's own name, or the words for one the service said does not exist; asks for it.
    std::optional<QString> known(Kind kind, const QString& id);
    static QCoro::Task<void> read(QPointer<RelatedNames> self, QPointer<ClientsStore> clients, Kind kind,
                                  QString id);
    static QCoro::Task<void> readInitiative(QPointer<RelatedNames> self,
                                            QPointer<InitiativeStore> initiatives, QString id);
    static QCoro::Task<void> readProject(QPointer<RelatedNames> self, QPointer<ProjectStore> projects,
                                         QString id);

    QPointer<ClientsStore> m_clients;
    QPointer<InitiativeStore> m_initiatives;
    QPointer<ProjectStore> m_projects;
    Reads m_readsWhich;
    // By record id (the ids of contacts, companies, deals, initiatives and projects never coincide).
    QHash<QString, Read> m_reads;
};

// Fills a record sheet's company picker below its first row (no company): the company the record
// held when the sheet opened (`opened`) first, under its own name, then the Clients page's live
// companies; `current` is selected. Signals of the picker are held while it is filled.
void fillCompanyPicker(QComboBox* picker, RelatedNames* names, const std::optional<QString>& opened,
                       const std::optional<QString>& current);

} // namespace orvane
