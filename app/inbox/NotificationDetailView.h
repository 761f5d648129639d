#pragma once

#include <memory>
#include <optional>
#include <QPointer>
#include <QWidget>

#include "api/inbox/NotificationRecords.h"
#include "kit/app/OrvaneRoute.h"

class QPushButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class MacRouter;
class WorkspaceStores;

// The page of one notification: its kind, title, summary and who and where it came from,
// with "Open" when it points at a place in the application. Showing an unread notification
// marks it read. The page keeps showing the last version it saw when the notification later
// drops out of the inbox list.
class NotificationDetailView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, entry, gone };

    NotificationDetailView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                           QString notificationId, QWidget* parent = nullptr);

    const QString& notificationId() const { return m_notificationId; }
    // The inbox list's version of the notification, else the last one seen.
    std::optional<NotificationInboxEntry> currentEntry() const;
    const std::optional<NotificationInboxEntry>& seen() const { return m_seen; }
    Shown shown() const { return m_shown; }
    // Where "Open" leads for the entry shown; none means no button.
    std::optional<OrvaneRoute> route() const;
    QPushButton* openButton() const { return m_openButton; }
    // The texts on screen, for the inbox's own tests.
    QString metaText() const;
    QString loadingText() const;
    QWidget* content() const { return m_content; }

    // The meta line's parts: actor, workspace, day; empty parts are left out when shown.
    static QStringList metaParts(const NotificationInboxEntry& entry);

    // What "Open" does.
    void open();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<NotificationInboxEntry> listEntry() const;
    void sync();
    void showEntry(const NotificationInboxEntry& entry);
    void showLoading();
    void showGone();
    void setContent(QWidget* content);
    void startTasks();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QString m_notificationId;
    std::optional<NotificationInboxEntry> m_seen;
    std::optional<NotificationInboxEntry> m_displayed;
    Shown m_shown = Shown::loading;
    bool m_built = false;
    bool m_markStarted = false;
    bool m_loadStarted = false;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_openButton = nullptr;
};

} // namespace orvane
