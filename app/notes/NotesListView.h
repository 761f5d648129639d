#pragma once

#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "app/notes/NoteRows.h"
#include "kit/stores/ClientViews.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace orvane {

class AppModel;
class ClientsStore;
class LoadMoreRow;
class LoadStateView;
class LoadsOnce;
class MacRouter;
class NoteCard;
class PageHead;
class PageTable;
class PageViewPicker;
class WorkspaceStores;

// The cards of one grid section: as many columns as fit at 260 points, each at most 360
// wide, 12 apart; a line is as tall as its tallest card.
class NoteGridLayout : public QLayout {
    Q_OBJECT
public:
    static constexpr int minColumn = 260;
    static constexpr int maxColumn = 360;
    static constexpr int gap = 12;

    explicit NoteGridLayout(QWidget* parent = nullptr);
    ~NoteGridLayout() override;

    // Columns and their width for a width.
    static std::pair<int, int> columnsFor(int width);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> items_;
};

// The root page of the Notes section: the workspace's notes as a sortable table or a grid of
// cards, narrowed by the clients store's note scope, with search, favourites, archive and
// restore, and the new-note sheet. The store owns the notes, the scope and the search text;
// the page keeps its rows, its sort, its layout choice and the open sheet.
class NotesListView : public QWidget {
    Q_OBJECT
public:
    enum class NotesLayout { table, grid };
    static inline const QString layoutKey = QStringLiteral("OrvaneNotesLayout");

    NotesListView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                  QWidget* parent = nullptr);

    NotesLayout notesLayout() const { return m_layout; }
    void setNotesLayout(NotesLayout layout);

    const QList<NoteTableRow>& rows() const { return m_rows; }
    QString countText() const;
    PageHead* head() const { return m_head; }
    PageTable* table() const { return m_table; }
    LoadStateView* loadView() const { return m_loadView; }
    PageViewPicker* scopePicker() const { return m_scope; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* layoutButton(NotesLayout layout) const;
    // The empty state the table shows, when there is one.
    QWidget* emptyState() const { return m_empty; }
    QList<NoteCard*> cards() const;
    // The grid's sections: each heading with its rows, in the order of the rows.
    static QList<std::pair<QString, QList<NoteTableRow>>> gridSections(const QList<NoteTableRow>& rows);

    QString query() const;
    void setQuery(const QString& text);

    // The context menu of a note; none when the note is not loaded.
    QMenu* makeNoteMenu(const QString& id, QWidget* parent);
    void toggleFavorite(const QString& id, bool favorite);
    void setArchived(const QString& id, bool archived);
    void openNote(const QString& id);
    void startNewNote();
    QDialog* sheet() const { return m_sheet; }

private:
    void syncSource();
    void syncLoad();
    void syncEmptyState();
    void syncFooter();
    void rebuildGrid();
    QWidget* makeEmptyState();
    QWidget* makeStar(const NoteTableRow& row);
    void buildColumns();
    static QCoro::Task<void> runFavorite(QPointer<NotesListView> self, QString id, bool favorite);
    static QCoro::Task<void> runArchive(QPointer<NotesListView> self, QString id, bool archived);

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<ClientsStore> m_clients;

    NotesLayout m_layout = NotesLayout::table;
    QList<NoteTableRow> m_rows;
    std::optional<NoteTableRow::Source> m_source;
    PageHead* m_head = nullptr;
    PageViewPicker* m_scope = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_tableButton = nullptr;
    QToolButton* m_gridButton = nullptr;
    LoadStateView* m_loadView = nullptr;
    QStackedWidget* m_content = nullptr;
    PageTable* m_table = nullptr;
    QScrollArea* m_grid = nullptr;
    bool m_gridStale = true;
    QPointer<QWidget> m_empty;
    std::optional<QString> m_emptyKey;
    QPointer<LoadMoreRow> m_footer;
    LoadsOnce* m_loads = nullptr;
    QPointer<QDialog> m_sheet;
};

} // namespace orvane
