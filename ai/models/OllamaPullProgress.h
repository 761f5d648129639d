#pragma once

#include <exception>
#include <map>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "api/core/HTTPTransfer.h"

namespace orvane {

// The progress of one Ollama model download, folded from the lines of its "api/pull" answer.
struct OllamaPullProgress {
    enum class Phase { starting, downloading, finishing, done };

    struct Layer {
        qint64 total = 0;
        qint64 completed = 0;
        friend bool operator==(const Layer&, const Layer&) = default;
    };

    // A line of the stream that carried the server's error text.
    class Failure : public std::exception {
    public:
        explicit Failure(QString message)
            : message_(std::move(message))
            , what_(message_.toUtf8()) {}
        const QString& message() const { return message_; }
        const char* what() const noexcept override { return what_.constData(); }

    private:
        QString message_;
        QByteArray what_;
    };

    Phase phase = Phase::starting;
    std::map<QString, Layer> layers; // by digest

    // Folds one raw line; lines that do not read as a pull line change nothing. Throws
    // Failure for a line with an "error" text.
    void apply(const QByteArray& line);

    qint64 totalBytes() const;
    qint64 completedBytes() const; // no layer counts for more than its size
    std::optional<double> fraction() const;
    QString pullSummary() const;

    friend bool operator==(const OllamaPullProgress&, const OllamaPullProgress&) = default;

    // POST <host>/api/pull with {"model":…,"stream":true}; no key is ever sent.
    static HTTPRequest makePullRequest(const QUrl& host, const QString& model);
};

// Whether `model` is among a server's names: case-insensitive, ":latest" supplied when a
// name has no tag.
bool isModelInstalled(const QString& model, const QStringList& among);

} // namespace orvane
