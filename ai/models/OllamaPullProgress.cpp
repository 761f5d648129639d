/*
 * Folds the JSON lines of a pull answer into a phase and per-layer byte counts, and derives
 * totals, a fraction and a summary text from them. apply() is called once per line in arrival
 * order; it decodes strictly, then updates either a layer or the phase. The same code builds the
 * request that yields those lines, and a separate helper compares model names with a server's
 * list.
 */
#include "ai/models/OllamaPullProgress.h"

#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>

#include "ai/providers/OllamaConfiguration.h"

namespace orvane {

namespace {

struct PullLine {
    std::optional<QString> status;
    std::optional<QString> digest;
    std::optional<qint64> total;
    std::optional<qint64> completed;
    std::optional<QString> error;
};

// A whole number of JSON, without a fraction and within 64 bits.
bool readInteger(const QJsonValue& value, std::optional<qint64>& out) {
    // Missing and null both succeed and leave the output unset; false is kept for a wrong type,
    // which makes decodePullLine() reject the whole line.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The cast drops any fraction, so 3.0 compares equal and passes while 1.5 becomes 1 and is
    // refused.
    if (number != double(qint64(number)))
        return false;
    // Read from the JSON value again, because a double cannot hold every whole number above 2^53.
    out = value.toInteger();
    return true;
}

bool readString(const QJsonValue& value, std::optional<QString>& out) {
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// None when the line is not a pull line: not JSON, not an object, or a key of the wrong type.
std::optional<PullLine> decodePullLine(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    PullLine line;
    if (!readString(object.value(QStringLiteral("status")), line.status) ||
        !readString(object.value(QStringLiteral("digest")), line.digest) ||
        !readInteger(object.value(QStringLiteral("total")), line.total) ||
        !readInteger(object.value(QStringLiteral("completed")), line.completed) ||
        !readString(object.value(QStringLiteral("error")), line.error))
        return std::nullopt;
    return line;
}

} // namespace

void OllamaPullProgress::apply(const QByteArray& raw) {
    const QByteArray text = raw.trimmed();
    if (text.isEmpty())
        return;
    const std::optional<PullLine> line = decodePullLine(text);
    if (!line)
        return;
    // Checked before anything else, so an error line leaves the layers and phase as they were.
    if (line->error)
        throw Failure(*line->error);
    if (line->digest && line->total && *line->total > 0) {
        Layer& layer = layers[*line->digest];
        // The count never goes back: after 300, a line with no "completed" or with 200 keeps 300.
        // A new layer starts from 0.
        layer.completed = std::max(line->completed.value_or(0), layer.completed);
        layer.total = *line->total;
        // Only the first layer line moves the phase; one that comes after finishing or done
        // updates its bytes without reopening the download.
        if (phase == Phase::starting)
            phase = Phase::downloading;
        return;
    }
    const QString status = line->status.value_or(QString());
    // Other texts, such as "pulling manifest", leave the phase alone.
    if (status == QLatin1String("success"))
        phase = Phase::done;
    else if (status.startsWith(QLatin1String("verifying")) || status.startsWith(QLatin1String("writing")) ||
             status.startsWith(QLatin1String("removing")))
        phase = Phase::finishing;
}

qint64 OllamaPullProgress::totalBytes() const {
    qint64 sum = 0;
    for (const auto& [digest, layer] : layers)
        sum += layer.total;
    return sum;
}

qint64 OllamaPullProgress::completedBytes() const {
    qint64 sum = 0;
    for (const auto& [digest, layer] : layers)
        sum += std::min(layer.completed, layer.total);
    return sum;
}

// None means there is no figure to show yet. Layers at 50 of 100 and 100 of 300 give 150 / 400 =
// 0.375. The value can fall when a new layer adds to the total: 90 of 100 is 0.9, but with a
// further 300 bytes announced it is 0.225.
std::optional<double> OllamaPullProgress::fraction() const {
    switch (phase) {
    case Phase::finishing:
    case Phase::done:
        return 1.0;
    case Phase::downloading:
        if (totalBytes() > 0)
            return double(completedBytes()) / double(totalBytes());
        return std::nullopt;
    case Phase::starting:
        return std::nullopt;
    }
    return std::nullopt;
}

QString OllamaPullProgress::pullSummary() const {
    switch (phase) {
    case Phase::starting:
        return QStringLiteral("Starting…");
    case Phase::downloading: {
        const qint64 total = totalBytes();
        if (total <= 0)
            return QStringLiteral("Downloading…");
        // Decimal gigabytes: 1,500,000,000 of 4,700,000,000 bytes reads "1.5 of 4.7 GB".
        const auto gigabytes = [](qint64 bytes) { return QString::asprintf("%.1f", double(bytes) / 1e9); };
        return gigabytes(completedBytes()) + QStringLiteral(" of ") + gigabytes(total) +
               QStringLiteral(" GB");
    }
    case Phase::finishing:
        return QStringLiteral("Checking the download…");
    case Phase::done:
        return QStringLiteral("Downloaded");
    }
    return {};
}

// Streaming is requested because apply() needs the progress as separate lines.
HTTPRequest OllamaPullProgress::makePullRequest(const QUrl& host, const QString& model) {
    OllamaConfiguration configuration;
    configuration.host = host;
    HTTPRequest request;
    request.url = configuration.url(QStringLiteral("api/pull"));
    request.method = "POST";
    request.timeout = 120;
    request.headers.set("Content-Type", "application/json");
    // Keys in sorted order, no white space.
    QJsonObject body{{QStringLiteral("model"), model}, {QStringLiteral("stream"), true}};
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request;
}

// Both sides are normalised the same way: "Llama3" becomes "llama3:latest", which matches
// "llama3:latest" but not "llama3:8b". An empty list gives false.
bool isModelInstalled(const QString& model, const QStringList& among) {
    const auto normal = [](const QString& name) {
        const QString lower = name.toLower();
        return lower.contains(QLatin1Char(':')) ? lower : lower + QStringLiteral(":latest");
    };
    const QString wanted = normal(model);
    return std::any_of(among.begin(), among.end(),
                       [&](const QString& name) { return normal(name) == wanted; });
}

} // namespace orvane
