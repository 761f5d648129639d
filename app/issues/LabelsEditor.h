#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include <memory>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

class QHBoxLayout;
class QMenu;
class QToolButton;

namespace orvane {

class AppModel;
class IssueDetailStore;
class TokenLabel;
class WorkspaceStore;
struct Label;

// The "Labels" section of the issue inspector: the issue's labels as chips with a remove
// control, and a "plus" menu of every workspace label with the issue's ones checked. Each
// change writes the issue's whole label set, by name, in one write.
class LabelsEditor : public QWidget {
    Q_OBJECT
public:
    LabelsEditor(AppModel* app, std::shared_ptr<IssueDetailStore> store, WorkspaceStore* workspace,
                 QWidget* parent = nullptr);

    // The names shown as chips, in order.
    QStringList chipNames() const;
    bool showsNoLabels() const;
    QToolButton* addButton() const { return m_addButton; }
    QMenu* menu() const { return m_menu; }

    // What the chips' remove controls and the menu's entries do.
    void removeLabel(const QString& labelId);
    void removeNamed(const QString& name);
    void toggleLabel(const Label& label);

private:
    void rebuild();
    void fillMenu();
    QList<Label> labels() const;
    // Sends the change alone: the labels it adds and takes off, not the list as shown.
    void write(QList<QString> added, QList<QString> removed);
    static QCoro::Task<void> runWrite(QPointer<AppModel> app, std::shared_ptr<IssueDetailStore> store,
                                      QList<QString> added, QList<QString> removed);

    QPointer<AppModel> m_app;
    std::shared_ptr<IssueDetailStore> m_store;
    QPointer<WorkspaceStore> m_workspace;
    TokenLabel* m_noLabels = nullptr;
    QWidget* m_chips = nullptr;
    QToolButton* m_addButton = nullptr;
    QMenu* m_menu = nullptr;
    QList<QString> m_shownIds;
};

} // namespace orvane
