/*
 * Draws the list of lead forms and passes the person's clicks on to callbacks. render() is the
 * centre: it empties the content column and rebuilds it from the model's load state, and row()
 * builds the widget of a single form from the model, the store and the connection id. Both sources
 * announce changes by signal, so a click shows its result when one of them changes and the column
 * is drawn again. The model, the store and the callbacks may be absent and are tested before use;
 * row() relies on render() having tested the model.
 */
#include "app/agent/LeadFormsSection.h"

#include "agent/service/AgentResponderStore.h"
#include "api/core/WebAddresses.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/PageChrome.h"
#include "design/page/Spinner.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WebHandoff.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;
using Load = LeadFormsModel::Load;
using Responder = LeadFormsModel::Responder;

// Stands in a row's notice line when the model has no notice of its own and a monitored form has
// no connection id yet.
const QString LeadFormsSection::waitingNotice =
    u"Waiting for the server to support polling; set this computer as responder once a connection id appears."_s;
// Used in two ways by row(): it ends the text about a lapsed sign-in, and it is searched for
// inside error texts to decide whether they get a web button. An error composed elsewhere must
// contain this exact sentence to get that button.
const QString LeadFormsSection::peopleFirst =
    u"Set the form to Handled by people on the web first, then monitor it here."_s;

namespace {

// Plain text is set because form names, errors and notices pass through here as data; a QLabel
// left to detect the format could read such a text as markup.
TokenLabel* formsLabel(const QString& text, const QFont& font, std::function<QColor()> color,
                       QWidget* parent) {
    auto* label = new TokenLabel(text, font, std::move(color), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A status tag: its text in the tag's colour inside a thin capsule of the same colour.
QLabel* statusTag(const QString& text, std::function<QColor()> color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(OrvaneFont::subheadline());
    // The colour is asked for inside the closure, so a rebuilt style sheet takes the colour
    // current at that moment. For #336699 the text is #336699 and the border rgba(51,102,153,0.4).
    // The arguments fill %1 to %4 in order, so the name must come before red, green and blue.
    styleWithTokens(label, [color] {
        const QColor c = color();
        return u"QLabel { color: %1; border: 1px solid rgba(%2,%3,%4,0.4); border-radius: 9px; padding: 2px 6px; }"_s
            .arg(c.name())
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue());
    });
    return label;
}

// A symbol and a text on one line, both in one colour.
QWidget* symbolLine(const QString& symbol, const QString& text, std::function<QColor()> color,
                    QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(line);
    // A symbol the set does not have is replaced by the plain person, so the line still gets an
    // icon.
    const QString drawn = OrvaneSymbols::has(symbol) ? symbol : u"person.crop.circle"_s;
    // The closure takes its own copy of the colour function; it has to be made before the original
    // is moved into the label further down.
    const auto paint = [icon, symbol = drawn, color] {
        icon->setPixmap(OrvaneSymbols::pixmap(symbol, 14, color()));
    };
    paint();
    // The pixmap is painted in a fixed colour, so it must be painted again when the appearance
    // changes. With the icon as context the connection ends with it, which matters because rows
    // are thrown away at each drawing.
    QObject::connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, icon, paint);
    layout->addWidget(icon);
    auto* label = formsLabel(text, OrvaneFont::subheadline(), std::move(color), line);
    label->setObjectName(u"responder"_s);
    layout->addWidget(label, 1);
    return line;
}

} // namespace

// Builds the parts that stay: header, empty content column and closing explanation. The refresh
// button and the content layout must exist before setStore() at the end, because that call already
// runs render(), which uses both.
LeadFormsSection::LeadFormsSection(LeadFormsModel* forms, AgentResponderStore* store, Agent agent,
                                   QWidget* parent)
    : QWidget(parent)
    , m_forms(forms)
    , m_agent(std::move(agent)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(formsLabel(u"Lead forms"_s, OrvaneFont::headline(), OrvaneColor::textPrimary, this), 1);
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(u"refresh"_s);
    refresh->setAutoRaise(true);
    refresh->setToolTip(u"Refresh"_s);
    refresh->setAccessibleName(u"Refresh"_s);
    const auto paintRefresh = [refresh] {
        refresh->setIcon(OrvaneSymbols::icon(u"arrow.clockwise"_s, OrvaneColor::textSecondary()));
    };
    paintRefresh();
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, refresh, paintRefresh);
    // The model is tested at the time of the click, since it may have been destroyed after the
    // section was built.
    connect(refresh, &QToolButton::clicked, this, [this] {
        if (m_forms)
            m_forms->reload();
    });
    header->addWidget(refresh);
    m_refresh = refresh;
    column->addLayout(header);

    // A layout of its own lets render() take out everything in it without touching the header
    // above or the explanation below.
    m_content = new QVBoxLayout;
    m_content->setSpacing(8);
    column->addLayout(m_content);

    column->addWidget(
        formsLabel(u"Monitor a form while it is handled by people (or already answered by this computer), "
                   "then set this computer as its responder and publish it on the web. Inquiries submitted "
                   "before that stay with people."_s,
                   OrvaneFont::subheadline(), OrvaneColor::textSecondary, this));

    if (m_forms)
        connect(m_forms, &LeadFormsModel::changed, this, &LeadFormsSection::render);
    // Done through the same method as a later change of store, so the first drawing and the first
    // connection follow the same path.
    setStore(store);
}

const QString LeadFormsSection::demoText =
    u"The demo workspace has no lead forms. In your own workspace, its forms are listed here to monitor."_s;
const QString LeadFormsSection::idleText = u"Lead forms have not been read yet."_s;

// Drops the connection to the earlier store first; otherwise a store that lives on would keep
// causing drawings for a section that no longer reads it. On the first call the handle is empty
// and disconnecting does nothing. A null store is allowed: the forms are still drawn, but none
// counts as monitored.
void LeadFormsSection::setStore(AgentResponderStore* store) {
    disconnect(m_storeChanged);
    m_store = store;
    if (store)
        m_storeChanged = connect(store, &AgentResponderStore::changed, this, &LeadFormsSection::render);
    render();
}

// Without a store, or before the store has an identity, there is no id. row() then offers no
// button to set the responder.
std::optional<QString> LeadFormsSection::connectionId() const {
    if (!m_store || !m_store->identity())
        return std::nullopt;
    return m_store->identity()->connectionId;
}

// Looks through the store's monitored entries for one whose profileId equals the form's id.
// Without a store the answer is false, so the Monitor box is drawn unchecked.
bool LeadFormsSection::isMonitoring(const LeadFormSummary& form) const {
    if (!m_store)
        return false;
    const QList<MonitoredProfile>& watched = m_store->monitoredForms();
    return std::any_of(watched.cbegin(), watched.cend(),
                       [&](const MonitoredProfile& profile) { return profile.profileId == form.id; });
}

// Does nothing when no server is known or when the built address does not pass
// linkMatchesServer(). The host's openUrl callback comes first; the desktop's browser is used only
// when that callback is unset.
void LeadFormsSection::openLeadFormsOnTheWeb() {
    const std::optional<ServerEnvironment> server =
        m_agent.environment ? m_agent.environment() : std::nullopt;
    if (!server)
        return;
    const QUrl url = WebAddresses::webURL(*server, u"/settings/discovery"_s);
    if (!linkMatchesServer(url, *server))
        return;
    if (m_agent.openUrl)
        m_agent.openUrl(url);
    else
        ExternalLink::open(url, this);
}

// Returns null in demo mode, so callers must test the result before adding it to a layout. An
// unset isDemo callback counts as not being in the demo.
QWidget* LeadFormsSection::webButton(const QString& title, QWidget* parent) {
    if (m_agent.isDemo && m_agent.isDemo())
        return nullptr;
    auto* button = new QPushButton(title, parent);
    button->setObjectName(u"openLeadForms"_s);
    ExternalLink::mark(button);
    connect(button, &QPushButton::clicked, this, &LeadFormsSection::openLeadFormsOnTheWeb);
    return button;
}

// Clears the column, then draws exactly one state: the other workspace's text, a load state, or
// the rows. The other workspace's text comes first and hides the forms even when they are loaded.
void LeadFormsSection::render() {
    // Widgets go after the current event: a click that got here may be theirs.
    while (QLayoutItem* item = m_content->takeAt(0)) {
        // Until the deferred deletion happens, the old widgets are still children of the section.
        // They are hidden so that they do not show beside the new ones, and their names and their
        // children's names are cleared so that a search by object name finds only the new widgets.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QString());
            for (QWidget* child : widget->findChildren<QWidget*>())
                child->setObjectName(QString());
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, so it is deleted here; deleting the
        // item does not delete the widget it held.
        delete item;
    }
    if (!m_forms)
        return;

    if (const std::optional<QString> other =
            m_agent.otherWorkspaceText ? m_agent.otherWorkspaceText() : std::nullopt) {
        auto* text = formsLabel(*other, OrvaneFont::callout(), OrvaneColor::warn, this);
        text->setObjectName(u"state"_s);
        m_content->addWidget(text);
        return;
    }

    const bool demo = m_agent.isDemo && m_agent.isDemo();
    // The demo reads no forms: refreshing would do nothing.
    m_refresh->setVisible(!demo);
    const Load& load = m_forms->load();
    switch (load.kind) {
    case Load::Kind::idle: {
        auto* text =
            formsLabel(demo ? demoText : idleText, OrvaneFont::callout(), OrvaneColor::textSecondary, this);
        text->setObjectName(u"state"_s);
        m_content->addWidget(text);
        return;
    }
    case Load::Kind::loading: {
        auto* line = new QWidget(this);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(makeSpinner(line));
        auto* text =
            formsLabel(u"Loading lead forms…"_s, OrvaneFont::callout(), OrvaneColor::textSecondary, line);
        text->setObjectName(u"state"_s);
        layout->addWidget(text, 1);
        m_content->addWidget(line);
        return;
    }
    // With forms in the model each one gets a row, in the model's order. An empty list is a
    // successful read too, and gets a text with a way to create a form instead of an error.
    case Load::Kind::loaded:
        if (!m_forms->forms().isEmpty()) {
            for (const LeadFormSummary& form : m_forms->forms())
                m_content->addWidget(row(form));
            return;
        }
        {
            auto* text = formsLabel(
                u"No lead forms yet. Create one on the web and save it as a draft, then monitor it "
                "here."_s,
                OrvaneFont::callout(), OrvaneColor::textSecondary, this);
            text->setObjectName(u"state"_s);
            m_content->addWidget(text);
            // AlignAbsolute keeps the button at the left edge in right-to-left layouts as well,
            // where AlignLeft alone would be mirrored.
            if (QWidget* web = webButton(u"Open Lead forms on the web"_s, this))
                m_content->addWidget(web, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        }
        return;
    // These two states differ only in their text. Neither offers a retry button in the content,
    // unlike a failed read.
    case Load::Kind::unavailable:
    case Load::Kind::notOwner: {
        const QString message =
            load.kind == Load::Kind::unavailable
                ? u"Lead forms are not turned on for this Orvane server yet, so there is "
                  u"nothing for the agent to "
                  "answer."_s
                : u"Only a workspace owner can choose which lead forms this computer answers. "
                  u"Ask an owner to connect "
                  "their computer, or to make you an owner."_s;
        auto* text = formsLabel(message, OrvaneFont::callout(), OrvaneColor::textSecondary, this);
        text->setObjectName(u"state"_s);
        m_content->addWidget(text);
        return;
    }
    // Shows the model's own message and a button that starts the same reload as the header's
    // refresh.
    case Load::Kind::failed: {
        auto* line = new QWidget(this);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = formsLabel(load.message, OrvaneFont::callout(), OrvaneColor::bad, line);
        text->setObjectName(u"state"_s);
        layout->addWidget(text, 1);
        auto* again = new QPushButton(u"Try again"_s, line);
        again->setObjectName(u"tryAgain"_s);
        connect(again, &QPushButton::clicked, this, [this] {
            if (m_forms)
                m_forms->reload();
        });
        layout->addWidget(again);
        m_content->addWidget(line);
        return;
    }
    }
}

// Builds the widget for one form from the state at this moment; nothing in it is updated later, as
// the next render() replaces it whole. Must be called with a live model, which render() has
// checked.
QWidget* LeadFormsSection::row(const LeadFormSummary& form) {
    const bool monitoring = isMonitoring(form);
    // The same id is passed to each question about the responder below, so the tags, the responder
    // line and the warnings agree with one another.
    const std::optional<QString> mine = connectionId();
    const Responder responder = m_forms->responderName(form, mine);
    const bool busy = m_forms->busy().contains(form.id);

    auto* rowWidget = new QWidget(this);
    // The form's id makes the row findable by name: a form with id f1 gives form:f1.
    rowWidget->setObjectName(u"form:"_s + form.id);
    auto* column = new QVBoxLayout(rowWidget);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);

    // Name and kind, then the Monitor switch.
    auto* top = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(
        formsLabel(form.name, OrvaneFont::body(QFont::DemiBold), OrvaneColor::textPrimary, rowWidget));
    // Only this exact capability is named as flooring; any other value, including an empty one,
    // reads as a general form. A flooring form with slug kitchen shows "kitchen · Flooring
    // estimates".
    const QString kind =
        form.capability == u"flooring-estimate-v1"_s ? u"Flooring estimates"_s : u"General lead form"_s;
    names->addWidget(formsLabel(form.slug + u" · "_s + kind, OrvaneFont::subheadline(),
                                OrvaneColor::textSecondary, rowWidget));
    top->addLayout(names, 1);
    if (busy)
        top->addWidget(makeSpinner(rowWidget), 0, Qt::AlignTop);
    top->addWidget(formsLabel(u"Monitor"_s, OrvaneFont::body(), OrvaneColor::textSecondary, rowWidget), 0,
                   Qt::AlignTop);
    auto* monitor = new QCheckBox(rowWidget);
    monitor->setObjectName(u"monitor"_s);
    monitor->setAccessibleName(u"Monitor"_s);
    monitor->setChecked(monitoring);
    // Locked while a request for this form is running, and while AI is off. When the host gives no
    // aiEnabled callback, AI counts as on.
    monitor->setEnabled(!busy && (!m_agent.aiEnabled || m_agent.aiEnabled()));
    // The switch follows the store's monitored forms, never the click itself.
    connect(monitor, &QCheckBox::clicked, this, [this, form, monitor, monitoring](bool on) {
        // The box has already flipped itself when clicked arrives, so it is put back to the drawn
        // state before the request goes out with the wanted value. For an unmonitored form it goes
        // back to unchecked while on is true. setChecked() does not emit clicked, so this does not
        // call itself again.
        monitor->setChecked(monitoring);
        if (m_agent.monitor)
            m_agent.monitor(form, on);
    });
    top->addWidget(monitor, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* tags = new QHBoxLayout;
    tags->setSpacing(8);
    tags->addWidget(form.published ? statusTag(u"Published"_s, OrvaneColor::ok, rowWidget)
                                   : statusTag(u"Draft"_s, OrvaneColor::textSecondary, rowWidget));
    tags->addWidget(form.requiresHumanApproval
                        ? statusTag(u"Human approval on"_s, OrvaneColor::textSecondary, rowWidget)
                        : statusTag(u"Human approval off"_s, OrvaneColor::warn, rowWidget));
    // The model's subscription is shown only for a form that is monitored here; a subscription
    // alone gives no tag.
    if (monitoring && m_forms->isSubscribed(form.id, mine)) {
        QLabel* subscribed = statusTag(u"Subscribed"_s, OrvaneColor::info, rowWidget);
        subscribed->setObjectName(u"subscribed"_s);
        tags->addWidget(subscribed);
    }
    tags->addStretch(1);
    column->addLayout(tags);

    // Says who answers the form now. The kind comes from the model, which was given this
    // computer's connection id to compare with.
    switch (responder.kind) {
    case Responder::Kind::people:
        column->addWidget(
            symbolLine(u"person.2"_s, u"Handled by people"_s, OrvaneColor::textBody, rowWidget));
        break;
    case Responder::Kind::thisComputer:
        column->addWidget(
            symbolLine(u"desktopcomputer"_s, u"You are the responder"_s, OrvaneColor::ok, rowWidget));
        break;
    case Responder::Kind::otherAgent:
        column->addWidget(symbolLine(u"person.crop.circle.badge.questionmark"_s,
                                     u"Another agent: "_s + responder.name, OrvaneColor::textBody,
                                     rowWidget));
        break;
    }

    // Offered only when the form is monitored, a connection id exists and this computer is not
    // already the responder. Monitoring comes first, then the id, then this step.
    if (monitoring && mine && responder.kind != Responder::Kind::thisComputer) {
        auto* assign = new QPushButton(u"Set as responder"_s, rowWidget);
        assign->setObjectName(u"setAsResponder"_s);
        assign->setEnabled(!busy);
        // The form is captured by value because the parameter refers to an entry of the model's
        // list, which may be replaced before the click.
        connect(assign, &QPushButton::clicked, this, [this, form] {
            if (m_agent.setAsResponder)
                m_agent.setAsResponder(form);
        });
        column->addWidget(assign, 0, Qt::AlignLeading);
    }

    if (m_forms->needsRepublish().contains(form.id)) {
        column->addWidget(formsLabel(u"Publishing paused because the form’s recipients changed."_s,
                                     OrvaneFont::subheadline(), OrvaneColor::warn, rowWidget));
        if (QWidget* web = webButton(u"Review and publish on the web"_s, rowWidget))
            column->addWidget(web, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    }

    const auto notice = m_forms->notices().constFind(form.id);
    // Monitoring has begun, but the store has no connection id and reports that it only sweeps, so
    // the form cannot yet be assigned to this computer.
    const bool waiting = monitoring && !mine && m_store && m_store->sweepOnly();
    if (notice != m_forms->notices().cend() || waiting) {
        // A notice from the model wins over the general waiting text, so the row has at most one
        // notice line.
        auto* line = formsLabel(notice != m_forms->notices().cend() ? *notice : waitingNotice,
                                OrvaneFont::subheadline(), OrvaneColor::textSecondary, rowWidget);
        line->setObjectName(u"notice"_s);
        column->addWidget(line);
    }

    // Shown whether or not the form is monitored here, because the remedy is on the web.
    if (m_forms->responderLapsed(form, mine)) {
        column->addWidget(formsLabel(
            u"Its responding agent’s sign-in lapsed, so it cannot answer this form. "_s + peopleFirst,
            OrvaneFont::subheadline(), OrvaneColor::warn, rowWidget));
        if (QWidget* web = webButton(u"Open Lead forms on the web"_s, rowWidget))
            column->addWidget(web, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    }

    const auto error = m_forms->errors().constFind(form.id);
    if (error != m_forms->errors().cend()) {
        auto* line = formsLabel(*error, OrvaneFont::subheadline(), OrvaneColor::bad, rowWidget);
        line->setObjectName(u"error"_s);
        // Lets the person select the error text and copy it.
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(line);
        // Decided by the text itself: an error that tells the person to change the form on the web
        // also gets the button that leads there.
        if (error->contains(peopleFirst)) {
            if (QWidget* web = webButton(u"Open Lead forms on the web"_s, rowWidget))
                column->addWidget(web, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        }
    }
    return rowWidget;
}

} // namespace orvane
