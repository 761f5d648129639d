/*
 * Builds the form fields for a record's money amount, social profiles, lists of domains, e-mails
 * or phone numbers, location, and multiple choice. Each widget keeps the stored value in its own
 * member and treats the line edits as drafts: an edit's signal runs a commit step, which cleans
 * the text, in most fields through FieldRules, updates the member, refreshes what is shown and
 * then emits the change signal. Text the money field or the follower count cannot read leaves the
 * stored value alone and raises a flag the owner can query. Programmatic text changes also fire
 * signals, so several steps depend on their order or on a signal blocker.
 */
#include "design/fields/CrmFields.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/PullDownButton.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Narrows the half-open range [start, end) from both sides, for spaces and tabs only. "  12 " ends
// with start 2 and end 4, giving "12"; a text of blanks stops with start equal to end and gives an
// empty string.
QString trimmedHorizontal(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) {
        ++start;
    }
    while (end > start && blank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

// One removable value, marked in the bad tone when it has an issue.
class ValueChip : public QWidget {
public:
    // The chip never touches the list itself: its button only calls `remove`, and the owning field
    // rebuilds the chips. An absent `issue` means the value is valid; a present one colours the
    // text and border and replaces the value in the tooltip.
    ValueChip(const QString& value, std::optional<QString> issue, std::function<void()> remove)
        : issue_(std::move(issue)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 6, 0);
        layout->setSpacing(4);
        const bool bad = issue_.has_value();
        auto* text = new TokenLabel(value, OrvaneFont::subheadline(),
                                    [bad] { return bad ? OrvaneColor::bad() : OrvaneColor::textPrimary(); });
        layout->addWidget(text);
        auto* button = new QPushButton;
        button->setProperty("plain", true);
        button->setIcon(OrvaneSymbols::icon(u"xmark"_s, OrvaneColor::textSecondary(), 10));
        button->setIconSize(QSize(10, 10));
        button->setToolTip(u"Remove "_s + value);
        QObject::connect(button, &QPushButton::clicked, this, [remove] { remove(); });
        layout->addWidget(button);
        setFixedHeight(20);
        setToolTip(issue_.value_or(value));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1-pixel pen on whole pixels, so the border stays crisp
        // and inside the widget. At the fixed height of 20 the box is 19 high, and a radius of 9.5
        // rounds the ends fully.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(OrvaneColor::fillHover());
        painter.setPen(QPen(issue_ ? OrvaneColor::bad() : OrvaneColor::hairline(), 1));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }

private:
    std::optional<QString> issue_;
};

} // namespace

MacMoneyField::MacMoneyField(const QString& title, const QString& currency, std::optional<QString> amount,
                             QWidget* parent)
    : QWidget(parent)
    , currency_(currency)
    , amount_(std::move(amount))
    , edit_(new QLineEdit) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* row = new QHBoxLayout;
    // The field's title, as a form row shows it, then the field and the currency.
    title_ = new TokenLabel(title, OrvaneFont::body(), [] { return OrvaneColor::textPrimary(); });
    title_->setBuddy(edit_);
    row->addWidget(title_);
    edit_->setPlaceholderText(u"0.00"_s);
    edit_->setAccessibleName(title);
    row->addWidget(edit_, 1);
    row->addWidget(
        new TokenLabel(currency, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }));
    layout->addLayout(row);
    message_ = new TokenLabel(QString::fromUtf16(FieldRules::amountMessage), OrvaneFont::subheadline(),
                              [] { return OrvaneColor::bad(); });
    message_->hide();
    layout->addWidget(message_);
    // Each change, typed or set from code, is committed as typing, so amount_ follows the text at
    // once while neither the message nor a rewritten text disturbs the person.
    connect(edit_, &QLineEdit::textChanged, this, [this] { commit(true); });
    // Return, and leaving the field, show the amount as it is stored.
    connect(edit_, &QLineEdit::editingFinished, this, [this] { commit(false); });
    // Set after the connections, so a starting amount passes through commit(true) and unparsed_ is
    // right from the beginning.
    edit_->setText(amount_.value_or(QString()));
}

MacMoneyField::~MacMoneyField() {
    // The line edit goes after the field's own members, and leaving it as the window closes
    // finishes the editing: that must not reach a field that is half gone.
    edit_->disconnect(this);
}

// amount_ is written before the text because setText() runs commit(true): with a canonical amount
// that commit finds nothing changed and emits no amountChanged. It also clears the unparsed state
// an earlier text left behind.
void MacMoneyField::setAmount(std::optional<QString> amount) {
    amount_ = std::move(amount);
    edit_->setText(amount_.value_or(QString()));
}

// Empty text means no amount and is valid. Text that cannot be read, such as "12.5K", keeps the
// last stored amount and sets unparsed_; the message waits until typing is false, so a half-typed
// amount is not called wrong. Readable text is stored in both modes.
void MacMoneyField::commit(bool typing) {
    const QString trimmed = trimmedHorizontal(edit_->text());
    if (trimmed.isEmpty()) {
        setState(std::nullopt, false, false);
        return;
    }
    const auto value = FieldRules::normalizeAmount(trimmed, currency_);
    if (!value) {
        // Nothing is stored from a text that is not an unambiguous amount.
        setState(amount_, true, !typing);
        return;
    }
    setState(value, false, false);
    // Only a finished edit is rewritten in canonical form; doing so while typing would move the
    // cursor under the person's hands. The blocker keeps this setText() from starting another
    // commit through textChanged.
    if (!typing && edit_->text() != *value) {
        const QSignalBlocker blocker(edit_);
        edit_->setText(*value);
    }
}

// The comparisons come first, as amount_ is overwritten and `amount` moved from just below. All
// three members and the message are updated before either signal goes out, so a slot that reads
// the field back sees one consistent state.
void MacMoneyField::setState(std::optional<QString> amount, bool unparsed, bool invalid) {
    const bool amountChanged = amount != amount_;
    const bool unparsedChanged = unparsed != unparsed_;
    amount_ = std::move(amount);
    unparsed_ = unparsed;
    invalid_ = invalid;
    message_->setVisible(invalid);
    if (amountChanged) {
        // The local bool of the same name hides the signal, hence the explicit `this->`.
        Q_EMIT this->amountChanged(amount_);
    }
    if (unparsedChanged) {
        Q_EMIT this->unparsedChanged(unparsed_);
    }
}

MacSocialFields::MacSocialFields(Value value, QWidget* parent)
    : QWidget(parent)
    , value_(std::move(value)) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    using N = FieldRules::SocialNetwork;
    // networkEdit() finds an edit by int(network), so this list has to follow the order of the
    // enum's values.
    for (N network : {N::angellist, N::facebook, N::instagram, N::linkedin, N::x}) {
        auto* edit = new QLineEdit(text(network));
        edit->setPlaceholderText(FieldRules::socialHosts(network).value(0) + u"/…"_s);
        // textEdited fires for the person's typing but not for setText(), so the Return handler
        // below can rewrite the text without coming through here. What is typed is stored raw
        // until then.
        connect(edit, &QLineEdit::textEdited, this, [this, network](const QString& typed) {
            text(network) = typed;
            Q_EMIT valueChanged();
        });
        connect(edit, &QLineEdit::returnPressed, this, [this, network, edit] {
            if (auto handle = FieldRules::normalizeSocial(edit->text(), network)) {
                text(network) = *handle;
                edit->setText(*handle);
                Q_EMIT valueChanged();
            }
        });
        form->addRow(FieldRules::socialNetworkName(network), edit);
        edits_.append(edit);
    }
    followers_ = new QLineEdit(value_.xFollowerCount ? QString::number(*value_.xFollowerCount) : QString());
    followersMessage_ = new TokenLabel(QString::fromUtf16(FieldRules::followerMessage),
                                       OrvaneFont::subheadline(), [] { return OrvaneColor::bad(); });
    followersMessage_->hide();
    auto* followerBox = new QVBoxLayout;
    followerBox->setSpacing(4);
    followerBox->addWidget(followers_);
    followerBox->addWidget(followersMessage_);
    form->addRow(u"X follower count"_s, followerBox);
    // Connected after the starting count is in the edit, so building the widget emits no
    // valueChanged.
    connect(followers_, &QLineEdit::textChanged, this, &MacSocialFields::followersEdited);
}

// Returns a reference into value_, so assigning to the result changes the stored value directly.
// The last return only satisfies paths outside the listed networks.
QString& MacSocialFields::text(FieldRules::SocialNetwork network) {
    switch (network) {
    case FieldRules::SocialNetwork::angellist:
        return value_.angellist;
    case FieldRules::SocialNetwork::facebook:
        return value_.facebook;
    case FieldRules::SocialNetwork::instagram:
        return value_.instagram;
    case FieldRules::SocialNetwork::linkedin:
        return value_.linkedin;
    case FieldRules::SocialNetwork::x:
        return value_.x;
    }
    return value_.x;
}

// Runs on each change of the text. A refused text shows the message and emits nothing, so
// listeners keep the last good count; hasUnparsedText() is how the owner learns of it. Any other
// result that is not a count clears the stored one.
void MacSocialFields::followersEdited(const QString& typed) {
    const auto parsed = FieldRules::parseFollowerCount(typed);
    followersRefused_ = parsed.kind == FieldRules::FollowerCount::Kind::refused;
    followersMessage_->setVisible(followersRefused_);
    if (followersRefused_) {
        return; // "12.5K" is not 125: the count stays as it was
    }
    value_.xFollowerCount = parsed.kind == FieldRules::FollowerCount::Kind::count
                                ? std::optional<qint64>(parsed.value)
                                : std::nullopt;
    Q_EMIT valueChanged();
}

MacMultiValueField::MacMultiValueField(const QString& label, FieldRules::MultiValueKind kind,
                                       QStringList values, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , values_(std::move(values))
    , chips_(new QWidget)
    , edit_(new QLineEdit) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    new QGridLayout(chips_);
    chips_->layout()->setContentsMargins(0, 0, 0, 0);
    static_cast<QGridLayout*>(chips_->layout())->setSpacing(4);
    layout->addWidget(chips_);
    edit_->setPlaceholderText(label);
    layout->addWidget(edit_);
    footnote_ = new TokenLabel(QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::bad(); });
    layout->addWidget(footnote_);
    connect(edit_, &QLineEdit::returnPressed, this, &MacMultiValueField::commitPending);
    // A comma or semicolon ends a value without Return, whether typed or pasted: "a.com, b.com"
    // becomes two chips at once. A line edit's text separated by spaces alone waits for Return or
    // for commitPending().
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.contains(u',') || text.contains(u';')) {
            commitPending();
        }
    });
    // Needs chips_ with its grid, and footnote_, to exist already. The starting values are shown
    // as given: they are neither normalised nor checked for duplicates here.
    rebuildChips();
}

// Appends the normalised parts in the order typed and skips those already listed. `text` is
// emptied even when nothing was added, so a duplicate simply disappears from the input.
void MacMultiValueField::commit(QString& text, QStringList& values, FieldRules::MultiValueKind kind) {
    for (const QString& part : FieldRules::split(text, kind)) {
        if (!values.contains(part)) {
            values.append(part);
        }
    }
    text.clear();
}

// Works on a copy of the text, then empties the edit with its signals blocked so that textChanged
// does not call back in. Chips are rebuilt and valuesChanged sent only if the list really grew,
// which makes a call with nothing pending harmless.
void MacMultiValueField::commitPending() {
    QString text = edit_->text();
    const QStringList before = values_;
    commit(text, values_, kind_);
    {
        const QSignalBlocker blocker(edit_);
        edit_->clear();
    }
    if (values_ != before) {
        rebuildChips();
        Q_EMIT valuesChanged(values_);
    }
}

// Equal values go together, since a starting list may hold the same one twice.
void MacMultiValueField::remove(const QString& value) {
    values_.removeAll(value);
    rebuildChips();
    Q_EMIT valuesChanged(values_);
}

// Asks isHidden() rather than isVisible(): the latter is false for as long as the window itself is
// not shown, which would lose a footnote that is set.
QString MacMultiValueField::footnote() const {
    return footnote_->isHidden() ? QString() : footnote_->text();
}

// Replaces all chips with ones made from values_, then shows the first issue found as the
// footnote. takeAt() hands over the layout item but does not delete its widget, so both are
// deleted.
void MacMultiValueField::rebuildChips() {
    auto* grid = static_cast<QGridLayout*>(chips_->layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One column per 124 pixels, and at least one so that the division below is never by zero. A
    // width of 500 gives 4 columns; without a width, 480 gives 3, and chip 5 then lands in row 1,
    // column 2.
    const int columns = std::max(1, (width() > 0 ? width() : 480) / 124);
    for (int i = 0; i < values_.size(); ++i) {
        const QString value = values_[i];
        auto* chip = new ValueChip(value, FieldRules::issue(value, kind_), [this, value] { remove(value); });
        grid->addWidget(chip, i / columns, i % columns, Qt::AlignLeft);
    }
    chips_->setVisible(!values_.isEmpty());
    const auto issue = FieldRules::firstIssue(values_, kind_);
    footnote_->setText(issue.value_or(QString()));
    footnote_->setVisible(issue.has_value());
}

// Uses the city, region and country only and skips the missing ones: Oslo with no region in Norway
// reads "Oslo, Norway". A location with just a street or postal code gives an empty summary.
QString MacLocationField::Location::summary() const {
    QStringList parts;
    for (const auto& part : {city, region, country}) {
        if (part && !part->isEmpty()) {
            parts.append(*part);
        }
    }
    return parts.join(u", "_s);
}

MacLocationField::MacLocationField(std::optional<Location> location, QWidget* parent)
    : QWidget(parent)
    , location_(std::move(location)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chip_ = new PropertyChipView(u"mappin"_s, u"Primary location"_s, std::nullopt);
    chip_->setCursor(Qt::PointingHandCursor);
    chip_->installEventFilter(this);
    layout->addWidget(chip_);
    layout->addStretch(1);

    // As a popup the editor closes when the person clicks outside it, so closing it has to count
    // as accepting the texts.
    editor_ = new QWidget(this, Qt::Popup);
    editor_->setFixedWidth(320);
    auto* editorLayout = new QVBoxLayout(editor_);
    editorLayout->setContentsMargins(12, 12, 12, 12);
    editorLayout->setSpacing(8);
    editorLayout->addWidget(new TokenLabel(u"Primary location"_s, OrvaneFont::body(QFont::Medium),
                                           [] { return OrvaneColor::textPrimary(); }));
    // The order of these six is a contract: open() fills parts_ by index and apply() reads them
    // back by index into Location. A new or moved line has to change in all three places.
    for (const QString& placeholder : {u"Address line 1"_s, u"Address line 2"_s, u"City"_s,
                                       u"State or region"_s, u"Postal code"_s, u"Country"_s}) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(placeholder);
        connect(edit, &QLineEdit::textChanged, this, &MacLocationField::refreshClear);
        editorLayout->addWidget(edit);
        parts_.append(edit);
    }
    auto* buttons = new QHBoxLayout;
    clear_ = new QPushButton(u"Clear"_s);
    auto* done = new QPushButton(u"Done"_s);
    done->setProperty("prominent", true);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(done);
    editorLayout->addLayout(buttons);
    // Done only hides the editor; the Hide event caught in eventFilter() does the saving.
    connect(done, &QPushButton::clicked, editor_, &QWidget::hide);
    connect(clear_, &QPushButton::clicked, this, &MacLocationField::clear);
    // However the editor closes, what it holds is kept.
    editor_->installEventFilter(this);
    refreshChip();
}

// Makes the chip act as a button and turns the closing of the editor into apply(). The chip's
// release is consumed here, while the Hide event is passed on.
bool MacLocationField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chip_ && event->type() == QEvent::MouseButtonRelease) {
        open();
        return true;
    }
    if (watched == editor_ && event->type() == QEvent::Hide) {
        apply();
    }
    return QWidget::eventFilter(watched, event);
}

// Refills the edits from location_ each time, so the editor starts from the stored location and
// not from what it last held.
void MacLocationField::open() {
    const Location location = location_.value_or(Location{});
    const QList<std::optional<QString>> values = {location.line1,  location.line2,      location.city,
                                                  location.region, location.postalCode, location.country};
    for (int i = 0; i < parts_.size(); ++i) {
        parts_[i]->setText(values[i].value_or(QString()));
    }
    // setText() with an unchanged text emits no signal, yet location_ may have changed since the
    // button was last updated, so it is refreshed once more here.
    refreshClear();
    editor_->move(chip_->mapToGlobal(QPoint(0, chip_->height())));
    editor_->show();
}

// Blank lines become absent values, and six blank lines become no location at all rather than an
// empty one. The comparison keeps quiet when the editor closes without a change.
void MacLocationField::apply() {
    QList<std::optional<QString>> values;
    bool any = false;
    for (QLineEdit* edit : parts_) {
        const QString text = trimmedHorizontal(edit->text());
        any |= !text.isEmpty();
        values.append(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    }
    std::optional<Location> location;
    if (any) {
        location = Location{values[0], values[1], values[2], values[3], values[4], values[5]};
    }
    if (location != location_) {
        location_ = location;
        refreshChip();
        Q_EMIT locationChanged(location_);
    }
}

// The edits are emptied and location_ reset before the editor hides. The apply() that hiding sets
// off then reads six blanks, finds no location equal to no location, and sends no second signal.
void MacLocationField::clear() {
    for (QLineEdit* edit : parts_) {
        edit->clear();
    }
    location_.reset();
    refreshChip();
    Q_EMIT locationChanged(location_);
    editor_->hide();
}

// An empty summary is passed as no value, so a location with only a street line leaves the chip
// looking unset although location_ holds it.
void MacLocationField::refreshChip() {
    const QString summary = location_ ? location_->summary() : QString();
    chip_->setValue(summary.isEmpty() ? std::nullopt : std::optional<QString>(summary));
}

// Clear is of use with either a stored location or any text in the edits, even text not yet
// applied.
void MacLocationField::refreshClear() {
    bool anyText = false;
    for (QLineEdit* edit : parts_) {
        anyText |= !edit->text().isEmpty();
    }
    clear_->setEnabled(location_.has_value() || anyText);
}

MultiSelectMenu::MultiSelectMenu(const QString& title, QList<Option> options, QStringList selected,
                                 QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
    , selected_(std::move(selected))
    , button_(new PullDownButton) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new TokenLabel(title, OrvaneFont::body(), [] { return OrvaneColor::textPrimary(); });
    label->setBuddy(button_);
    layout->addWidget(label);
    layout->addStretch(1);
    // The button keeps its natural size; a long summary is cut only when the row is narrower.
    button_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    button_->setAccessibleDescription(title);
    button_->setMenu(new QMenu(button_));
    layout->addWidget(button_);
    rebuildMenu();
}

// Labels follow the order of `selected`, not that of the options. An id with no matching option is
// left out, and "None" is returned when no label remains.
QString MultiSelectMenu::summary(const QList<Option>& options, const QStringList& selected) {
    QStringList labels;
    for (const QString& id : selected) {
        for (const Option& option : options) {
            if (option.id == id) {
                labels.append(option.label);
                break;
            }
        }
    }
    return labels.isEmpty() ? u"None"_s : labels.join(u", "_s);
}

QString MultiSelectMenu::summary() const {
    return summary(options_, selected_);
}

// A newly chosen id goes to the end, so the summary lists choices in the order they were made.
// Rebuilding the menu here would delete the action that is being triggered, hence the icons are
// changed on the existing actions, matched by the id in their data.
void MultiSelectMenu::toggle(const QString& id) {
    if (selected_.contains(id)) {
        selected_.removeAll(id);
    } else {
        selected_.append(id);
    }
    // The menu is open while its action runs: mark the items in place.
    button_->setText(summary());
    button_->updateGeometry();
    for (QAction* action : button_->menu()->actions()) {
        const bool chosen = selected_.contains(action->data().toString());
        action->setIcon(chosen ? OrvaneSymbols::icon(u"checkmark"_s, OrvaneColor::textPrimary(), 12)
                               : QIcon());
    }
    Q_EMIT selectedChanged(selected_);
}

// Fills the menu from scratch, storing each option's id as the action's data, which toggle()
// relies on. With no options a disabled line stands in, so the menu still opens and explains
// itself.
void MultiSelectMenu::rebuildMenu() {
    button_->setText(summary());
    button_->updateGeometry();
    QMenu* menu = button_->menu();
    menu->clear();
    if (options_.isEmpty()) {
        menu->addAction(u"Nothing to choose from yet."_s)->setEnabled(false);
        return;
    }
    for (const Option& option : options_) {
        QAction* action = menu->addAction(option.label);
        action->setData(option.id);
        if (selected_.contains(option.id)) {
            action->setIcon(OrvaneSymbols::icon(u"checkmark"_s, OrvaneColor::textPrimary(), 12));
        }
        const QString id = option.id;
        connect(action, &QAction::triggered, this, [this, id] { toggle(id); });
    }
}

} // namespace orvane
