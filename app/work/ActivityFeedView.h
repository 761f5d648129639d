#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/auth/SessionRecords.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/workspace/DirectoryRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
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
    // Asks "Remove this comment?" first unless `confirmed`.
    void remove(bool confirmed = false);

    // The Markdown shown: each member mention reads "@" and the member's label.
    static QString rendered(const QString& bodyMd);
    // Whether the signed-in person may edit and remove a comment by `authorId`.
    static bool canManage(const std::optional<SessionUser>& viewer, const std::optional<QString>& authorId);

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

// The thread of one issue: its changes and comments, newest first, with a filter, older pages,
// and the comments' edit, remove and restore. Holds no data of its own: it renders the issue's
// detail store.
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
        QWidget* widget;
    };
    QList<Entry> entries() const { return m_entries; }
    CommentCard* card(const QString& commentId) const;
    TombstoneRow* tombstoneRow(const QString& commentId) const;
    QPushButton* olderButton() const { return m_older; }
    QLabel* emptyLabel() const { return m_empty; }
    PageViewPicker* filterPicker() const { return m_filter; }
    QString headerCount() const;

    // The signed-in person; the workspace's session by default, replaced in tests.
    std::function<std::optional<SessionUser>()> viewer;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    // The display name of a comment's author: name, else e-mail, else "Unknown".
    static QString authorName(const std::optional<User>& author);

    // Entries built at once when the thread changes; the rest follow in batches of this size,
    // one per turn of the event loop, so a long thread never holds up the first paint.
    static constexpr int firstBatch = 40;
    static constexpr int laterBatch = 30;
    // True while later batches of the thread are still to be built.
    bool isBuilding() const { return !m_pending.isEmpty(); }

private:
    void rebuild();
    void rebuildHeader();
    void appendEntries(int count);
    void appendEntry(const ActivityEvent& event);
    void finishBuild();

    QPointer<IssueDetailStore> m_store;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerSlot = nullptr;
    PageViewPicker* m_filter = nullptr;
    QPushButton* m_older = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<Entry> m_entries;
    QHash<QString, CommentCard*> m_cards; // cards of the last finished build
    // The build under way: what is left to show, the detail it came from, the cards made or
    // kept so far, and its number, so that a batch of an earlier build does nothing.
    QList<ActivityEvent> m_pending;
    std::optional<IssueDetail> m_building;
    QHash<QString, CommentCard*> m_keptCards;
    QDateTime m_buildMoment;
    quint64 m_buildGeneration = 0;
    std::optional<int> m_count;
};

} // namespace orvane
