#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "api/core/RecordReference.h"
#include "api/core/WorkspaceEnums.h"
#include "app/shell/MacRouter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class QFont;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class ClientsStore;
class PageRow;
class TokenLabel;
class WorkspaceStores;
struct Deal;

// The pieces the contact, company and deal pages and the deal lists are built from; for the
// files of this folder alone.

inline const QString dash = QStringLiteral("\u2014");

TokenLabel* label(const QString& text, const QFont& font, std::function<QColor()> color,
                  QWidget* parent = nullptr);

QPushButton* symbolButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

QString connectionWord(const std::optional<ConnectionStrength>& strength);

QString orDash(const QString& text);

// A row of widgets with no margins.
QHBoxLayout* rowLayout(QWidget* content, int spacing = 8);

// A column of widgets inside `owner`.
QVBoxLayout* columnLayout(QWidget* owner, const QMargins& margins, int spacing);

// A record's name in a list row, cut short to fit.
TokenLabel* rowName(const QString& text, std::function<QColor()> color);

// A list row that opens the record of that kind and id.
PageRow* openingRow(QWidget* content, QPointer<MacRouter> router, ContentSelection::Kind kind,
                    const QString& id);

// A record's list as its detail read it: the elements that decoded, then each that did not decode
// whole, by its id and the name the service gave (its id when it gave none).
template <class T>
QList<T> linkedRecords(const QList<T>& decoded, const QList<RecordReference>& references) {
    QList<T> out = decoded;
    for (const RecordReference& reference : references) {
        const bool held = std::any_of(decoded.cbegin(), decoded.cend(),
                                      [&](const T& record) { return record.id == reference.id; });
        if (held)
            continue;
        T record;
        record.id = reference.id;
        record.name = reference.name.value_or(reference.id);
        out.append(record);
    }
    return out;
}

// A deal's name, stage and value in a list row; a stage the workspace does not know shows the
// id the service gave.
void addDealCells(QHBoxLayout* row, const Deal& deal, ClientsStore* clients,
                  std::function<QColor()> nameColor);

// A record's Markdown text; its links open outside the app.
QWidget* markdownView(QPointer<AppModel> app, const QString& text);

// The workspace's word for its pipeline.
PipelineNoun pipelineNounOf(const std::shared_ptr<WorkspaceStores>& stores);

// The entry stored under `key`, or null.
template <class Map>
const typename Map::mapped_type* entry(const Map& map, const QString& key) {
    const auto found = map.constFind(key);
    return found != map.cend() ? &*found : nullptr;
}

// A key on the left and its value, for the contact's details panel.
QWidget* keyValueRow(const QString& key, const QString& value, bool mono);

// A rounded panel around a column of widgets.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent = nullptr)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override;
};

// A details panel: a rounded column of key and value rows.
QVBoxLayout* panelColumn(Panel* panel);

// The blocks of a record page, top to bottom in the reading column.
QWidget* readingColumn(const QList<QWidget*>& blocks);

QLabel* symbolLabel(const QString& symbol);

} // namespace orvane
