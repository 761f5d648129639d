#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvane {

// The hand-off point for requests that reach the application from outside the main window
// (the desktop entry's actions and the command line). The sender parks one request and makes
// sure a main window comes up; the main window carries it out when it can and clears it.
class PendingIntent : public QObject {
    Q_OBJECT
public:
    enum class RecordTarget { calendar, mail };

    struct Request {
        enum class Kind { composer, assistant, record, work };
        Kind kind = Kind::work;
        QString text; // the composer's title, or the assistant's question
        RecordTarget target = RecordTarget::calendar;

        static Request composer(QString title) { return {Kind::composer, std::move(title), {}}; }
        static Request assistant(QString question) { return {Kind::assistant, std::move(question), {}}; }
        static Request record(RecordTarget target) { return {Kind::record, {}, target}; }
        static Request work() { return {Kind::work, {}, {}}; }

        const QString& title() const { return text; }
        const QString& question() const { return text; }

        friend bool operator==(const Request&, const Request&) = default;
    };

    explicit PendingIntent(QObject* parent = nullptr);

    // The one instance of the run, made on first use.
    static PendingIntent& shared();

    // Parks the request (replacing one still waiting) and brings up a main window unless a
    // visible one will see it.
    void submit(Request request);

    const std::optional<Request>& request() const { return m_request; }
    // The main window clears the request once carried out, or drops it for another person.
    void setRequest(std::optional<Request> request);

    // Opens the main window; installed by the main window each time it is shown.
    std::function<void()> openMainWindow;

    // Whether a visible, not minimised window named "main…" exists.
    static bool mainWindowVisible();

Q_SIGNALS:
    void requestChanged();

private:
    std::optional<Request> m_request;
};

QString toWire(PendingIntent::RecordTarget target); // "calendar", "mail"

} // namespace orvane
