#pragma once

#include <functional>
#include <QComboBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QVariant>
#include <QWidget>

namespace orvane {

// One outlined pill of a view picker.
class PagePill : public QPushButton {
    Q_OBJECT
public:
    PagePill(const QString& label, bool selected, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isHovered() const { return hovered_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool selected_;
    bool hovered_ = false;
};

// Switches a page between named views: a row of pills when they fit the offered width,
// otherwise a compact pop-up menu.
class PageViewPicker : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString label;
    };

    PageViewPicker(QList<Option> options, QVariant selection, QWidget* parent = nullptr);

    QVariant selection() const { return selection_; }
    void setSelection(const QVariant& value);
    bool showsPills() const;
    int pillRowWidth() const;
    PagePill* pill(int index) const { return pills_.value(index); }
    QComboBox* menu() const { return menu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void selectionChanged(const QVariant& value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(const QVariant& value);
    void refresh();

    QList<Option> options_;
    QVariant selection_;
    QWidget* pillRow_;
    QList<PagePill*> pills_;
    QComboBox* menu_;
    QStackedLayout* stack_;
};

// A keyboard key's name in a small outlined box, for shortcut hints.
class KeyCap : public QWidget {
    Q_OBJECT
public:
    explicit KeyCap(const QString& key, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
};

} // namespace orvane
