#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/core/ServiceEnums.h"

#include <memory>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class IssueDetailStore;
class WorkspaceStores;
struct IssueListItem;
struct IssueRelation;

// The "Relations" section of the issue inspector: the issue's relations to other issues, each
// removed with one click, and "Link issue…", which links another issue of the loaded issue
// list with the chosen kind.
class RelationsSection : public QWidget {
    Q_OBJECT
public:
    RelationsSection(AppModel* app, std::shared_ptr<IssueDetailStore> store,
                     std::shared_ptr<WorkspaceStores> stores, QWidget* parent = nullptr);
    ~RelationsSection() override;

    // The label of a relation kind; unknown kinds from their wire text ("waits_on": "Waits on").
    static QString label(const IssueRelationType& relation);
    // A stored relation read from `issueId`'s end: the target of "AB-2 is blocked by AB-1" reads
    // "Blocks". Unknown kinds read as stored.
    static QString label(const IssueRelation& relation, const QString& issueId);
    static const QList<IssueRelationType>& offeredKinds();
    // The issues offered for a link: the list's items without this issue whose title or
    // identifier holds the query, ignoring case.
    static QList<IssueListItem> candidates(const QList<IssueListItem>& items, const QString& issueId,
                                           const QString& query);

    // Each row: title, then the kind's label, " · " and the identifier.
    QStringList rowTexts() const;
    QPushButton* linkButton() const { return m_linkButton; }
    QWidget* popover() const { return m_popover; }
    QComboBox* relationPicker() const { return m_relationPicker; }
    QLineEdit* queryField() const { return m_queryField; }
    QListWidget* candidateList() const { return m_candidateList; }
    bool linking() const;

    void openLinking();
    void pickCandidate(const QString& issueId);
    void removeRelation(const QString& relationId);

private:
    void rebuild();
    void fillCandidates();
    static QCoro::Task<void> runLink(QPointer<AppModel> app, std::shared_ptr<IssueDetailStore> store,
                                     QString targetId, IssueRelationType relation);
    static QCoro::Task<void> runRemove(QPointer<AppModel> app, std::shared_ptr<IssueDetailStore> store,
                                       QString relationId);

    QPointer<AppModel> m_app;
    std::shared_ptr<IssueDetailStore> m_store;
    std::shared_ptr<WorkspaceStores> m_stores;
    QVBoxLayout* m_rows = nullptr;
    QStringList m_rowTexts;
    QPushButton* m_linkButton = nullptr;
    QWidget* m_popover = nullptr;
    QComboBox* m_relationPicker = nullptr;
    QLineEdit* m_queryField = nullptr;
    QListWidget* m_candidateList = nullptr;
};

} // namespace orvane
