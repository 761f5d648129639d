#pragma once

#include <QPointer>
#include <QWidget>

#include "kit/session/SessionState.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace orvane {

class AppModel;

// Fills the main window while the account is signed in but held back by the service: one
// sentence on why, and two ways on, finishing on the web or signing out.
class GatedView : public QWidget {
    Q_OBJECT
public:
    explicit GatedView(AppModel* app, QWidget* parent = nullptr);

    // The gate the session state reports now; none once it is no longer gated.
    std::optional<Gate> gate() const;
    QString message() const;
    QPushButton* continueButton() const { return m_continue; }
    QPushButton* signOutButton() const { return m_signOut; }

private:
    void syncGate();
    void continueOnWeb();
    void signOut();

    AppModel* m_app;
    QLabel* m_symbol;
    QLabel* m_message;
    QPushButton* m_continue;
    QPushButton* m_signOut;
};

} // namespace orvane
