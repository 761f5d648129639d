#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "api/account/AccountAPI.h"
#include "api/account/AccountRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AppModel;

// The sheet in which the signed-in person deletes their own account: after a fresh proof of
// their identity (password, and a second-factor code where the account has one), or on the
// web for an account that signs in without a password.
class DeleteAccountSheet : public QDialog {
    Q_OBJECT
public:
    DeleteAccountSheet(AppModel* app, std::optional<AccountProfile> profile, std::function<void()> onDeleted,
                       QWidget* parent = nullptr);
    ~DeleteAccountSheet() override;

    // The service client, none in demo mode; tests replace it.
    std::function<std::shared_ptr<AccountAPI>()> serviceClient;

    QString expectedEmail() const;
    bool hasPassword() const;
    bool mfaEnabled() const;
    bool isOwner() const;
    bool canDelete() const;
    bool deleting() const { return m_deleting; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<AccountSecurityStatus>& security() const { return m_security; }

    QCoro::Task<void> loadStatus();
    QCoro::Task<void> deleteAccount();
    void deleteOnTheWeb();

    void reject() override;

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void render();

    QPointer<AppModel> m_app;
    std::optional<AccountProfile> m_profile;
    std::function<void()> m_onDeleted;
    std::optional<AccountSecurityStatus> m_security;
    bool m_deleting = false;
    std::optional<QString> m_error;
    bool m_statusAsked = false;

    QLabel* m_ownerNote = nullptr;
    QGroupBox* m_confirm = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_codeLabel = nullptr;
    QLineEdit* m_code = nullptr;
    QCheckBox* m_useRecoveryCode = nullptr;
    QLabel* m_confirmFooter = nullptr;
    QGroupBox* m_web = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace orvane
