#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "kit/composer/ComposerChoices.h"

#include <memory>
#include <QDate>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QGridLayout;
class QMenu;

namespace orvane {

class ComposerModel;
class PropertyChipView;

// The composer's property chips under the description: one chip per property, flowing in
// columns at least 150 points wide. Each opens its menu (the due date a small calendar); every
// choice writes the composer's draft. Showing the row loads the projects, cycles and (when the
// workspace shows them) initiatives, and the milestones of the draft's project.
class ComposerChipsRow : public QWidget {
    Q_OBJECT
public:
    explicit ComposerChipsRow(std::shared_ptr<ComposerModel> model, QWidget* parent = nullptr);

    static constexpr int minimumColumnWidth = 150;
    static constexpr int spacing = 8;

    // The chip of a property, while it is shown.
    PropertyChipView* chip(ComposerChoices::Chip chip) const;
    // The menu a chip opens, filled for the draft as it is now (the due date has none).
    QMenu* makeMenu(ComposerChoices::Chip chip, QWidget* parent);
    // The due-date editor: starts at the draft's day, or today.
    void openDueEditor();
    QWidget* dueEditor() const { return m_dueEditor; }
    QCalendarWidget* dueCalendar() const { return m_calendar; }
    void clearDue();
    void setDue();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ComposerRecords records() const;
    void rebuild();
    void refresh();
    void place();
    void loadMilestones();
    void openChip(ComposerChoices::Chip chip);

    std::shared_ptr<ComposerModel> m_model;
    QList<std::pair<ComposerChoices::Chip, PropertyChipView*>> m_chips;
    QList<ComposerChoices::Chip> m_shown;
    QWidget* m_dueEditor = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    std::optional<QString> m_milestonesOf;
    bool m_loaded = false;
    int m_columns = 0;
};

} // namespace orvane
