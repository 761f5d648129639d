#pragma once

#include <functional>
#include <optional>
#include <QUuid>
#include <QWidget>

#include "design/tokens/OrvaneEnums.h"

namespace orvane {

// A button's label and what it does.
struct ViewAction {
    QString label;
    std::function<void()> run;
};

// What a page shows in place of rows when there is nothing to list.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    EmptyStateView(const QString& symbol, const QString& title, const QString& message,
                   std::optional<ViewAction> action = std::nullopt, QWidget* parent = nullptr);
};

// The error state of a page: the message, the request id when known, and "Try again".
class ErrorStateView : public QWidget {
    Q_OBJECT
public:
    ErrorStateView(const QString& message, std::optional<QString> requestId, std::function<void()> retry,
                   QWidget* parent = nullptr);
};

class SectionHeaderView : public QWidget {
    Q_OBJECT
public:
    SectionHeaderView(const QString& title, std::optional<int> count = std::nullopt,
                      std::optional<QString> description = std::nullopt,
                      std::optional<ViewAction> action = std::nullopt, QWidget* parent = nullptr);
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
