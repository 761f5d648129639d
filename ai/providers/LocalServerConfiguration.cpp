/*
 * Builds request addresses for a local model server, describes the known server presets, and
 * decides whether a key may go along with a request. Each preset maps to a stored name, a display
 * name, a default host and, for two of them, a command line that starts the server with a chosen
 * catalog model. The key rules look only at the request's URL, so the URL has to be in place
 * before a key is applied.
 */
#include "ai/providers/LocalServerConfiguration.h"

#include "ai/models/OllamaHostPolicy.h"

namespace orvane {

QUrl LocalServerConfiguration::endpoint(const QString& path) const {
    QUrl url = host;
    // Stays percent-encoded, because the strict setPath below reads a percent sign as the start of
    // an encoded byte.
    QString base = url.path(QUrl::FullyEncoded);
    if (!(base.endsWith(QStringLiteral("/v1")) || base.endsWith(QStringLiteral("/v1/")))) {
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        base += QStringLiteral("v1");
    }
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    url.setPath(base + path, QUrl::StrictMode);
    return url;
}

QList<LocalServerConfiguration::Preset> LocalServerConfiguration::allPresets() {
    return {Preset::lmStudio, Preset::llamaCpp, Preset::mlx, Preset::jan};
}

QString LocalServerConfiguration::toWire(Preset preset) {
    switch (preset) {
    case Preset::lmStudio:
        return QStringLiteral("lmStudio");
    case Preset::llamaCpp:
        return QStringLiteral("llamaCpp");
    case Preset::mlx:
        return QStringLiteral("mlx");
    case Preset::jan:
        return QStringLiteral("jan");
    }
    return {};
}

// Inverts toWire by trying each preset, so the two cannot drift apart, but a new preset is read
// back only once allPresets lists it. The comparison is exact, including case.
std::optional<LocalServerConfiguration::Preset>
LocalServerConfiguration::presetFromWire(const QString& text) {
    for (const Preset preset : allPresets()) {
        if (toWire(preset) == text)
            return preset;
    }
    return std::nullopt;
}

QString LocalServerConfiguration::displayName(Preset preset) {
    switch (preset) {
    case Preset::lmStudio:
        return QStringLiteral("LM Studio");
    case Preset::llamaCpp:
        return QStringLiteral("llama.cpp (llama-server)");
    case Preset::mlx:
        return QStringLiteral("MLX (mlx_lm.server)");
    case Preset::jan:
        return QStringLiteral("Jan");
    }
    return {};
}

QUrl LocalServerConfiguration::defaultHost(Preset preset) {
    switch (preset) {
    case Preset::lmStudio:
        return QUrl(QStringLiteral("http://localhost:1234"));
    // These two share port 8080, the same port startCommand writes into their command lines;
    // change both places together.
    case Preset::llamaCpp:
    case Preset::mlx:
        return QUrl(QStringLiteral("http://localhost:8080"));
    case Preset::jan:
        return QUrl(QStringLiteral("http://localhost:1337"));
    }
    return {};
}

// The llama.cpp command takes the model's GGUF name and the MLX one its MLX name. The other
// presets have no command, so callers must handle an empty result.
std::optional<QString> LocalServerConfiguration::startCommand(Preset preset, const LocalModel& model) {
    switch (preset) {
    case Preset::llamaCpp:
        return QStringLiteral("llama-server -hf ") + model.ggufRepo +
               QStringLiteral(" --jinja -c 16384 --port 8080");
    case Preset::mlx:
        return QStringLiteral("mlx_lm.server --model ") + model.mlxRepo + QStringLiteral(" --port 8080");
    case Preset::lmStudio:
    case Preset::jan:
        return std::nullopt;
    }
    return std::nullopt;
}

namespace ModelServerKey {

// Any https host passes. Plain http passes only for a loopback host, and a missing URL, an empty
// host or any other scheme is refused.
bool maySend(const std::optional<QUrl>& url) {
    if (!url || url->scheme().isEmpty())
        return false;
    const QString scheme = url->scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    QString host = url->host(QUrl::FullyDecoded);
    if (host.isEmpty())
        return false;
    host = host.toLower();
    if (host == u"localhost" || host == u"::1" || host == u"[::1]")
        return true;
    // Only a literal 127.x.y.z: a name under .localhost is left to a resolver, which may
    // send it elsewhere.
    return OllamaHostPolicy::isAddressLiteral(host) && OllamaHostPolicy::isLoopbackHost(host) &&
           !host.contains(QLatin1Char('+')) && !host.contains(QLatin1Char('-'));
}

void apply(HTTPRequest& request, const std::optional<QString>& key) {
    if (!key)
        return;
    // A key of spaces alone counts as no key, and surrounding whitespace never reaches the header.
    const QString trimmed = key->trimmed();
    if (trimmed.isEmpty() || !maySend(request.url))
        return;
    request.headers.set("Authorization", "Bearer " + trimmed.toUtf8());
}

} // namespace ModelServerKey

} // namespace orvane
