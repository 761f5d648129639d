#pragma once

#include <functional>
#include <optional>
#include <QUuid>
#include <QWidget>

#include "design/tokens/OrvaneEnums.h"
#include "design/views/WrappedText.h"

namespace orvane {

// A button's label and what it does.
struct ViewAction {
    QString label;
    std::function<void()> run;
    bool opensBrowser = false; // the button carries the external-link mark
};

// What a page shows in place of rows when there is nothing to list: drawn, with a button only
// for its action.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    EmptyStateView(const QString& symbol, const QString& title, const QString& message,
                   std::optional<ViewAction> action = std::nullopt, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const QString& message() const { return message_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString symbol_;
    QString title_;
    QString message_;
    int symbolSize_;
    QFont titleFont_;
    mutable WrappedText messageText_;
    QWidget* button_ = nullptr;
};

// The error state of a page: the message, the request id when known, and "Try again".
class ErrorStateView : public QWidget {
    Q_OBJECT
public:
    ErrorStateView(const QString& message, std::optional<QString> requestId, std::function<void()> retry,
                   QWidget* parent = nullptr);
};

// A section's title with its count, the description beneath, and the action's button at the
// right: drawn, with a button only for the action.
class SectionHeaderView : public QWidget {
    Q_OBJECT
public:
    SectionHeaderView(const QString& title, std::optional<int> count = std::nullopt,
                      std::optional<QString> description = std::nullopt,
                      std::optional<ViewAction> action = std::nullopt, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    // The count as shown beside the title; empty without one.
    QString countText() const;
    const std::optional<QString>& description() const { return description_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowHeight() const;
    int rowWidth() const;

    QString title_;
    std::optional<int> count_;
    std::optional<QString> description_;
    QFont titleFont_;
    QFont countFont_;
    mutable std::optional<WrappedText> descriptionText_;
    // The title's and count's width, measured once: their text and fonts are fixed, and a layout
    // asks for the size several times in a pass.
    mutable std::optional<int> textWidth_;
    QWidget* button_ = nullptr;
};

struct ToastModel {
    QUuid id = QUuid::createUuid();
    OrvaneTone tone = OrvaneTone::info;
    QString title;
    std::optional<QString> body;
    std::optional<ViewAction> action;
};

// One toast: the tone's symbol and colour, the title, the body and the action's button.
class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(ToastModel model, QWidget* parent = nullptr);
    const ToastModel& model() const { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ToastModel model_;
};

} // namespace orvane
