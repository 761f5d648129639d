#pragma once

#include <functional>
#include <optional>
#include <QString>

class QWidget;

namespace orvane {

// The design system's load-state view for a page that also sees the stores. The two share the
// name of their load state, so this file hands the view plain fields and keeps the design
// system's type out of the page.
namespace StoreLoadView {

struct Fields {
    bool isRefreshing = false;
    bool hasData = false;
    bool hasError = false;
    QString errorMessage;
    std::optional<QString> errorRequestId;
};

enum class Shown { loading, error, content };

QWidget* make(const QString& loadingLabel, std::function<void()> retry, QWidget* content, QWidget* parent);
// `view` is one made by `make`.
void setLoad(QWidget* view, const Fields& fields);
Shown shown(const QWidget* view);

} // namespace StoreLoadView

} // namespace orvane
