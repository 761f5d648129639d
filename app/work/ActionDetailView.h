#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "api/inbox/WaitingRecords.h"
#include "app/shell/MacRouter.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QDateTimeEdit;

class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class ActionsStore;
class AppModel;
class PullDownButton;
class WorkspaceStores;

// The detail pane of one waiting item: what it is, whom it concerns, and the ways to clear it.
// It holds no copy of the item: it finds it by key in the actions store on every change, and
// every action goes through that store, which reloads the list. After a successful action
// the pane closes when it is the top page.
class ActionDetailView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, resolved, item };

    ActionDetailView(QString key, std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                     QWidget* parent = nullptr);
    ~ActionDetailView() override;

    const QString& key() const { return m_key; }
    Shown shown() const { return m_shown; }
    // The item as the store holds it now, after the list's kind filter.
    std::optional<WaitingItem> item() const;
    bool isBusy() const { return m_busy; }
    // The texts of the action row's buttons, left to right, and of the "More" menu's entries.
    QStringList buttonTexts() const;
    QStringList moreTexts() const;
    QPushButton* button(const QString& text) const;
    QMenu* moreMenu() const { return m_more; }
    // The facts shown, as "Key: value" lines.
    QStringList facts() const { return m_facts; }

    // The reschedule or snooze sheet while it is open.
    QDialog* sheet() const { return m_sheet; }
    QDateTimeEdit* sheetDate() const { return m_sheetDate; }
    const QDateTime& rescheduleDate() const { return m_rescheduleDate; }
    const QDateTime& snoozeDate() const { return m_snoozeDate; }

    void complete();
    void replied();
    void unsnooze();
    void noActionNeeded();
    void handTo(const QString& userId);
    void openDeal();
    void openOnWeb();
    void openReschedule();
    void openSnooze();
    // The open sheet's "Save" with the date picked.
    void saveSheet();
    void cancelSheet();

private:
    using Operation = std::function<QCoro::Task<void>(ActionsStore&, WaitingItem)>;
    static QCoro::Task<void> runAction(QPointer<ActionDetailView> self, QPointer<ActionsStore> store,
                                       QPointer<AppModel> app, QPointer<MacRouter> router, QString key,
                                       WaitingItem item, Operation operation);
    static QCoro::Task<void> load(QPointer<ActionsStore> store);
    void run(Operation operation);
    void sync();
    void setBusy(bool busy);
    void openSheet(bool reschedule);
    ActionsStore* store() const;
    QWidget* makeItemView(const WaitingItem& item);

    QString m_key;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    Shown m_shown = Shown::loading;
    bool m_busy = false;
    bool m_loadStarted = false;
    QDateTime m_rescheduleDate;
    QDateTime m_snoozeDate;
    std::optional<WaitingItem> m_shownItem;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_actionRow = nullptr;
    QList<QPushButton*> m_buttons;
    PullDownButton* m_moreButton = nullptr;
    QMenu* m_more = nullptr;
    QProgressBar* m_progress = nullptr;
    QStringList m_facts;
    QPointer<QDialog> m_sheet;
    bool m_sheetIsReschedule = false;
    QDateTimeEdit* m_sheetDate = nullptr;
};

} // namespace orvane
