#pragma once

#include <functional>
#include <optional>
#include <QPushButton>
#include <QWidget>

namespace orvane {

class TokenLabel;

// The frame of a record form sheet: title, the scrolling form, and a footer with a leading
// control, the error line, Cancel and the save button. It keeps no state: the sheet sets
// what it shows and decides what cancel and save do.
class FormSheetChrome : public QWidget {
    Q_OBJECT
public:
    FormSheetChrome(const QString& title, const QString& saveLabel, std::function<void()> cancel,
                    std::function<void()> save, QWidget* content, QWidget* leading = nullptr,
                    QWidget* parent = nullptr);

    QSize sizeHint() const override;

    void setSaving(bool saving);
    void setCanSave(bool canSave);
    void setError(std::optional<QString> error);

    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return saveButton_; }
    TokenLabel* errorLabel() const { return error_; }

private:
    void refresh();
    void runSave();

    QString saveLabel_;
    std::function<void()> cancelAction_;
    std::function<void()> saveAction_;
    bool saving_ = false;
    bool canSave_ = false;
    QPushButton* cancel_;
    QPushButton* saveButton_;
    TokenLabel* error_;
};

// Archives an existing record after a confirmation, or restores an archived one at once.
class ArchiveRestoreControls : public QWidget {
    Q_OBJECT
public:
    ArchiveRestoreControls(const QString& noun, bool isArchived, bool busy, std::function<void()> archive,
                           std::function<void()> restore, QWidget* parent = nullptr);
    void setArchived(bool isArchived);
    void setBusy(bool busy);
    QPushButton* button() const { return button_; }
    // The confirmation's title.
    QString confirmationTitle() const;
    // Hook for tests and the platform dialog: returns whether the person chose "Archive".
    std::function<bool(const QString& title, const QString& message)> confirm;

private:
    void refresh();
    void clicked();

    QString noun_;
    bool isArchived_;
    bool busy_;
    std::function<void()> archive_;
    std::function<void()> restore_;
    QPushButton* button_;
};

} // namespace orvane
