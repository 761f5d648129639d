#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/workspace/DirectoryRecords.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

class PullDownButton;

class AppModel;
class IssueDetailStore;
class WorkspaceStores;

// The comment box at the foot of an issue page: Markdown text, member mentions, and posting
// with the "Comment" button or Ctrl+Return. The unsent text lives only here.
class CommentComposer : public QWidget {
    Q_OBJECT
public:
    CommentComposer(IssueDetailStore* store, QString issueId, std::shared_ptr<WorkspaceStores> stores,
                    AppModel* app, QWidget* parent = nullptr);
    ~CommentComposer() override;

    QString text() const;
    void setText(const QString& text);
    bool isSending() const { return m_sending; }
    // Something other than white space is written and no post is in flight.
    bool canPost() const;
    // Sends the trimmed text as a new top-level comment; nothing when it cannot post.
    void post();
    // Appends the member's mention link and a space; nothing when no link can be formed.
    void insertMention(const User& user);
    // A dictated text: appended after a blank line, or taking the place of a blank box.
    void insertTranscript(const QString& transcript);
    // The dictation button goes here, before the hint.
    void setDictationButton(QWidget* button);

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* commentButton() const { return m_comment; }
    PullDownButton* mentionButton() const { return m_mention; }
    QMenu* mentionMenu() const { return m_mentionMenu; }
    const QString& issueId() const { return m_issueId; }

    // What stays in the box after `posted` went out and the box now reads `current`: the text
    // typed after the post started. A box whose posted part was changed meanwhile is kept whole,
    // so nothing the person wrote is lost.
    static QString textAfterPost(const QString& current, const QString& posted);
    // `text` with the mention appended, after a space when the text does not end with one.
    static QString withMention(const QString& text, const QString& link);
    static QString withTranscript(const QString& text, const QString& transcript);

private:
    static QCoro::Task<void> send(QPointer<CommentComposer> self, QPointer<IssueDetailStore> store,
                                  QPointer<AppModel> app, QString body, QString snapshot);
    void finishPost(bool posted, const QString& snapshot);
    void fillMentionMenu();
    void syncEnabled();
    void syncHeight();
    void syncBorder();
    void fitPostHint();

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<IssueDetailStore> m_store;
    QString m_issueId;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    bool m_sending = false;

    QWidget* m_field = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    PullDownButton* m_mention = nullptr;
    QMenu* m_mentionMenu = nullptr;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_column = nullptr;
    QLabel* m_postHint = nullptr;
    QWidget* m_dictationSlot = nullptr;
    QPushButton* m_comment = nullptr;
};

} // namespace orvane
