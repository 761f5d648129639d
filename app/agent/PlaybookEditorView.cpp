/*
 * Edits a responder playbook through a draft of plain field values: load() copies the store's
 * playbook into m_loadedFrom and m_draft, the controls write what the person changes into m_draft,
 * and save() turns the draft back into a playbook and hands it to the store. render() derives the
 * counter, status line and button states from that state, with isDirty() comparing the draft
 * against m_loadedFrom. m_syncing marks the stretch in which syncControls() fills the controls
 * from the draft, so their change signals are not taken for edits. Code that swaps the whole draft
 * goes through setDraft(), which also rebuilds the price and opening rows and refreshes the
 * autonomy section that shares the draft by pointer.
 */
#include "app/agent/PlaybookEditorView.h"

#include "agent/service/AgentResponderStore.h"
#include "app/agent/PlaybookAgentLink.h"
#include "app/agent/PlaybookAutonomySection.h"
#include "design/page/PageChrome.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/workspace/DateText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace editor_parts {

// Counted in visible characters by characterCount(). Going past it turns the counter red in
// render(); the typed text is left as it is.
constexpr qsizetype instructionsLimit = 1500;

// Singular for exactly 1, plural otherwise, so 0 gives "0 days". The earliest-visit stepper words
// its own zero as "Today" before calling this.
QString days(qint64 n) {
    return QString::number(n) + (n == 1 ? u" day"_s : u" days"_s);
}

QLabel* editorCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(OrvaneFont::subheadline());
    label->setWordWrap(true);
    paletteWithToken(label, QPalette::WindowText, OrvaneColor::textSecondary);
    return label;
}

// A stepper that shows its value as a text of its own; typing is not offered, only stepping.
class ValueStepper : public QSpinBox {
public:
    // `text` must hold a callable, because textFromValue() calls it without a check.
    ValueStepper(std::function<QString(qint64)> text, QWidget* parent)
        : QSpinBox(parent)
        , m_text(std::move(text)) {
        // Read-only is set on the inner line edit alone. Calling setReadOnly() on the spin box
        // itself would switch off stepping as well.
        lineEdit()->setReadOnly(true);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

protected:
    QString textFromValue(int value) const override { return m_text(value); }
    // The shown text, such as "Up to 3" or "Today", is not parsed back. Whenever Qt interprets the
    // text it gets the current value again, so the number survives focus changes.
    int valueFromText(const QString&) const override { return value(); }
    // Accepts whatever is shown, since a worded value would fail the spin box's own check for
    // digits.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

private:
    std::function<QString(qint64)> m_text;
};

// A multi-line editor that asks for a few lines, not the platform's large default.
class LinesEditor : public QPlainTextEdit {
public:
    LinesEditor(int lines, QWidget* parent)
        : QPlainTextEdit(parent)
        , m_lines(lines) {}
    // The height is the wanted number of lines plus 16 pixels, but not less than the minimum
    // height. With 17-pixel lines, 5 lines ask for 5 * 17 + 16 = 101, above a minimum of 90.
    QSize sizeHint() const override {
        return {QPlainTextEdit::sizeHint().width(),
                std::max(minimumHeight(), fontMetrics().lineSpacing() * m_lines + 16)};
    }

private:
    int m_lines;
};

// A multi-line editor on the panel surface.
QPlainTextEdit* textEditor(int minimumHeight, QWidget* parent) {
    // The minimum height also picks the line count: the instructions pass 90 and get 5 lines, the
    // estimate lists pass 54 and get 3.
    auto* editor = new LinesEditor(minimumHeight > 60 ? 5 : 3, parent);
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    editor->setFont(OrvaneFont::callout());
    editor->setMinimumHeight(minimumHeight);
    // Tab moves on to the next control instead of typing a tab character, so the form can be
    // walked through by keyboard.
    editor->setTabChangesFocus(true);
    // Passed as a function rather than a finished string, so the colour is looked up each time the
    // style is built.
    styleWithTokens(editor, [] {
        return u"QPlainTextEdit { background: %1; border: none; border-radius: 6px; padding: 4px; }"_s.arg(
            OrvaneColor::panelSurface().name());
    });
    return editor;
}

// Stacks a title, the editor and an optional label in one widget. The editor and the label become
// children of the returned box, whatever parent they were created with, and are destroyed with it.
QWidget* column(const QString& title, QPlainTextEdit* editor, QWidget* parent, QLabel* below = nullptr) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(title, box));
    editor->setParent(box);
    layout->addWidget(editor);
    if (below)
        layout->addWidget(below);
    return box;
}

// The box gets a QVBoxLayout here, and the constructor relies on that when it casts layout() to
// that type without a check. A change of layout class has to be made in both places.
QGroupBox* section(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(OrvaneSpacing::md);
    return box;
}

} // namespace editor_parts

using namespace editor_parts;

// Starts from the empty playbook with m_loadedFrom unset, so the page counts as clean until a
// store has been read. The controls and the autonomy section must exist before watchStore() runs
// at the end, because it may go straight through load() and setDraft(), which touch them all.
PlaybookEditorView::PlaybookEditorView(PlaybookAgentLink* link, QWidget* parent)
    : QWidget(parent)
    , m_link(link)
    , m_draft(PlaybookDraft::fromPlaybook(ResponderPlaybook::empty())) {
    setObjectName(u"PlaybookEditorView"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(OrvaneSpacing::lg);

    // ---- Playbook ----
    QGroupBox* general = section(u"Playbook"_s, this);
    auto* generalLayout = static_cast<QVBoxLayout*>(general->layout());
    auto* generalForm = new QFormLayout;
    m_businessName = new QLineEdit(general);
    m_businessName->setPlaceholderText(u"Northside Floors"_s);
    generalForm->addRow(u"Business name"_s, m_businessName);
    m_tone = new QComboBox(general);
    // Each entry carries its enum value as item data. The handler and syncControls() map through
    // that data, not the position, so the entries can be reordered freely.
    m_tone->addItem(u"Friendly"_s, int(ResponderPlaybook::Tone::friendly));
    m_tone->addItem(u"Professional"_s, int(ResponderPlaybook::Tone::professional));
    m_tone->addItem(u"Concise"_s, int(ResponderPlaybook::Tone::concise));
    generalForm->addRow(u"Tone"_s, m_tone);
    generalLayout->addLayout(generalForm);
    m_instructions = textEditor(90, general);
    m_instructions->setObjectName(u"Instructions"_s);
    m_counter = new QLabel(general);
    m_counter->setObjectName(u"InstructionsCounter"_s);
    m_counter->setFont(OrvaneFont::subheadline());
    m_counter->setWordWrap(true);
    generalLayout->addWidget(column(u"Instructions"_s, m_instructions, general, m_counter));

    QList<std::pair<QString, ValueStepper*>> steppers;
    // Builds a labelled stepper row and returns the stepper for the connections further down.
    // `low` and `high` bound what stepping can reach; the value itself comes later from
    // syncControls().
    auto addStepper = [&](QVBoxLayout* into, QWidget* box, const QString& name, const QString& title, int low,
                          int high, int step, std::function<QString(qint64)> text) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(title, box);
        auto* stepper = new ValueStepper(std::move(text), box);
        // stepper() finds the control by this object name, and syncControls() uses the same
        // strings. A rename in one place alone would leave it with a null pointer.
        stepper->setObjectName(name);
        stepper->setRange(low, high);
        stepper->setSingleStep(step);
        label->setBuddy(stepper);
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(stepper);
        into->addLayout(row);
        steppers.append({name, stepper});
        return stepper;
    };
    ValueStepper* maxChars =
        addStepper(generalLayout, general, u"genericMaxChars"_s, u"Longest text reply"_s, 80, 4000, 100,
                   [](qint64 n) { return QString::number(n) + u" characters"_s; });
    generalLayout->addWidget(
        editorCaption(u"General lead forms get a text reply written by the model in Settings › "
                      "AI from these instructions and the inquiry. If the model is unsure, the "
                      "inquiry is left for you."_s,
                      general));
    page->addWidget(general);

    // ---- Flooring estimates ----
    QGroupBox* flooring = section(u"Flooring estimates"_s, this);
    auto* flooringLayout = static_cast<QVBoxLayout*>(flooring->layout());
    m_flooring = new QCheckBox(u"Answer flooring inquiries"_s, flooring);
    flooringLayout->addWidget(m_flooring);
    // Left empty here: rebuildPrices() fills the grid from the draft, and render() disables it as
    // a whole while flooring answers are off.
    m_priceGrid = new QWidget(flooring);
    m_priceGrid->setObjectName(u"PriceGrid"_s);
    m_priceLayout = new QGridLayout(m_priceGrid);
    m_priceLayout->setContentsMargins(0, 0, 0, 0);
    m_priceLayout->setHorizontalSpacing(12);
    m_priceLayout->setVerticalSpacing(6);
    // Column 3 holds nothing. It takes the spare width, which keeps the material, low and high
    // columns together on the left.
    m_priceLayout->setColumnStretch(3, 1);
    flooringLayout->addWidget(m_priceGrid);
    auto* flooringForm = new QFormLayout;
    m_surcharge = new QLineEdit(flooring);
    m_surcharge->setPlaceholderText(u"0.00"_s);
    flooringForm->addRow(u"Removal surcharge ($/sq ft)"_s, m_surcharge);
    m_zips = new QLineEdit(flooring);
    m_zips->setPlaceholderText(u"80211, 80212, 80214"_s);
    flooringForm->addRow(u"Service ZIP codes"_s, m_zips);
    flooringLayout->addLayout(flooringForm);
    m_includes = textEditor(54, flooring);
    m_exclusions = textEditor(54, flooring);
    m_assumptions = textEditor(54, flooring);
    flooringLayout->addWidget(column(u"Included in the estimate"_s, m_includes, flooring));
    flooringLayout->addWidget(column(u"Not included"_s, m_exclusions, flooring));
    flooringLayout->addWidget(column(u"Assumptions"_s, m_assumptions, flooring));
    ValueStepper* validity =
        addStepper(flooringLayout, flooring, u"validityDays"_s, u"Estimates are valid for"_s, 1, 90, 1,
                   [](qint64 n) { return days(n); });
    flooringLayout->addWidget(editorCaption(u"A price range is the area times these rates (plus the removal "
                                            u"surcharge when the old floor must go), only "
                                            "for ZIP codes you serve. Uneven or damp subfloors and very "
                                            "large areas get inspection times instead. One "
                                            "entry per line in the lists."_s,
                                            flooring));
    page->addWidget(flooring);

    // ---- Inspection times ----
    QGroupBox* times = section(u"Inspection times"_s, this);
    auto* timesLayout = static_cast<QVBoxLayout*>(times->layout());
    // Holds one line per opening, built by rebuildOpenings(). Keeping the lines in a container of
    // their own lets them be replaced without disturbing the button and steppers below.
    m_openings = new QWidget(times);
    m_openings->setObjectName(u"Openings"_s);
    m_openingsLayout = new QVBoxLayout(m_openings);
    m_openingsLayout->setContentsMargins(0, 0, 0, 0);
    m_openingsLayout->setSpacing(6);
    timesLayout->addWidget(m_openings);
    m_addOpening = new QPushButton(u"Add an opening"_s, times);
    timesLayout->addWidget(m_addOpening, 0, Qt::AlignLeft);
    ValueStepper* slot = addStepper(timesLayout, times, u"slotMinutes"_s, u"Visit length"_s, 15, 480, 15,
                                    [](qint64 n) { return QString::number(n) + u" min"_s; });
    // The upper bound here is a starting value, 13 for a 14-day horizon. syncControls() replaces
    // it with the ceiling for the draft's own horizon.
    ValueStepper* lead =
        addStepper(timesLayout, times, u"leadTimeDays"_s, u"Earliest visit"_s, 0, int(leadTimeCeiling(14)), 1,
                   [](qint64 n) { return n == 0 ? u"Today"_s : u"In "_s + days(n); });
    ValueStepper* horizon = addStepper(timesLayout, times, u"horizonDays"_s, u"Offer times up to"_s, 1, 90, 1,
                                       [](qint64 n) { return days(n) + u" ahead"_s; });
    ValueStepper* slots = addStepper(timesLayout, times, u"maxSlots"_s, u"Times offered"_s, 1, 10, 1,
                                     [](qint64 n) { return u"Up to "_s + QString::number(n); });
    ValueStepper* expiry =
        addStepper(timesLayout, times, u"offerExpiryMinutes"_s, u"Times stay offered for"_s, 1, 240, 5,
                   [](qint64 n) { return QString::number(n) + u" min"_s; });
    auto* feeForm = new QFormLayout;
    m_fee = new QLineEdit(times);
    m_fee->setPlaceholderText(u"0"_s);
    feeForm->addRow(u"Measurement fee ($)"_s, m_fee);
    timesLayout->addLayout(feeForm);
    timesLayout->addWidget(
        editorCaption(u"Times are in "_s + u"America/Denver"_s +
                          u" (Mountain Time), as every flooring inquiry is. Offered times are "
                          "suggestions the customer can request; nothing is booked."_s,
                      times));
    page->addWidget(times);

    // ---- On its own ----
    m_autonomy = new PlaybookAutonomySection(m_link, &m_draft, this);
    // The section holds the address of m_draft and edits it directly. The member must therefore
    // stay the same object: setDraft() assigns into it and then tells the section to show it
    // again.
    page->addWidget(m_autonomy);

    // ---- Save ----
    auto* saving = new QGroupBox(this);
    auto* savingLayout = new QVBoxLayout(saving);
    savingLayout->setSpacing(OrvaneSpacing::md);
    auto* note = new QLabel(
        u"Replies wait for your approval unless you turn off human approval on the lead form in web settings."_s,
        saving);
    note->setFont(OrvaneFont::callout());
    note->setWordWrap(true);
    paletteWithToken(note, QPalette::WindowText, OrvaneColor::textBody);
    savingLayout->addWidget(note);
    m_status = new QLabel(saving);
    m_status->setObjectName(u"PlaybookStatus"_s);
    m_status->setFont(OrvaneFont::subheadline());
    m_status->setWordWrap(true);
    savingLayout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(u"Save playbook"_s, saving);
    m_save->setProperty("prominent", true);
    m_revert = new QPushButton(u"Revert"_s, saving);
    m_sample = new QPushButton(u"Fill with the sample contractor"_s, saving);
    m_sample->setToolTip(
        u"Fictional rates and ZIP codes (80211, 80212, 80214; LVP at $9–14 per square foot) for "
        "trying the agent. Review them before saving."_s);
    buttons->addWidget(m_save);
    buttons->addWidget(m_revert);
    buttons->addStretch(1);
    buttons->addWidget(m_sample);
    savingLayout->addLayout(buttons);
    page->addWidget(saving);

    // The guard is handed load() as its callback, which overwrites the draft with the store's
    // playbook and so drops the unsaved edits.
    m_discard = new DiscardGuardModifier(this, [this] { load(); });

    // ---- edits ----
    connect(m_businessName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires for typing but not for setText(), so the line edit handlers need no
        // m_syncing check.
        m_draft.businessName = text;
        edited();
    });
    connect(m_tone, &QComboBox::activated, this, [this](int index) {
        // activated likewise reports the person's choice and not setCurrentIndex(), so showing a
        // draft does not come through here.
        m_draft.tone = ResponderPlaybook::Tone(m_tone->itemData(index).toInt());
        edited();
    });
    connect(m_instructions, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike a line edit's textEdited, textChanged also fires for setPlainText(). Without this
        // check, showing a draft would be handled as typing.
        if (m_syncing)
            return;
        m_draft.instructions = m_instructions->toPlainText();
        edited();
    });
    connect(m_flooring, &QCheckBox::toggled, this, [this](bool on) {
        // toggled fires for setChecked() too; syncControls() blocks the checkbox's signals instead
        // of relying on a check here.
        m_draft.flooringEnabled = on;
        edited();
    });
    connect(m_surcharge, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.removalSurcharge = text;
        edited();
    });
    connect(m_zips, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.zips = text;
        edited();
    });
    connect(m_fee, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_draft.fee = text;
        edited();
    });
    // The pointer to member picks the draft field, so the three lists share one handler body. A
    // new list needs a pair here and another in syncControls().
    for (auto [editor, field] : {std::pair{m_includes, &PlaybookDraft::includes},
                                 std::pair{m_exclusions, &PlaybookDraft::exclusions},
                                 std::pair{m_assumptions, &PlaybookDraft::assumptions}}) {
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, field] {
            if (m_syncing)
                return;
            m_draft.*field = editor->toPlainText();
            edited();
        });
    }
    // These steppers just store their number. The horizon has a handler of its own below, because
    // it also limits the earliest visit.
    for (auto [stepper, field] :
         {std::pair{maxChars, &PlaybookDraft::genericMaxChars},
          std::pair{validity, &PlaybookDraft::validityDays}, std::pair{slot, &PlaybookDraft::slotMinutes},
          std::pair{lead, &PlaybookDraft::leadTimeDays}, std::pair{slots, &PlaybookDraft::maxSlots},
          std::pair{expiry, &PlaybookDraft::offerExpiryMinutes}}) {
        connect(stepper, &QSpinBox::valueChanged, this, [this, field](int value) {
            if (m_syncing)
                return;
            m_draft.*field = value;
            edited();
        });
    }
    connect(horizon, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        // Must be stored before horizonChanged(), which ends in syncControls(). That reads the
        // horizon from the draft, so with the old value still there it would set the stepper back.
        m_draft.horizonDays = value;
        horizonChanged(value);
        edited();
    });
    connect(m_addOpening, &QPushButton::clicked, this, &PlaybookEditorView::addOpening);
    connect(m_autonomy, &PlaybookAutonomySection::edited, this, &PlaybookEditorView::edited);
    connect(m_save, &QPushButton::clicked, this, &PlaybookEditorView::save);
    connect(m_revert, &QPushButton::clicked, this, &PlaybookEditorView::load);
    connect(m_sample, &QPushButton::clicked, this, &PlaybookEditorView::fillWithSample);
    if (m_link)
        connect(m_link, &PlaybookAgentLink::changed, this, &PlaybookEditorView::watchStore);
    // render() writes colours into style sheets as fixed names, so they have to be written again
    // when the appearance changes.
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, &PlaybookEditorView::render);

    // Loads the playbook if a store is already there. The syncControls() after it covers the case
    // without one, where the controls show the empty draft.
    watchStore();
    syncControls();
}

// Looked up afresh on each call because the link may hand out a different store later. The result
// can be null, and the callers check for that before using it.
AgentResponderStore* PlaybookEditorView::store() const {
    return m_link ? m_link->store() : nullptr;
}

// Searches the whole page by object name and returns null for an unknown one. syncControls()
// dereferences the result directly, so its names must match those given to addStepper().
QSpinBox* PlaybookEditorView::stepper(const QString& name) const {
    return findChild<QSpinBox*>(name);
}

// The fields lie in one flat list, low then high for each row, so the high field of row 2 is at 2
// * 2 + 1 = 5. Past the end gives null; `row` must not be negative. rebuildPrices() deletes the
// fields, so a returned pointer should not be kept across a change of draft.
QLineEdit* PlaybookEditorView::priceField(int row, bool high) const {
    const int index = row * 2 + (high ? 1 : 0);
    return index < m_priceFields.size() ? m_priceFields[index] : nullptr;
}

// The earliest visit must fall before the horizon ends, and no later than 60 days out. A horizon
// of 14 gives 13, 1 gives 0, and 90 gives 60 rather than 89.
qint64 PlaybookEditorView::leadTimeCeiling(qint64 horizonDays) {
    return std::min<qint64>(60, std::max<qint64>(0, horizonDays - 1));
}

// Counts what a reader sees as characters, not QString units: an "e" followed by a combining
// accent is one here but has size 2. The finder starts at 0 and each step ends one character, so
// "abc" gives 3 and empty text gives 0.
qsizetype PlaybookEditorView::characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString PlaybookEditorView::instructionsCounter(const QString& instructions) {
    return QString::number(characterCount(instructions)) + u" of "_s + QString::number(instructionsLimit) +
           u" characters. What you offer, where, and what to ask a customer for. The agent never quotes "
           u"prices "
           "from here."_s;
}

// False until something was loaded. The stored playbook is turned into a draft first, so both
// sides are compared in their editable form and half-typed text that would not validate can still
// be compared.
bool PlaybookEditorView::isDirty() const {
    return m_loadedFrom && !(PlaybookDraft::fromPlaybook(*m_loadedFrom) == m_draft);
}

// The page follows the store of the moment and, through it, the stored playbook.
void PlaybookEditorView::watchStore() {
    AgentResponderStore* current = store();
    if (current != m_watchedStore) {
        // Drops every connection from the former store to this page, so its later changes cannot
        // reach a page that now follows another store.
        if (m_watchedStore)
            disconnect(m_watchedStore, nullptr, this, nullptr);
        m_watchedStore = current;
        if (current)
            connect(current, &AgentResponderStore::changed, this, [this] {
                // changed may fire for reasons other than the playbook. Comparing with the last
                // one seen lets real playbook changes through and ignores the rest.
                if (m_watchedStore && m_observed != m_watchedStore->playbook()) {
                    m_observed = m_watchedStore->playbook();
                    storePlaybookChanged(m_observed);
                }
            });
    }
    // Catches a playbook that differs because the store itself was swapped, which no changed
    // signal would announce. Without a store this is nullopt, which storePlaybookChanged()
    // ignores, so the draft stays on screen.
    const std::optional<ResponderPlaybook> playbook =
        current ? std::optional<ResponderPlaybook>(current->playbook()) : std::nullopt;
    if (playbook != m_observed) {
        m_observed = playbook;
        storePlaybookChanged(playbook);
    }
}

// A showing that comes from within the application ends in load() and so replaces the draft.
// Spontaneous ones, such as a minimized window being restored, return early and leave unsaved
// edits alone.
void PlaybookEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Leaving the settings window is leaving the page: it asks first.
    if (QWidget* top = window(); top != m_watchedWindow) {
        // The page can be moved to another window between showings, so the filter is taken off the
        // former one first.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        // When the page is its own window there is no outer window to filter.
        if (top && top != this)
            top->installEventFilter(this);
    }
    load();
}

bool PlaybookEditorView::eventFilter(QObject* watched, QEvent* event) {
    // The order matters: confirmLeave() may put up a question, so it comes last and is reached
    // just for a close of the watched window while the page is visible.
    if (watched == m_watchedWindow && event->type() == QEvent::Close && isVisible() && !confirmLeave()) {
        // Returning true keeps the event from the window, but the close would still count as
        // accepted. ignore() is what makes the window stay open.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// True means the page may be left. A clean page answers at once; otherwise the guard's answer is
// passed on.
bool PlaybookEditorView::confirmLeave() {
    if (!isDirty())
        return true;
    return m_discard->present();
}

// Serves showing the page, Revert, the discard guard and changes in the store. Does nothing
// without a store, so whatever is on screen stays.
void PlaybookEditorView::load() {
    AgentResponderStore* current = store();
    if (!current)
        return;
    // Set before setDraft(), whose final render() compares the new draft with it to decide the
    // button states.
    m_loadedFrom = current->playbook();
    m_error.reset();
    setDraft(PlaybookDraft::fromPlaybook(*m_loadedFrom));
}

void PlaybookEditorView::storePlaybookChanged(const std::optional<ResponderPlaybook>& playbook) {
    // Unsaved edits win over a change in the store: the draft stays and is still compared with the
    // playbook it was loaded from. Revert brings in the newer one.
    if (!playbook || isDirty())
        return;
    if (!m_loadedFrom || *m_loadedFrom != *playbook)
        load();
}

void PlaybookEditorView::save() {
    AgentResponderStore* current = store();
    if (!current)
        return;
    try {
        // The store's present playbook is passed in along with the draft, read at the time of
        // saving rather than taken from m_loadedFrom.
        const ResponderPlaybook playbook = m_draft.makePlaybook(current->playbook());
        current->savePlaybook(playbook);
    } catch (const PlaybookValidationError& error) {
        // The draft is left untouched so the person can correct the named field. m_loadedFrom does
        // not move either, so the edits still count as unsaved.
        m_error = error;
        render();
        return;
    }
    // Read back from the store instead of using the local copy, so the page is measured against
    // what the store now holds.
    m_loadedFrom = current->playbook();
    // Marks this playbook as already seen, so a later changed signal carrying the same one is not
    // treated as news.
    m_observed = m_loadedFrom;
    m_error.reset();
    m_savedAt = now();
    setDraft(PlaybookDraft::fromPlaybook(*m_loadedFrom));
}

// Replaces the whole draft, autonomy fields included, but keeps a business name already typed. The
// store and m_loadedFrom are not touched, so nothing is saved yet and Revert still leads back.
void PlaybookEditorView::fillWithSample() {
    PlaybookDraft sample = PlaybookDraft::fromPlaybook(ResponderPlaybook::sampleFlooringContractor());
    if (!m_draft.businessName.isEmpty())
        sample.businessName = m_draft.businessName;
    m_error.reset();
    setDraft(std::move(sample));
}

void PlaybookEditorView::addOpening() {
    const QList<PlaybookFields::Window>& candidates = PlaybookFields::defaultWindows();
    // Falls back to the first default window when each default weekday is already in use, so two
    // openings may share a day. The list of defaults must not be empty.
    const PlaybookFields::Window* chosen = &candidates.front();
    for (const PlaybookFields::Window& candidate : candidates) {
        const bool taken = std::any_of(
            m_draft.windows.cbegin(), m_draft.windows.cend(),
            [&](const PlaybookDraft::WindowRow& row) { return row.weekday == candidate.weekday; });
        if (!taken) {
            chosen = &candidate;
            break;
        }
    }
    // Turns minutes since midnight into the text form the draft keeps: 570 gives 570 / 60 = 9 and
    // 570 % 60 = 30, shown as "09:30".
    auto clock = [](qint64 minutes) {
        return u"%1:%2"_s.arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    // The fresh id ties the row to its widgets. The handlers in rebuildOpenings() find the row by
    // it, not by position.
    m_draft.windows.append({QUuid::createUuid().toString(QUuid::WithoutBraces), chosen->weekday,
                            clock(chosen->startMinutes), clock(chosen->endMinutes)});
    rebuildOpenings();
    edited();
}

void PlaybookEditorView::removeOpening(const QString& rowId) {
    m_draft.windows.removeIf([&](const PlaybookDraft::WindowRow& row) { return row.id == rowId; });
    rebuildOpenings();
    edited();
}

void PlaybookEditorView::horizonChanged(qint64 horizon) {
    // The draft is lowered here, not left to the stepper's new maximum: that clamp happens under
    // m_syncing and would not reach the draft. With a lead time of 7, a horizon of 5 pulls it down
    // to 4, and a horizon of 1 down to 0.
    if (m_draft.leadTimeDays >= horizon)
        m_draft.leadTimeDays = std::max<qint64>(0, horizon - 1);
    syncControls();
}

// Assigns into the existing member, since the autonomy section points at it. The rows are rebuilt
// from the new draft before syncControls(), whose render() then shows the page as a whole.
void PlaybookEditorView::setDraft(PlaybookDraft draft) {
    m_draft = std::move(draft);
    rebuildPrices();
    rebuildOpenings();
    syncControls();
    m_autonomy->syncFromDraft();
}

void PlaybookEditorView::edited() {
    // Just refreshes what depends on the draft. A validation message stays up while the person
    // types, until load(), a successful save() or the sample clears it.
    if (m_syncing)
        return;
    render();
}

// Pushes the draft into the fixed controls; price and opening rows are built elsewhere. Texts are
// set when they differ, because setting the same text again would still move the cursor and, in
// the multi-line editors, drop the undo history.
void PlaybookEditorView::syncControls() {
    m_syncing = true;
    const PlaybookDraft& d = m_draft;
    if (m_businessName->text() != d.businessName)
        m_businessName->setText(d.businessName);
    m_tone->setCurrentIndex(m_tone->findData(int(d.tone)));
    if (m_instructions->toPlainText() != d.instructions)
        m_instructions->setPlainText(d.instructions);
    {
        const QSignalBlocker block(m_flooring);
        m_flooring->setChecked(d.flooringEnabled);
    }
    if (m_surcharge->text() != d.removalSurcharge)
        m_surcharge->setText(d.removalSurcharge);
    if (m_zips->text() != d.zips)
        m_zips->setText(d.zips);
    for (auto [editor, text] : {std::pair{m_includes, &d.includes}, std::pair{m_exclusions, &d.exclusions},
                                std::pair{m_assumptions, &d.assumptions}}) {
        if (editor->toPlainText() != *text)
            editor->setPlainText(*text);
    }
    if (m_fee->text() != d.fee)
        m_fee->setText(d.fee);
    // The maximum has to move before the values are set. Going from a 5-day horizon to 30 with a
    // lead time of 10, the old maximum of 4 would otherwise cut the shown value to 4.
    stepper(u"leadTimeDays"_s)->setMaximum(int(leadTimeCeiling(d.horizonDays)));
    for (auto [name, value] :
         {std::pair{u"genericMaxChars"_s, d.genericMaxChars}, std::pair{u"validityDays"_s, d.validityDays},
          std::pair{u"slotMinutes"_s, d.slotMinutes}, std::pair{u"horizonDays"_s, d.horizonDays},
          std::pair{u"leadTimeDays"_s, d.leadTimeDays}, std::pair{u"maxSlots"_s, d.maxSlots},
          std::pair{u"offerExpiryMinutes"_s, d.offerExpiryMinutes}})
        stepper(name)->setValue(int(value));
    m_syncing = false;
    render();
}

// Throws the grid away and builds it anew with headings in row 0 and price i in row i + 1. The
// widgets can be deleted on the spot because this runs from setDraft() and not from a signal of
// theirs.
void PlaybookEditorView::rebuildPrices() {
    while (QLayoutItem* item = m_priceLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_priceFields.clear();
    int column = 0;
    for (const QString& title : {u"Material"_s, u"Low $/sq ft"_s, u"High $/sq ft"_s})
        m_priceLayout->addWidget(editorCaption(title, m_priceGrid), 0, column++, Qt::AlignLeft);
    for (int i = 0; i < m_draft.prices.size(); ++i) {
        const PlaybookDraft::PriceRow& row = m_draft.prices[i];
        auto* toggle = new QCheckBox(row.label(), m_priceGrid);
        // Set before the connection is made, so the initial state is not reported as an edit.
        toggle->setChecked(row.enabled);
        // Capturing the index holds up because setDraft() rebuilds these rows each time it
        // replaces the draft's prices.
        connect(toggle, &QCheckBox::toggled, this, [this, i](bool on) {
            m_draft.prices[i].enabled = on;
            edited();
        });
        m_priceLayout->addWidget(toggle, i + 1, 0);
        // Low before high: priceField() computes its index from this order.
        for (const bool high : {false, true}) {
            auto* field = new QLineEdit(high ? row.high : row.low, m_priceGrid);
            field->setPlaceholderText(u"—"_s);
            field->setFixedWidth(90);
            // The column headings are not linked to the fields, so each field gets a name of its
            // own for screen readers.
            field->setAccessibleName(row.label() + (high ? u" high"_s : u" low"_s));
            connect(field, &QLineEdit::textEdited, this, [this, i, high](const QString& text) {
                (high ? m_draft.prices[i].high : m_draft.prices[i].low) = text;
                edited();
            });
            m_priceLayout->addWidget(field, i + 1, high ? 2 : 1);
            m_priceFields.append(field);
        }
    }
}

void PlaybookEditorView::rebuildOpenings() {
    while (QLayoutItem* item = m_openingsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Removing an opening gets here from the click of a button inside the line being
            // removed, so deleting it at once would destroy the sender in mid-signal.
            // deleteLater() waits for the event loop, and hide() takes the line off screen until
            // then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const PlaybookDraft::WindowRow& row : m_draft.windows) {
        // Copied, because the handlers outlive this loop and the reference into the draft's list
        // does not.
        const QString id = row.id;
        auto* line = new QWidget(m_openings);
        line->setObjectName(u"Opening-"_s + id);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* day = new QComboBox(line);
        day->setAccessibleName(u"Day"_s);
        day->setFixedWidth(130);
        // Weekday 1 is listed last. The numbers go in as qint64 item data, and findData() below
        // looks for the same type; a weekday outside 1 to 7 would leave the box without a
        // selection.
        for (const qint64 weekday : {2, 3, 4, 5, 6, 7, 1})
            day->addItem(PlaybookFields::weekdayName(weekday), QVariant::fromValue(weekday));
        day->setCurrentIndex(day->findData(QVariant::fromValue(row.weekday)));
        auto* from = new QLineEdit(row.start, line);
        from->setAccessibleName(u"From"_s);
        from->setPlaceholderText(u"09:00"_s);
        from->setFixedWidth(70);
        auto* to = new QLabel(u"to"_s, line);
        paletteWithToken(to, QPalette::WindowText, OrvaneColor::textSecondary);
        auto* until = new QLineEdit(row.end, line);
        until->setAccessibleName(u"To"_s);
        until->setPlaceholderText(u"17:00"_s);
        until->setFixedWidth(70);
        auto* remove = new QToolButton(line);
        remove->setAutoRaise(true);
        remove->setIcon(OrvaneSymbols::icon(u"minus.circle"_s, OrvaneColor::textSecondary()));
        remove->setToolTip(u"Remove this opening"_s);
        remove->setAccessibleName(u"Remove this opening"_s);
        layout->addWidget(day);
        layout->addWidget(from);
        layout->addWidget(to);
        layout->addWidget(until);
        layout->addStretch(1);
        layout->addWidget(remove);
        m_openingsLayout->addWidget(line);

        // Searches the draft on each use instead of keeping a pointer, which appending or removing
        // rows would invalidate. Null means the row is gone, possible while a replaced line still
        // awaits deletion, and the handlers then do nothing.
        auto rowOf = [this, id]() -> PlaybookDraft::WindowRow* {
            for (PlaybookDraft::WindowRow& r : m_draft.windows)
                if (r.id == id)
                    return &r;
            return nullptr;
        };
        connect(day, &QComboBox::activated, this, [this, day, rowOf](int index) {
            if (PlaybookDraft::WindowRow* r = rowOf()) {
                r->weekday = day->itemData(index).toLongLong();
                edited();
            }
        });
        connect(from, &QLineEdit::textEdited, this, [this, rowOf](const QString& text) {
            if (PlaybookDraft::WindowRow* r = rowOf()) {
                r->start = text;
                edited();
            }
        });
        connect(until, &QLineEdit::textEdited, this, [this, rowOf](const QString& text) {
            if (PlaybookDraft::WindowRow* r = rowOf()) {
                r->end = text;
                edited();
            }
        });
        connect(remove, &QToolButton::clicked, this, [this, id] { removeOpening(id); });
    }
}

// Reads the state and never changes the draft, so it can be called after any change, as often as
// needed.
void PlaybookEditorView::render() {
    m_priceGrid->setEnabled(m_draft.flooringEnabled);
    m_counter->setText(instructionsCounter(m_draft.instructions));
    // Exactly 1500 characters still shows the normal colour; 1501 turns it red.
    m_counter->setStyleSheet(u"color: %1;"_s.arg((characterCount(m_draft.instructions) > instructionsLimit
                                                      ? OrvaneColor::bad()
                                                      : OrvaneColor::textSecondary())
                                                     .name()));
    const bool dirty = isDirty();
    if (m_error) {
        // An error takes precedence over the saved note, so a failed save is not hidden by the
        // time of an earlier one.
        m_status->setText(PlaybookDraft::fieldLabel(m_error->field()) + u": "_s + m_error->message());
        m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_status->setStyleSheet(u"color: %1;"_s.arg(OrvaneColor::bad().name()));
        m_status->setVisible(true);
    } else if (m_savedAt && !dirty) {
        // m_savedAt is kept through later edits: the note disappears while the draft differs and
        // returns once the edits are reverted.
        m_status->setText(u"Saved "_s + DateText::time(m_savedAt->toLocalTime().time()) +
                          u". The next reply uses it."_s);
        m_status->setTextInteractionFlags(Qt::NoTextInteraction);
        m_status->setStyleSheet(u"color: %1;"_s.arg(OrvaneColor::ok().name()));
        m_status->setVisible(true);
    } else {
        m_status->clear();
        m_status->setVisible(false);
    }
    // A playbook held in place of one that could not be read is saved as it stands, too.
    const AgentResponderStore* current = store();
    // Without a store there is nothing to save to, so the button stays off however much the draft
    // has changed.
    m_save->setEnabled(current && (dirty || current->playbook().heldForPerson));
    m_revert->setEnabled(dirty);
}

} // namespace orvane
