#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "app/shell/MacRouter.h"
#include "app/work/FollowUpFormSheet.h"
#include "kit/stores/ActionSection.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QMenu;
class QPushButton;

namespace orvane {

class PullDownButton;

class ActionsListModel;
class ActionsStore;
class AppModel;
class LoadStateView;
class LoadsOnce;
class PageRows;
class PageViewPicker;
class WorkspaceStores;

// The seed of one new follow-up sheet: the records it is linked to.
struct NewFollowUp {
    std::optional<QString> dealId;
    std::optional<QString> contactId;
    std::optional<QString> companyId;

    QString identity() const;
    friend bool operator==(const NewFollowUp&, const NewFollowUp&) = default;
};

// The Actions section's page: what waits on the person (or on anyone, for those allowed to see
// everyone), grouped by urgency, then the open deals with nothing planned next. An item opens
// its detail pane, a deal its page; follow-ups are made from here.
class ActionsView : public QWidget {
    Q_OBJECT
public:
    // One entry of the list, top to bottom.
    struct ListEntry {
        enum class Type { sectionHead, item, deal, emptyState };
        Type type = Type::item;
        QString id;   // rows: "action:<key>" or "deal:<id>"
        QString text; // title, item title or deal name
        QString detail;
        std::optional<int> count;
        friend bool operator==(const ListEntry&, const ListEntry&) = default;
    };

    ActionsView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                QWidget* parent = nullptr);
    ~ActionsView() override;

    static std::optional<ContentSelection> selectionOfId(const QString& id);
    static QString rowId(const ContentSelection& selection);
    // The date a row shows: its due time when it has one, else since when it waits.
    static QDateTime rowDate(const WaitingItem& item);
    // What the row says of that date: how long it has waited, or how soon it is due ("in 2d").
    static QString dateText(const WaitingItem& item, const QDateTime& now);
    // "Acme · Proposal · since 3d": stage, client (company, else contact, else "No client") and age.
    static QString dealLine(const NoNextStepDeal& deal, const QDateTime& now);
    // Decimal text in a currency, in the person's locale; "—" when the text is not a number.
    static QString currencyText(const QString& amount, const QString& currency);

    QList<ListEntry> entries() const;
    // The row ids in keyboard order: each section's items, then its deals.
    QList<QString> order() const;
    void openRow(const QString& id);
    // The context menu of a deal row; the caller owns it. None for other rows.
    QMenu* contextMenu(const QString& id);

    const std::optional<NewFollowUp>& newFollowUp() const { return m_newFollowUp; }
    void openFollowUp(NewFollowUp seed);
    FollowUpFormSheet* followUpSheet() const { return m_sheet; }

    PageRows* rows() const { return m_rows; }
    PageViewPicker* viewPicker() const { return m_viewPicker; }
    PageViewPicker* statePicker() const { return m_statePicker; }
    PullDownButton* kindButton() const { return m_kind; }
    QPushButton* newFollowUpButton() const { return m_newButton; }
    LoadStateView* loadView() const { return m_loadView; }

private:
    ActionsStore* store() const;
    void update();
    void rebuildViewPicker();
    void rebuildList();
    void onPathChanged();
    static QCoro::Task<void> load(QPointer<ActionsView> self, QPointer<ActionsStore> store);

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;

    QWidget* m_controls = nullptr;
    PageViewPicker* m_viewPicker = nullptr;
    bool m_pickerOffersEveryone = false;
    PageViewPicker* m_statePicker = nullptr;
    PullDownButton* m_kind = nullptr;
    QPushButton* m_newButton = nullptr;
    LoadStateView* m_loadView = nullptr;
    PageRows* m_rows = nullptr;
    ActionsListModel* m_model = nullptr;
    LoadsOnce* m_loads = nullptr;
    std::optional<NewFollowUp> m_newFollowUp;
    QPointer<FollowUpFormSheet> m_sheet;
};

} // namespace orvane
