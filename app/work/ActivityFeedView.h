#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "api/auth/SessionRecords.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/workspace/DirectoryRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QAbstractScrollArea;
class QLabel;
class QPainter;
class QTextDocument;
class QTimer;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class AvatarView;
class IssueDetailStore;
class MarkdownTextView;
class PageViewPicker;
class WorkspaceStores;

// One comment of the thread: author, time, the rendered text, and for its author (or an admin)
// the edit and remove menu. Editing happens in place; removing asks first.
class CommentCard : public QWidget {
    Q_OBJECT
public:
    CommentCard(IssueComment comment, std::optional<User> author, bool canManage, IssueDetailStore* store,
                AppModel* app, QWidget* parent = nullptr);

    const IssueComment& comment() const { return m_comment; }
    // A new answer of the store for the same comment; the editor, when open, stays.
    void setComment(IssueComment comment, std::optional<User> author, bool canManage);
    bool isEditing() const { return m_editing; }
    QString authorText() const;
    QString renderedText() const { return m_rendered; }
    bool showsEdited() const;
    QToolButton* menuButton() const { return m_menuButton; }
    QPlainTextEdit* editor() const { return m_editor; }

    void startEditing();
    void save();
    void cancelEditing();
    // Whether a comment shows "edited": changed more than a second after it was written.
    static bool edited(const IssueComment& comment);
    // Asks "Remove this comment?" first unless `confirmed`.
    void remove(bool confirmed = false);

    // The Markdown shown: each member mention reads "@" and the member's label.
    static QString rendered(const QString& bodyMd);
    // Whether the signed-in person may edit and remove a comment by `authorId`.
    static bool canManage(const std::optional<SessionUser>& viewer, const std::optional<QString>& authorId);

Q_SIGNALS:
    void editingChanged(bool editing);

private:
    static QCoro::Task<void> sendEdit(QPointer<CommentCard> self, QPointer<IssueDetailStore> store,
                                      QPointer<AppModel> app, QString id, QString body);
    static QCoro::Task<void> sendRemove(QPointer<IssueDetailStore> store, QPointer<AppModel> app, QString id);
    void refresh();

    IssueComment m_comment;
    std::optional<User> m_author;
    bool m_canManage = false;
    QPointer<IssueDetailStore> m_store;
    QPointer<AppModel> m_app;
    bool m_editing = false;
    QString m_rendered;

    QLabel* m_authorLabel = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_edited = nullptr;
    QToolButton* m_menuButton = nullptr;
    MarkdownTextView* m_body = nullptr;
    QWidget* m_editorBox = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    AvatarView* m_avatar = nullptr;
};

// A removed comment: who wrote it and when, and "Restore".
class TombstoneRow : public QWidget {
    Q_OBJECT
public:
    TombstoneRow(DeletedIssueComment tombstone, QString authorName, IssueDetailStore* store, AppModel* app,
                 QWidget* parent = nullptr);
    const DeletedIssueComment& tombstone() const { return m_tombstone; }
    QString text() const;
    QPushButton* restoreButton() const { return m_restore; }
    void restore();

    static QString sentence(const QString& authorName, const QDateTime& createdAt,
                            const std::optional<QDateTime>& archivedAt, const QDateTime& now);

private:
    DeletedIssueComment m_tombstone;
    QPointer<IssueDetailStore> m_store;
    QPointer<AppModel> m_app;
    QLabel* m_text = nullptr;
    QPushButton* m_restore = nullptr;
};

class ActivityThreadView;

// The thread of one issue: its changes and comments, newest first, with a filter, older pages,
// and the comments' edit, remove and restore. Holds no data of its own: it renders the issue's
// detail store. The entries are painted, each with its height kept until its event changes;
// a real card is made only for a comment being worked on (its menu or its editor) and for a
// tombstone with its "Restore" button.
class ActivityFeedView : public QWidget {
    Q_OBJECT
public:
    ActivityFeedView(IssueDetailStore* store, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                     QWidget* parent = nullptr);
    ~ActivityFeedView() override;

    // What one visible entry shows.
    enum class EntryKind { comment, tombstone, change };
    struct Entry {
        EntryKind kind;
        QString eventId;
        QWidget* widget; // the entry's real widget, when it has one
    };
    QList<Entry> entries() const;
    // The card of a comment in the thread, made for it when it has none yet; none when the
    // thread does not show the comment as a card.
    CommentCard* card(const QString& commentId);
    TombstoneRow* tombstoneRow(const QString& commentId) const;
    QPushButton* olderButton() const { return m_older; }
    QLabel* emptyLabel() const { return m_empty; }
    PageViewPicker* filterPicker() const { return m_filter; }
    QString headerCount() const;
    // Where an entry sits, in the feed's coordinates; empty when it is not shown.
    QRect entryRect(const QString& eventId) const;
    // The text a change entry shows.
    QString changeText(const QString& eventId) const;

    // The signed-in person; the workspace's session by default, replaced in tests.
    std::function<std::optional<SessionUser>()> viewer;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    // The display name of a comment's author: name, else e-mail, else "Unknown".
    static QString authorName(const std::optional<User>& author);

    // True while some entries still wait to be measured; they are measured in short steps
    // between other events, the ones on screen first, so a long thread never holds up the window.
    bool isBuilding() const;

private:
    friend class ActivityThreadView;
    struct Row;
    struct Metrics;
    struct Anchor {
        QString eventId;
        int viewportY = 0;
    };

    void rebuildHeader();
    void updateOlder();
    // Brings the entries in line with the store, by event id: an entry whose event, comment or
    // author did not change keeps its measured height.
    void applyThread();
    Row rowFor(const ActivityEvent& event, const QHash<QString, const IssueComment*>& comments,
               const QHash<QString, const DeletedIssueComment*>& deleted,
               const std::optional<SessionUser>& me) const;
    void attachWidget(Row& row);
    void dropWidget(Row& row);
    CommentCard* materialize(int index);
    void setThreadWidth(int width);
    // Measures the entries on screen now and the rest in later steps.
    void measureVisible();
    void measureSlice();
    void awaitPaint();
    void painted();
    void measure(Row& row);
    void ensureBody(Row& row) const;
    int estimate(const Row& row) const;
    void invalidate(int index);
    // Places the rows; `onScreen` false when only rows below the view changed.
    void relayout(bool onScreen = true);
    int indexAt(int y) const;
    int indexOf(const QString& eventId) const;
    QAbstractScrollArea* scrollArea() const;
    std::optional<Anchor> captureAnchor() const;
    void restoreAnchor(const std::optional<Anchor>& anchor);
    const Metrics& metrics() const;

    void paintRows(QPainter& painter, const QRect& area);
    void paintChange(QPainter& painter, const Row& row, const QRect& rect) const;
    void paintComment(QPainter& painter, Row& row, const QRect& rect) const;
    QRect menuRect(const Row& row, const QRect& rect) const;
    QRect bodyRect(const Row& row, const QRect& rect) const;
    QString linkAt(const QPoint& point) const;
    void press(const QPoint& point);
    void release(const QPoint& point);
    void hover(const QPoint& point);

    QPointer<IssueDetailStore> m_store;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerSlot = nullptr;
    PageViewPicker* m_filter = nullptr;
    QPushButton* m_older = nullptr;
    QLabel* m_empty = nullptr;
    ActivityThreadView* m_thread = nullptr;
    std::optional<int> m_count;

    std::vector<Row> m_rows;
    QHash<QString, int> m_index;  // event id -> row
    QHash<QString, Row> m_parked; // rows the filter hides now, kept with their heights
    std::vector<int> m_tops;      // top of each row, and the end
    int m_width = 0;              // the width the rows are measured at
    int m_measured = 0;           // rows before this one are measured at m_width
    QTimer* m_measureTimer = nullptr;
    bool m_awaitingPaint = false; // shown, and not painted since
    bool m_geometryDue = false;   // the thread's height changed and the page was not told yet
    QElapsedTimer m_geometryClock;
    mutable std::unique_ptr<Metrics> m_metrics;
    QString m_pressedLink;
};

} // namespace orvane
