#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "app/shell/PaletteCommand.h"
#include "app/shell/PaletteSearch.h"

class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QStandardItemModel;

namespace orvane {

class AppModel;
class MacRouter;

// The command palette: one keyboard-driven list of the workspace search's results (at most
// eight) over the fixed navigation commands. The typed text lives in the router, so it
// survives closing and reopening.
class CommandPaletteView : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxResults = 8;

    // `search` may be null (no workspace): the palette then offers the commands only. It is
    // not owned.
    CommandPaletteView(AppModel* app, MacRouter* router, PaletteSearch* search, QWidget* parent = nullptr);

    int highlighted() const { return m_highlighted; }
    QList<SearchResult> results() const;
    QList<PaletteCommand> filteredCommands() const;
    int rowCount() const;
    // Carries out the row at `index` (results first, then commands) and closes the palette.
    void activate(int index);
    void perform(const PaletteCommand& command);

    QLineEdit* searchField() const { return m_field; }
    QListView* list() const { return m_list; }
    // The section heading shown above the commands ("Commands" or "Quick access") and above
    // the results; empty when that section is absent.
    QString commandsHeader() const;
    QString resultsHeader() const;
    bool showsEmptyText() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void queryChanged();
    void rebuild();
    void moveHighlight(int delta);
    QString pipelineWord() const;
    void openWeb(const WebHandoff::WebPage& page);

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    QPointer<PaletteSearch> m_search;
    QLineEdit* m_field = nullptr;
    QProgressBar* m_progress = nullptr;
    QListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLabel* m_empty = nullptr;
    int m_highlighted = 0;
    QString m_shownQuery;
    // The rows the list holds, as (index, symbol, title, detail, external); a header's index is -1.
    struct Row {
        int index;
        QString symbol;
        QString title;
        std::optional<QString> detail;
        bool external;
        bool operator==(const Row&) const = default;
    };
    QList<Row> m_rows;
};

} // namespace orvane
