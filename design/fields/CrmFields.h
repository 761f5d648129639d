#pragma once

#include <optional>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "design/fields/FieldRules.h"

namespace orvane {

class TokenLabel;

// An amount in a currency. The stored amount is a canonical decimal text; the field shows
// what the person typed. A text that is not an unambiguous amount is never stored: the
// field then holds an unparsed text, and the sheet must not save until it is mended.
class MacMoneyField : public QWidget {
    Q_OBJECT
public:
    MacMoneyField(const QString& title, const QString& currency, std::optional<QString> amount,
                  QWidget* parent = nullptr);
    ~MacMoneyField() override;

    std::optional<QString> amount() const { return amount_; }
    void setAmount(std::optional<QString> amount);
    // The field holds text that is not stored: the sheet cannot save.
    bool hasUnparsedText() const { return unparsed_; }
    bool isInvalid() const { return invalid_; }
    // Return: the text becomes the canonical amount, or the message shows.
    void commit(bool typing);
    QLineEdit* edit() const { return edit_; }
    // The field's title, shown before it.
    TokenLabel* titleLabel() const { return title_; }

Q_SIGNALS:
    void amountChanged(const std::optional<QString>& amount);
    void unparsedChanged(bool unparsed);

private:
    void setState(std::optional<QString> amount, bool unparsed, bool invalid);

    QString currency_;
    std::optional<QString> amount_;
    bool unparsed_ = false;
    bool invalid_ = false;
    TokenLabel* title_;
    QLineEdit* edit_;
    TokenLabel* message_;
};

// One field per social network, turning a pasted profile link into the bare handle on
// Return, and the X follower count.
class MacSocialFields : public QWidget {
    Q_OBJECT
public:
    struct Value {
        QString angellist, facebook, instagram, linkedin, x;
        std::optional<qint64> xFollowerCount;
        friend bool operator==(const Value&, const Value&) = default;
    };

    explicit MacSocialFields(Value value, QWidget* parent = nullptr);
    Value value() const { return value_; }
    QLineEdit* networkEdit(FieldRules::SocialNetwork network) const { return edits_.value(int(network)); }
    QLineEdit* followersEdit() const { return followers_; }
    // The follower text is not a whole number: the sheet cannot save.
    bool hasUnparsedText() const { return followersRefused_; }

Q_SIGNALS:
    void valueChanged();

private:
    QString& text(FieldRules::SocialNetwork network);
    void followersEdited(const QString& text);

    Value value_;
    QList<QLineEdit*> edits_;
    QLineEdit* followers_;
    TokenLabel* followersMessage_;
    bool followersRefused_ = false;
};

// Values of one kind (domains, e-mail addresses, phone numbers) as removable chips, with an
// add field that splits typed or pasted text. Invalid values are kept but marked.
class MacMultiValueField : public QWidget {
    Q_OBJECT
public:
    MacMultiValueField(const QString& label, FieldRules::MultiValueKind kind, QStringList values,
                       QWidget* parent = nullptr);
    QStringList values() const { return values_; }
    QLineEdit* edit() const { return edit_; }
    // Moves the pending text's values into the list; the sheet calls it before saving.
    void commitPending();
    static void commit(QString& text, QStringList& values, FieldRules::MultiValueKind kind);
    void remove(const QString& value);
    QString footnote() const;

Q_SIGNALS:
    void valuesChanged(const QStringList& values);

private:
    void rebuildChips();

    FieldRules::MultiValueKind kind_;
    QStringList values_;
    QWidget* chips_;
    QLineEdit* edit_;
    TokenLabel* footnote_;
};

// A record's primary location, edited in a small popover of six lines.
class MacLocationField : public QWidget {
    Q_OBJECT
public:
    struct Location {
        std::optional<QString> line1, line2, city, region, postalCode, country;
        QString summary() const;
        friend bool operator==(const Location&, const Location&) = default;
    };

    explicit MacLocationField(std::optional<Location> location, QWidget* parent = nullptr);
    std::optional<Location> location() const { return location_; }
    void open();
    // Writes the editor's texts into the location; all empty gives none.
    void apply();
    void clear();
    QWidget* editor() const { return editor_; }
    QList<QLineEdit*> partEdits() const { return parts_; }
    QPushButton* clearButton() const { return clear_; }

Q_SIGNALS:
    void locationChanged(const std::optional<Location>& location);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshChip();
    void refreshClear();

    std::optional<Location> location_;
    class PropertyChipView* chip_;
    QWidget* editor_;
    QList<QLineEdit*> parts_;
    QPushButton* clear_;
};

// Picks any number of options from a menu; shows the chosen ones' labels.
class MultiSelectMenu : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString id;
        QString label;
    };
    MultiSelectMenu(const QString& title, QList<Option> options, QStringList selected,
                    QWidget* parent = nullptr);
    QStringList selected() const { return selected_; }
    void toggle(const QString& id);
    QString summary() const;
    static QString summary(const QList<Option>& options, const QStringList& selected);
    QPushButton* button() const { return button_; }

Q_SIGNALS:
    void selectedChanged(const QStringList& selected);

private:
    void rebuildMenu();

    QList<Option> options_;
    QStringList selected_;
    QPushButton* button_;
};

} // namespace orvane
