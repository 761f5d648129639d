#pragma once

#include <memory>
#include <optional>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "app/notes/NoteRows.h"

namespace orvane {

class PropertyChipView;
class WorkspaceStores;

// The four record-link chips of a note (company, contact, deal, project), each a menu of the
// records it may link to. The company chip shows only in workspaces that track companies; a
// chosen company narrows the other three menus to records without a company or of that one.
// The row holds the links its owner gave it and reports every choice.
class NoteLinksRow : public QWidget {
    Q_OBJECT
public:
    enum class Link { company, contact, deal, project };
    // A menu entry: the record's id (none for "None") and its name.
    using Choice = std::pair<std::optional<QString>, QString>;

    NoteLinksRow(std::shared_ptr<WorkspaceStores> stores, NoteLinks links, QWidget* parent = nullptr);

    const NoteLinks& links() const { return links_; }
    void setLinks(const NoteLinks& links);
    // What choosing an entry of a chip's menu does.
    void choose(Link link, const std::optional<QString>& id);

    // The chip of a link; none for a hidden company chip.
    PropertyChipView* chip(Link link) const;
    QString chipTitle(Link link) const;
    // The linked record's name, none when there is no link or the record is not loaded.
    std::optional<QString> chipValue(Link link) const;
    // "None" first, then the records offered, in the stores' order.
    QList<Choice> choices(Link link) const;
    // The chip's menu, filled but not shown.
    QMenu* makeMenu(Link link, QWidget* parent);

Q_SIGNALS:
    void linksChanged(const NoteLinks& links);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void refreshValues();
    void popUp(Link link);
    std::optional<QString>& slot(Link link);
    const std::optional<QString>& slot(Link link) const;
    QString symbol(Link link) const;

    std::shared_ptr<WorkspaceStores> stores_;
    NoteLinks links_;
    QList<std::pair<Link, QPointer<PropertyChipView>>> chips_;
    std::optional<std::pair<bool, QString>> shape_; // whether the company chip shows, the deal title
};

} // namespace orvane
