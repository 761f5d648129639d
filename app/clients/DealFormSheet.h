#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/crm/DealRecords.h"
#include "app/clients/ClientFormSheets.h"
#include "kit/crm/DealDraft.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;

namespace orvane {

class MacMoneyField;
class MultiSelectMenu;
class RelatedNames;

// Creates a deal seeded from a contact or a company, or edits, archives and restores one. An
// edit sends only what changed; the currency is shown, never edited here.
class DealFormSheet : public ClientFormSheet {
    Q_OBJECT
public:
    DealFormSheet(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                  std::optional<Deal> existing, std::optional<QString> companyId = std::nullopt,
                  std::optional<QString> contactId = std::nullopt,
                  std::function<void(const Deal&)> onSaved = {}, QWidget* parent = nullptr);

    const DealDraft& draft() const { return m_draft; }
    DealDraft& draft() { return m_draft; }
    const std::optional<UpdateDealInput>& lastUpdate() const { return m_lastUpdate; }

    QComboBox* stageField() const { return m_stage; }
    QComboBox* ownerField() const { return m_owner; }
    QComboBox* initiativeField() const { return m_initiative; } // none when initiatives are hidden
    QComboBox* companyField() const { return m_company; }       // none when companies are not tracked
    MultiSelectMenu* peopleField() const { return m_people; }
    MacMoneyField* valueField() const { return m_value; }
    QPlainTextEdit* scopeField() const { return m_scope; }
    // The live stages of any kind, by position; equal positions keep the store's order.
    static QList<DealStage> stageOptions(const QList<DealStage>& stages);
    // A new deal's stage: the first live open stage by position.
    static std::optional<QString> defaultStageId(const QList<DealStage>& stages);

protected:
    std::optional<QString> prepare() override;
    QCoro::Task<SavedRecord> write() override;
    QCoro::Task<SavedRecord> writeArchived(bool archived) override;
    bool isNew() const override { return !m_existing; }
    ContentSelection::Kind recordKind() const override;
    std::optional<SavedRecord> madeDespite(const std::exception_ptr& failure) override;
    bool offersCreate() const override;
    bool canSave() const override;

private:
    void rebuildPeople();
    static QCoro::Task<void> loadInitiatives(QPointer<DealFormSheet> self);

    std::optional<Deal> m_existing;
    std::function<void(const Deal&)> m_onSaved;
    DealDraft m_draft;
    std::optional<UpdateDealInput> m_lastUpdate;
    RelatedNames* m_names = nullptr;
    // The company the sheet opened with, shown first even when no list of the app holds it.
    std::optional<QString> m_openedCompanyId;
    QComboBox* m_stage = nullptr;
    QComboBox* m_owner = nullptr;
    QComboBox* m_initiative = nullptr;
    QComboBox* m_company = nullptr;
    MultiSelectMenu* m_people = nullptr;
    QHBoxLayout* m_peopleHolder = nullptr;
    MacMoneyField* m_value = nullptr;
    QPlainTextEdit* m_scope = nullptr;
};

// Opens the deal form as a sheet over `parent`, which owns it; the sheet deletes itself once
// closed. A new deal when `existing` is absent, seeded with `companyId` and `contactId`.
DealFormSheet* openDealForm(std::shared_ptr<WorkspaceStores> stores, AppModel* app, MacRouter* router,
                            QWidget* parent, std::optional<Deal> existing = std::nullopt,
                            std::optional<QString> companyId = std::nullopt,
                            std::optional<QString> contactId = std::nullopt,
                            std::function<void(const Deal&)> onSaved = {});

} // namespace orvane
