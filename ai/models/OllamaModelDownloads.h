#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include "ai/models/OllamaPullProgress.h"
#include "api/core/Cancellation.h"
#include "design/tokens/OrvaneEnums.h"

namespace orvane {

class OllamaTransport;

// How one pull ended.
struct PullOutcome {
    enum class Kind { finished, cancelled, failed };
    Kind kind = Kind::finished;
    QString message; // failed
    friend bool operator==(const PullOutcome&, const PullOutcome&) = default;
};

// The application's one record of running Ollama downloads: progress by model name, a
// counter of finished downloads, and a toast when each ends. Main thread only; nothing is
// kept on disk.
class OllamaModelDownloads : public QObject {
    Q_OBJECT
public:
    // Shows a message the way the application's toasts do.
    using Toast =
        std::function<void(OrvaneTone tone, const QString& title, const std::optional<QString>& body)>;

    explicit OllamaModelDownloads(std::shared_ptr<OllamaTransport> transport = {}, QObject* parent = nullptr);
    ~OllamaModelDownloads() override;

    const QHash<QString, OllamaPullProgress>& active() const { return active_; }
    std::optional<OllamaPullProgress> progress(const QString& model) const;
    int finished() const { return finished_; }
    bool isRunning(const QString& model) const { return tasks_.contains(model); }

    // Starts a pull unless one of the model runs or the server is not on this computer.
    void pull(const QString& model, const QUrl& host, const QString& displayName, Toast toast);
    // The pull ends as cancelled: no toast.
    void cancel(const QString& model);

    // One pull from request to outcome; never throws.
    QCoro::Task<PullOutcome> runPull(QString model, QUrl host, CancellationToken cancel);

Q_SIGNALS:
    void activeChanged(const QString& model);
    void finishedChanged(int finished);

private:
    QCoro::Task<void> run(QString model, QUrl host, QString displayName, Toast toast,
                          CancellationToken cancel);

    std::shared_ptr<OllamaTransport> transport_;
    QHash<QString, OllamaPullProgress> active_;
    QHash<QString, std::shared_ptr<CancellationSource>> tasks_;
    int finished_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvane
