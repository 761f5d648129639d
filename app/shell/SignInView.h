#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "api/core/ServerEnvironment.h"
#include "onboarding/views/OnboardingFlowView.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace orvane {

class AppModel;
class ServerPickerMenu;
class WebAuthenticationRunner;

// The screen shown while nobody is signed in: the sign-in doors the server and the
// application offer, why the person was signed out, and, off production, the server picker.
class SignInView : public QWidget {
    Q_OBJECT
public:
    explicit SignInView(AppModel* app, QWidget* parent = nullptr);

    // The session's word for a sign-in whose browser did not open, and what the view adds to it.
    static inline const QString browserFailure = QStringLiteral("Could not open sign-in.");
    static inline const QString browserFailureHelp = QStringLiteral(
        "No web browser opened. Choose a default browser in your desktop's settings, then retry.");

    // Opens the native onboarding flow; without one, creating a workspace goes to the browser.
    // By default it shows the sign-up flow over this view.
    std::function<void(QWidget* parent)> openOnboarding;

    ~SignInView() override;
    void showOnboarding();
    OnboardingFlowView* onboardingFlow() const { return m_flow; }
    OnboardingModel* onboardingModel() const { return m_onboarding.get(); }

    // Why nobody is signed in, when there is something to say.
    std::optional<QString> notice() const;
    bool isBusy() const;
    bool isSigningIn() const;

    void continueWithEmail();
    void cancelSignIn();
    void createWorkspace();

    // The text typed into the custom-server field; it stays for the next time the field opens.
    const QString& customURL() const { return m_customURL; }
    void setCustomURL(const QString& text) { m_customURL = text; }
    // Switches to the typed server. Returns the reason when the address is refused: only
    // https, or plain http on this computer, may carry the session to a server.
    std::optional<QString> useCustomServer();
    void showCustomServerPrompt();
    QDialog* customServerPrompt() const { return m_customPrompt; }

    // Prepares the local agent and the assistant for the new server and switches to it.
    QCoro::Task<void> switchServer(ServerEnvironment environment);
    // Reads the current server's sign-in capabilities again.
    QCoro::Task<void> prepare();

    ServerPickerMenu* serverPicker() const { return m_serverPicker; }
    QPushButton* emailButton() const { return m_email; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* createButton() const { return m_create; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void startPreparing();
    void handOverOnboarding();

    AppModel* m_app;
    QString m_customURL;
    QString m_preparedFor; // the environment the last start task ran for
    QPushButton* m_email;
    QProgressBar* m_emailBusy;
    QPushButton* m_cancel;
    QPushButton* m_create;
    QLabel* m_notice;
    QPushButton* m_retry;
    QLabel* m_keychainNotice;
    ServerPickerMenu* m_serverPicker;
    QPointer<QDialog> m_customPrompt;
    // The sign-up flow's model belongs to one server; a switch builds a new one.
    std::unique_ptr<OnboardingModel> m_onboarding;
    QString m_onboardingFor;
    std::shared_ptr<WebAuthenticationRunner> m_providerRunner;
    QPointer<OnboardingFlowView> m_flow;
};

} // namespace orvane
