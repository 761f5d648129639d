#pragma once

#include <functional>
#include <optional>
#include <QDateTime>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

namespace orvane {

// Loading row, error state or the content, by a store's load state: data already on screen
// stays while it refreshes and when a refresh fails. The design system's load state and the
// stores' are two types of one name, so code that makes the one must never see the other
// (the linker would keep one set of their inline members for both): this view takes the few
// fields it needs and makes neither.
class StoreLoadView : public QWidget {
    Q_OBJECT
public:
    struct Status {
        bool isRefreshing = false;
        bool hasData = false;
        std::optional<QDateTime> lastLoadedAt;
        bool failed = false;
        QString errorTitle;
        QString errorMessage;
        std::optional<QString> requestId;
    };
    enum class Shown { loading, error, content };

    StoreLoadView(const QString& loadingLabel, std::function<void()> retry, QWidget* content,
                  QWidget* parent = nullptr);
    void setStatus(const Status& status);
    Shown shown() const { return shown_; }
    static Shown choose(const Status& status);

private:
    QString loadingLabel_;
    std::function<void()> retry_;
    QStackedWidget* stack_;
    QWidget* content_;
    QWidget* loading_;
    QWidget* error_ = nullptr;
    Shown shown_ = Shown::content;
};

// A spinner beside a label, as the load state view shows it.
QWidget* makeLoadingRow(const QString& label, QWidget* parent = nullptr);

} // namespace orvane
