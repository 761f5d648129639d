#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDateTime>
#include <QDialog>
#include <QLayout>
#include <QPointer>
#include <QPushButton>

#include "api/core/ServiceEnums.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QButtonGroup;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace orvane {

class TokenLabel;

// Writes a new status update of a project or an initiative, or edits one: a health and a
// Markdown body. The caller's `submit` posts it; the sheet closes when it returns and shows
// its failure otherwise.
class StatusUpdateSheet : public QDialog {
    Q_OBJECT
public:
    struct Initial {
        Health health;
        QString body;
    };
    using Submit = std::function<QCoro::Task<void>(Health health, QString body)>;

    StatusUpdateSheet(const QString& title, std::optional<Initial> initial, Submit submit,
                      QWidget* parent = nullptr);

    // The chosen health; the initial one while no segment is picked.
    Health health() const { return m_health; }
    void setHealth(const Health& health);
    QPlainTextEdit* bodyField() const { return m_body; }
    QPushButton* primaryButton() const { return m_primary; }
    TokenLabel* errorLabel() const { return m_error; }
    bool isSaving() const { return m_saving; }
    // The segment of a health, or null for one that is never offered.
    QPushButton* segment(const Health& health) const;

    void submit();

private:
    static QCoro::Task<void> run(QPointer<StatusUpdateSheet> self, Submit submit, Health health,
                                 QString body);
    void refresh();

    bool m_editing;
    Submit m_submit;
    Health m_health = Health::onTrack;
    bool m_saving = false;
    QButtonGroup* m_segments = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QPushButton* m_primary = nullptr;
    TokenLabel* m_error = nullptr;
};

// One posted status update: health, author, age and the Markdown body, with a menu to edit or
// remove it. The caller performs both.
class StatusUpdateCard : public QWidget {
    Q_OBJECT
public:
    StatusUpdateCard(const Health& health, const QString& bodyMd, const QString& authorName,
                     const QDateTime& createdAt, std::function<void()> edit, std::function<void()> remove,
                     QWidget* parent = nullptr);
    QToolButton* actionsButton() const { return m_actions; }
    // The menu's "Remove update…": asks, then removes.
    void askToRemove();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_remove;
    QToolButton* m_actions = nullptr;
};

// The cards of a project's or an initiative's updates, leaving out removed ones.
template <class Update>
void addStatusUpdateCards(QLayout* column, const QList<Update>& updates, const WorkspaceLookup& lookup,
                          std::function<void(const Update&)> edit, std::function<void(const QString&)> remove,
                          QWidget* parent) {
    for (const Update& update : updates) {
        if (update.archivedAt)
            continue;
        const QString id = update.id;
        column->addWidget(new StatusUpdateCard(
            update.health, update.bodyMd, lookup.userName(update.authorId), update.createdAt,
            [edit, update] { edit(update); }, [remove, id] { remove(id); }, parent));
    }
}

// "N removed updates" with "Restore" (named "RestoreRemovedUpdates"), which runs `restore`.
QWidget* removedUpdatesRow(qint64 count, std::function<void()> restore, QWidget* parent);

// A button in the small text of a detail page's headers and sections.
QPushButton* smallTextButton(const QString& text, QWidget* parent);

} // namespace orvane
