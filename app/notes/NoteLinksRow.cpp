/*
 * Keeps one set of links, links_, and derives the chips and their menus from it and from the
 * records in the stores. A choice runs from a click or key on a chip through eventFilter, popUp
 * and makeMenu to choose, which writes the link, refreshes the chips and emits linksChanged. Store
 * signals come in from the other side: changed records lead to refreshValues, which updates texts
 * in place, while changed workspace data leads to rebuild, which may replace the chips themselves.
 * The stores object and each store in it may be null; the row then shows chips without values and
 * menus with fewer entries.
 */
#include "app/notes/NoteLinksRow.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "design/page/WrapLayout.h"
#include "design/views/Chips.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Each word's first letter in upper case, the rest in lower case.
QString capitalised(const QString& text) {
    // Lowering the whole text first leaves the loop just the word starts to change: "sales
    // OPPORTUNITIES" becomes "Sales Opportunities". Several spaces in a row simply keep start set
    // until the next letter.
    QString result = text.toLower();
    bool start = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return result;
}

// Not archived and, when a company is linked, of no company or of that one.
template <class T>
bool offered(const T& record, const std::optional<QString>& company) {
    // An archived record is refused before its company is looked at. With company "c1" linked, a
    // contact of "c1" or of no company passes and one of "c2" does not.
    if (record.archivedAt)
        return false;
    return !company || !record.companyId || *record.companyId == *company;
}

// An id that no record carries gives the same empty result as no id at all.
template <class T>
std::optional<QString> nameIn(const QList<T>& records, const std::optional<QString>& id) {
    if (!id)
        return std::nullopt;
    for (const T& record : records) {
        if (record.id == *id)
            return record.name;
    }
    return std::nullopt;
}

} // namespace

NoteLinksRow::NoteLinksRow(std::shared_ptr<WorkspaceStores> stores, NoteLinks links, QWidget* parent)
    : QWidget(parent)
    , stores_(std::move(stores))
    , links_(std::move(links)) {
    setObjectName(u"NoteLinksRow"_s);
    auto* layout = new WrapLayout(8, this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Records affect what the chips say, so their signals go to refreshValues. Workspace data can
    // change which chips there are and what the deal chip is called, so its signal goes to
    // rebuild.
    if (stores_) {
        if (ClientsStore* clients = stores_->clients()) {
            for (auto signal : {&ClientsStore::companiesChanged, &ClientsStore::contactsChanged,
                                &ClientsStore::dealsChanged})
                connect(clients, signal, this, &NoteLinksRow::refreshValues);
        }
        if (ProjectStore* projects = stores_->projects())
            connect(projects, &ProjectStore::changed, this, &NoteLinksRow::refreshValues);
        if (WorkspaceStore* workspace = stores_->workspace())
            connect(workspace, &WorkspaceStore::metaChanged, this, &NoteLinksRow::rebuild);
    }
    // shape_ is still empty here, so this first call gets past the comparison in rebuild and
    // creates the chips.
    rebuild();
}

// The reference points into links_, so choose changes the row's links by writing through it. The
// project case leaves the switch, so that the last return covers it.
std::optional<QString>& NoteLinksRow::slot(Link link) {
    switch (link) {
    case Link::company:
        return links_.company;
    case Link::contact:
        return links_.contact;
    case Link::deal:
        return links_.deal;
    case Link::project:
        break;
    }
    return links_.project;
}

// Shares the switch of the other overload; the result is const again, so callers of this one
// cannot write through it.
const std::optional<QString>& NoteLinksRow::slot(Link link) const {
    return const_cast<NoteLinksRow*>(this)->slot(link);
}

QString NoteLinksRow::symbol(Link link) const {
    switch (link) {
    case Link::company:
        return u"building.2"_s;
    case Link::contact:
        return u"person"_s;
    case Link::deal:
        return u"briefcase"_s;
    case Link::project:
        break;
    }
    return u"folder"_s;
}

QString NoteLinksRow::chipTitle(Link link) const {
    switch (link) {
    case Link::company:
        return u"Company"_s;
    case Link::contact:
        return u"Contact"_s;
    case Link::deal: {
        WorkspaceStore* workspace = stores_ ? stores_->workspace() : nullptr;
        // Without a workspace the noun falls back to deals, so the chip has a title in any case.
        const PipelineNoun noun = workspace ? workspace->pipelineNoun() : PipelineNoun(PipelineNoun::deals);
        return capitalised(noun.title());
    }
    case Link::project:
        break;
    }
    return u"Project"_s;
}

// An id whose record is not found gives no name, yet the id stays in links_ and is still reported
// by links(). Archived records are not left out here, unlike in choices.
std::optional<QString> NoteLinksRow::chipValue(Link link) const {
    ClientsStore* clients = stores_ ? stores_->clients() : nullptr;
    const std::optional<QString>& id = slot(link);
    if (!id)
        return std::nullopt;
    switch (link) {
    case Link::company:
        return clients ? nameIn(clients->companies(), id) : std::nullopt;
    case Link::contact:
        return clients ? nameIn(clients->contacts(), id) : std::nullopt;
    case Link::deal:
        return clients ? nameIn(clients->deals(), id) : std::nullopt;
    case Link::project:
        break;
    }
    ProjectStore* projects = stores_ ? stores_->projects() : nullptr;
    return projects ? nameIn(projects->projects(), id) : std::nullopt;
}

// A link to an archived record keeps its name on the chip but has no entry in this menu. A missing
// store leaves just "None", with which a link can still be cleared.
QList<NoteLinksRow::Choice> NoteLinksRow::choices(Link link) const {
    QList<Choice> result{{std::nullopt, u"None"_s}};
    ClientsStore* clients = stores_ ? stores_->clients() : nullptr;
    ProjectStore* projects = stores_ ? stores_->projects() : nullptr;
    const auto add = [&](const auto& records, const std::optional<QString>& company) {
        for (const auto& record : records) {
            if (offered(record, company))
                result.append({record.id, record.name});
        }
    };
    switch (link) {
    case Link::company:
        // Companies are tested for archiving alone: the linked company must not narrow its own
        // menu, or no other one could be picked.
        if (clients) {
            for (const Company& company : clients->companies()) {
                if (!company.archivedAt)
                    result.append({company.id, company.name});
            }
        }
        break;
    case Link::contact:
        if (clients)
            add(clients->contacts(), links_.company);
        break;
    case Link::deal:
        if (clients)
            add(clients->deals(), links_.company);
        break;
    case Link::project:
        if (projects)
            add(projects->projects(), links_.company);
        break;
    }
    return result;
}

QMenu* NoteLinksRow::makeMenu(Link link, QWidget* parent) {
    auto* menu = new QMenu(parent);
    QPointer<NoteLinksRow> self(this);
    for (const Choice& choice : choices(link)) {
        QAction* action = menu->addAction(choice.second);
        // Record names are shown as they are: "&" is not a mnemonic here.
        action->setText(QString(choice.second).replace(u'&', u"&&"_s));
        // The id is copied because the action fires after this loop and its list of choices are
        // gone.
        const std::optional<QString> id = choice.first;
        connect(action, &QAction::triggered, this, [self, link, id] {
            if (self)
                self->choose(link, id);
        });
    }
    return menu;
}

// Picking the entry that is already set does nothing, so listeners hear of real changes only. A
// new company leaves the other three links as they are and takes effect in the menus made
// afterwards.
void NoteLinksRow::choose(Link link, const std::optional<QString>& id) {
    std::optional<QString>& current = slot(link);
    if (current == id)
        return;
    // The link and the chips are brought up to date before the signal, so a listener that reads
    // the row back finds the new state.
    current = id;
    refreshValues();
    Q_EMIT linksChanged(links_);
}

// Emits nothing, so an owner can hand links down in answer to linksChanged without starting a
// loop.
void NoteLinksRow::setLinks(const NoteLinks& links) {
    if (links_ == links)
        return;
    links_ = links;
    refreshValues();
}

PropertyChipView* NoteLinksRow::chip(Link link) const {
    for (const auto& [kind, view] : chips_) {
        if (kind == link)
            return view;
    }
    return nullptr;
}

void NoteLinksRow::rebuild() {
    WorkspaceStore* workspace = stores_ ? stores_->workspace() : nullptr;
    const bool tracksCompanies = workspace ? workspace->tracksCompanies() : true;
    // These two values are all that decides the set of chips and their titles. When neither has
    // changed, the widgets stay, and with them the keyboard focus.
    const std::pair<bool, QString> shape{tracksCompanies, chipTitle(Link::deal)};
    if (shape_ == shape)
        return;
    shape_ = shape;
    // The old chips live on until control returns to the event loop; clearing the list keeps chip
    // and eventFilter from finding them until then.
    for (const auto& entry : chips_) {
        if (entry.second)
            entry.second->deleteLater();
    }
    chips_.clear();
    QList<Link> shown{Link::contact, Link::deal, Link::project};
    if (tracksCompanies)
        shown.prepend(Link::company);
    for (Link link : shown) {
        auto* view = new PropertyChipView(symbol(link), chipTitle(link), chipValue(link));
        view->setFocusPolicy(Qt::TabFocus);
        view->setCursor(Qt::PointingHandCursor);
        view->setAccessibleName(chipTitle(link));
        view->installEventFilter(this);
        layout()->addWidget(view);
        chips_.append({link, view});
    }
    // The chips were made with their values, but the accessible description is set in
    // refreshValues.
    refreshValues();
}

void NoteLinksRow::refreshValues() {
    for (const auto& [link, view] : chips_) {
        if (!view)
            continue;
        const std::optional<QString> value = chipValue(link);
        view->setValue(value);
        view->setAccessibleDescription(value.value_or(u"None"_s));
        // A longer or shorter name changes the chip's width, so the layout has to place the chips
        // anew.
        view->updateGeometry();
    }
}

void NoteLinksRow::popUp(Link link) {
    PropertyChipView* view = chip(link);
    if (!view)
        return;
    // Each opening makes a fresh menu from the current records and links, and closing it deletes
    // it.
    QMenu* menu = makeMenu(link, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Opens two pixels below the chip's lower left corner: for a chip 28 high, at (0, 30) in its
    // own coordinates.
    menu->popup(view->mapToGlobal(QPoint(0, view->height() + 2)));
}

bool NoteLinksRow::eventFilter(QObject* watched, QEvent* event) {
    for (const auto& [link, view] : chips_) {
        if (view != watched)
            continue;
        // Returning true ends the handling of the event, so the chip itself does not see a release
        // or key that opened a menu.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            popUp(link);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
                key == Qt::Key_Down) {
                popUp(link);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
