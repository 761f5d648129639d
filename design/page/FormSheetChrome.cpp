/*
 * Builds the frame of a record form sheet, and the button that archives or restores a record. Both
 * widgets only show flags and run the callbacks they are given: each setter of a flag stores it
 * and calls refresh(), which works out the button's text and enabled state again. In the form
 * sheet the save button and its keys go through runSave(), while Cancel and Escape call the cancel
 * action directly. The callbacks return nothing, so the owner has to move the flags as a save or
 * an archive starts and ends.
 */
#include "design/page/FormSheetChrome.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "design/page/PageChrome.h"
#include "design/page/SheetOverlay.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

// The content must not be null, while the leading control may be. Both become children of the
// sheet through its layouts and are destroyed with it. Saving starts disabled, as canSave_ is
// false until the owner calls setCanSave(true).
FormSheetChrome::FormSheetChrome(const QString& title, const QString& saveLabel, std::function<void()> cancel,
                                 std::function<void()> save, QWidget* content, QWidget* leading,
                                 QWidget* parent)
    : QWidget(parent)
    , saveLabel_(saveLabel)
    , cancelAction_(std::move(cancel))
    , saveAction_(std::move(save)) {
    // The sheet's height is what it would like: in a lower window the form scrolls inside.
    setFixedWidth(OrvaneLayout::sheetWidth);
    fillWithToken(this, [] { return OrvaneColor::groupedBackground(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleLabel =
        new TokenLabel(title, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); });
    titleLabel->setContentsMargins(24, 12, 24, 12);
    layout->addWidget(titleLabel);
    layout->addWidget(new PageRule);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The form's fields take the keyboard; the box around them is never a stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    layout->addWidget(new PageRule);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 12, 24, 12);
    footer->setSpacing(8);
    if (leading) {
        footer->addWidget(leading);
    }
    error_ = new TokenLabel(QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::bad(); });
    error_->setWordWrap(true);
    // At most two lines.
    error_->setMaximumHeight(QFontMetrics(OrvaneFont::subheadline()).lineSpacing() * 2);
    error_->hide();
    footer->addWidget(error_, 1);
    // Pushes the buttons to the right while the error is hidden. Once the error shows, its stretch
    // of 1 takes the spare width and this spacer gets none.
    footer->addStretch(0);
    cancel_ = new QPushButton(u"Cancel"_s);
    saveButton_ = new QPushButton;
    saveButton_->setProperty("prominent", true);
    saveButton_->setDefault(false);
    footer->addWidget(cancel_);
    footer->addWidget(saveButton_);
    layout->addLayout(footer);

    connect(cancel_, &QPushButton::clicked, this, [this] { cancelAction_(); });
    connect(saveButton_, &QPushButton::clicked, this, &FormSheetChrome::runSave);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The key works only while the focus is in the sheet or a widget inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { cancelAction_(); });
    // Return is the main key and Enter the keypad's. They call runSave() and not the action
    // itself, because a shortcut on the sheet still fires when the save button is disabled.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* save = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        save->setContext(Qt::WidgetWithChildrenShortcut);
        connect(save, &QShortcut::activated, this, &FormSheetChrome::runSave);
    }
    refresh();
}

QSize FormSheetChrome::sizeHint() const {
    return QSize(OrvaneLayout::sheetWidth, OrvaneLayout::sheetHeight);
}

void FormSheetChrome::setSaving(bool saving) {
    saving_ = saving;
    refresh();
}

void FormSheetChrome::setCanSave(bool canSave) {
    canSave_ = canSave;
    refresh();
}

// No value hides the line; an empty text would leave it visible but blank. The tooltip carries the
// whole message, as the label is cut at two lines.
void FormSheetChrome::setError(std::optional<QString> error) {
    error_->setText(error.value_or(QString()));
    error_->setToolTip(error.value_or(QString()));
    error_->setVisible(error.has_value());
}

void FormSheetChrome::runSave() {
    // A save that is running cannot be started again, by the button or its key.
    if (saving_ || !canSave_) {
        return;
    }
    // saving_ is not set here: a second press is refused only once the owner has called
    // setSaving(true).
    saveAction_();
}

void FormSheetChrome::refresh() {
    saveButton_->setText(saving_ ? u"Saving…"_s : saveLabel_);
    saveButton_->setEnabled(!saving_ && canSave_);
}

ArchiveRestoreControls::ArchiveRestoreControls(const QString& noun, bool isArchived, bool busy,
                                               std::function<void()> archive, std::function<void()> restore,
                                               QWidget* parent)
    : QWidget(parent)
    , noun_(noun)
    , isArchived_(isArchived)
    , busy_(busy)
    , archive_(std::move(archive))
    , restore_(std::move(restore))
    , button_(new QPushButton) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    confirm = [this](const QString& title, const QString& message) {
        return askInWindow(this, title, message, u"Archive"_s, u"Cancel"_s, true);
    };
    connect(button_, &QPushButton::clicked, this, &ArchiveRestoreControls::clicked);
    refresh();
}

QString ArchiveRestoreControls::confirmationTitle() const {
    return u"Archive this "_s + noun_ + u"?"_s;
}

void ArchiveRestoreControls::setArchived(bool isArchived) {
    isArchived_ = isArchived;
    refresh();
}

void ArchiveRestoreControls::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

void ArchiveRestoreControls::clicked() {
    if (busy_) {
        return;
    }
    if (isArchived_) {
        restore_();
        return;
    }
    const QString message =
        u"It leaves lists and pickers but nothing is deleted; you can restore it from the "
        u"Archived view at any time."_s;
    // The answer is awaited here, so archive_ runs only after a yes. With confirm set to an empty
    // function nothing is archived.
    if (confirm && confirm(confirmationTitle(), message)) {
        archive_();
    }
}

// Only restoring has a busy text; a busy archive keeps "Archive…" and is just disabled.
void ArchiveRestoreControls::refresh() {
    if (isArchived_) {
        button_->setText(busy_ ? u"Restoring…"_s : u"Restore"_s);
    } else {
        button_->setText(u"Archive…"_s);
    }
    button_->setEnabled(!busy_);
}

} // namespace orvane
