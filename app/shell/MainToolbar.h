#pragma once

#include <functional>
#include <QPointer>
#include <QToolBar>

class QAction;

namespace orvane {

class MacRouter;

// The main window's toolbar: back, then search, assistant, capture and properties at the
// trailing end. Every button acts on the window's router only.
class MainToolbar : public QToolBar {
    Q_OBJECT
public:
    MainToolbar(MacRouter* router, std::function<bool()> assistantEnabled, QWidget* parent = nullptr);

    QAction* backAction() const { return m_back; }
    QAction* searchAction() const { return m_search; }
    QAction* assistantAction() const { return m_assistant; }
    QAction* captureAction() const { return m_capture; }
    QAction* propertiesAction() const { return m_properties; }

    // Shows, hides and enables the buttons from the router and the assistant switch.
    void refresh();
    // Without the symbols' pictures (`reason` says why, naming the file) the buttons show their
    // names instead of blank icons, and their tips say why.
    void showSymbolsUnavailable(const QString& reason);

private:
    QString tip(const QString& text) const;

    QPointer<MacRouter> m_router;
    QString m_symbolsUnavailable;
    std::function<bool()> m_assistantEnabled;
    QAction* m_back = nullptr;
    QAction* m_search = nullptr;
    QAction* m_assistant = nullptr;
    QAction* m_capture = nullptr;
    QAction* m_properties = nullptr;
};

} // namespace orvane
