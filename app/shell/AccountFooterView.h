#pragma once

#include <QAbstractButton>
#include <QPointer>

class QHBoxLayout;
class QLabel;

namespace orvane {

class AppModel;
class AvatarView;
class MacRouter;

// The button under the sidebar: who is signed in; a click opens the Account settings.
class AccountFooterView : public QAbstractButton {
    Q_OBJECT
public:
    AccountFooterView(AppModel* app, MacRouter* router, QWidget* parent = nullptr);

    QString firstLine() const;
    QString secondLine() const;
    void openAccount();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    QHBoxLayout* m_row;
    AvatarView* m_avatar = nullptr;
    QLabel* m_first;
    QLabel* m_second;
};

} // namespace orvane
