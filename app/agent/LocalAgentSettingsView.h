#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QDialog;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AgentResponderStore;
class AppModel;
class LeadFormsSection;
class LocalAgentModel;
class LocalAgentPlaybookLink;
class MacRouter;
class PlaybookEditorView;

// Settings › Local agent: connects this computer's agent to the service through the browser
// consent, shows whom it was connected for, repairs a narrowed grant, ends the connection, and
// hosts the agent's other sections. It keeps no state of its own: it draws the local agent
// controller and its store, and every action is a call on them, a change of the settings tab or
// a web page in the browser.
class LocalAgentSettingsView : public QWidget {
    Q_OBJECT
public:
    LocalAgentSettingsView(AppModel* app, MacRouter* router, QWidget* parent = nullptr);
    ~LocalAgentSettingsView() override;

    static const QString description;
    static const QString scopeUpgradeTitle;
    // The connect hint in demo mode, where no browser is involved.
    static const QString demoConnectHint;

    // Draws again from the controller; the page does so itself when the controller or its store
    // changes.
    void render();
    // Before the host leaves the page: false to stay (the person kept unsaved playbook edits).
    bool confirmLeave();

    // Whether the page counts the agent as connected: a store that holds an identity. The
    // sections of a connected agent are made on the next turn of the event loop.
    bool isConnected() const;

    QGroupBox* connectionSection() const { return m_connection; }
    LeadFormsSection* leadFormsSection() const { return m_leadForms; }
    PlaybookEditorView* playbookEditor() const { return m_editor; }
    QWidget* testReplySection() const { return m_testReply; }
    QWidget* backgroundSection() const { return m_background; }
    QWidget* statusCard() const { return m_statusCard; }
    // The question Disconnect asks before it forgets the sign-in, while it is open.
    QDialog* disconnectConfirmation() const;

    static const QString disconnectTitle;
    static const QString disconnectMessage;
    // The demo connects without a browser, so its question says so.
    static const QString demoDisconnectMessage;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    LocalAgentModel* agent() const;
    void bindAgent();
    void followStore();
    void renderConnection();
    void syncSections();
    void buildSections();
    void keepTabOrderAsShown();

    void connectAgent();
    void cancelConnect();
    void confirmDisconnect();
    void disconnectAgent();
    void openService();
    void openWebAgents();
    void openAISettings();

    // Focus that a control lost by going away (hidden, disabled or rebuilt) goes, on the next
    // turn, to the control that took its place or its nearest neighbour in the same card.
    void keepFocusOf(QWidget* leaving);
    void placeKeptFocus();
    QWidget* replacementFor(const QString& name) const;

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    QPointer<LocalAgentModel> m_agent;
    QPointer<AgentResponderStore> m_store;
    QMetaObject::Connection m_storeChanged;
    LocalAgentPlaybookLink* m_link = nullptr;
    bool m_sectionsDue = false;
    QPointer<QDialog> m_confirmDisconnect;

    struct KeptFocus {
        QString name;           // the lost control's name: a rebuilt control has the same one
        QPointer<QWidget> card; // the card it was in
        QPoint centre;          // where it was on the page
        bool keyboard = false;  // whether the focus showed its ring
        int scroll = -1;        // the page's scroll position then
        int attempts = 0;       // turns it has waited for a control in the card
    };
    std::optional<KeptFocus> m_keptFocus;

    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_connectedSlot = nullptr;
    QWidget* m_statusCard = nullptr;
    QGroupBox* m_connection = nullptr;
    LeadFormsSection* m_leadForms = nullptr;
    PlaybookEditorView* m_editor = nullptr;
    QWidget* m_testReply = nullptr;
    QWidget* m_background = nullptr;

    // Connected rows.
    QWidget* m_connectedRows = nullptr;
    QLabel* m_connectedAs = nullptr;
    QWidget* m_sinceRow = nullptr;
    QLabel* m_since = nullptr;
    QLabel* m_missingScopes = nullptr;
    QWidget* m_scopeUpgrade = nullptr;
    QPushButton* m_updateAccess = nullptr;
    QLabel* m_narrowedScopes = nullptr;
    // Not-connected rows.
    QWidget* m_notConnectedRows = nullptr;
    QLabel* m_signInHint = nullptr;
    QPushButton* m_connect = nullptr;
    QWidget* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_openService = nullptr;
    QWidget* m_aiRow = nullptr;
    QLabel* m_connectHint = nullptr;
    // Rows after either.
    QLabel* m_listingHint = nullptr;
    QLabel* m_connectError = nullptr;
    QLabel* m_browserHint = nullptr;
    QPushButton* m_openServiceAfterError = nullptr;
    QPushButton* m_openWebAgents = nullptr;
    QPushButton* m_disconnect = nullptr;
};

} // namespace orvane
