#pragma once

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QGroupBox>
#include <QPointer>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orvane {

class AppModel;
class OllamaTransport;

// "Use a different address": a model server on another port or another computer, a way back
// to the usual ports, and the server's optional key in the keyring. An address off this
// computer is used only after the person confirms it and it has answered.
class ServerAddressSection : public QGroupBox {
    Q_OBJECT
public:
    explicit ServerAddressSection(AppModel* app, QWidget* parent = nullptr);
    ~ServerAddressSection() override;

    std::shared_ptr<OllamaTransport> transport;
    // Asks whether conversations may go to a server off this computer; tests answer it.
    std::function<bool(const QString& title, const QString& message)> confirmRemote;

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    const std::optional<QString>& problem() const { return m_problem; }
    bool connecting() const { return m_connecting; }
    bool hasKey() const { return m_hasKey; }

    void connectToAddress(); // the "Connect" button
    QCoro::Task<void> useServer(QUrl url, bool remote);
    void useUsualPorts();
    QCoro::Task<void> saveKey();
    QCoro::Task<void> removeKey();

    static inline const QString ollamaConfirmedKey = QStringLiteral("ollamaRemoteHostConfirmed");
    static inline const QString localServerConfirmedKey = QStringLiteral("localServerRemoteHostConfirmed");
    // Added to the remote-server notice and question when the address is plain http.
    static const QString plainHttpWarning;

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool usesLocalServer() const;
    QUrl serverHost() const;
    QCoro::Task<void> readKey();
    void setProblem(std::optional<QString> problem);
    void render();

    QPointer<AppModel> m_app;
    bool m_expanded = false;
    bool m_shownOnce = false;
    bool m_connecting = false;
    bool m_hasKey = false;
    std::optional<QString> m_problem;
    int m_keyRevision = 0;

    QToolButton* m_toggle = nullptr;
    QWidget* m_content = nullptr;
    QLineEdit* m_address = nullptr;
    QPushButton* m_connect = nullptr;
    QLabel* m_problemLabel = nullptr;
    QLabel* m_remoteNotice = nullptr;
    QPushButton* m_usualPorts = nullptr;
    QLineEdit* m_key = nullptr;
    QPushButton* m_saveKey = nullptr;
    QPushButton* m_removeKey = nullptr;
    QLabel* m_keyCaption = nullptr;
};

} // namespace orvane
