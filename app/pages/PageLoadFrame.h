#pragma once

#include <functional>
#include <optional>
#include <QString>
#include <QWidget>

class QStackedWidget;

namespace orvane {

// The loading row, error state or content of a page, by the rules of the design system's
// load state view: data already on screen stays while it refreshes and when a refresh fails.
// The design system's load state and the stores' own share a name (and, as inline code, one
// set of symbols), so this frame is fed plain values and never makes the design system's.
class PageLoadFrame : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, content };
    struct Error {
        QString title;
        QString message;
        std::optional<QString> requestId;
        friend bool operator==(const Error&, const Error&) = default;
    };
    struct Status {
        bool isRefreshing = false;
        bool hasData = false;
        std::optional<Error> error;
        friend bool operator==(const Status&, const Status&) = default;
    };

    PageLoadFrame(const QString& loadingLabel, std::function<void()> retry, QWidget* content,
                  QWidget* parent = nullptr);
    // An equal status changes nothing on screen.
    void setStatus(const Status& status);
    Shown shown() const { return m_shown; }

private:
    static Shown choose(const Status& status);

    std::function<void()> m_retry;
    QStackedWidget* m_stack;
    QWidget* m_content;
    QWidget* m_error = nullptr;
    std::optional<Status> m_status;
    Shown m_shown = Shown::content;
};

} // namespace orvane
