#pragma once

#include "ai/providers/LocalModelCatalog.h"
#include "api/core/Coding.h"
#include "api/core/HTTPTransfer.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

// The settings of one OpenAI-compatible local server.
struct LocalServerConfiguration {
    QUrl host = QUrl(QStringLiteral("http://localhost:1234"));
    QString model;
    double requestTimeout = 300;
    std::optional<QString> apiKey;
    std::optional<qint64> contextTokens;

    // Where a request for `path` ("chat/completions", "models") goes: under "/v1" of the
    // host, which may already end in it.
    QUrl endpoint(const QString& path) const;

    enum class Preset { lmStudio, llamaCpp, mlx, jan };
    static QList<Preset> allPresets();
    static QString toWire(Preset preset);
    static std::optional<Preset> presetFromWire(const QString& text);
    static QString displayName(Preset preset);
    static QUrl defaultHost(Preset preset);
    static std::optional<QString> startCommand(Preset preset, const LocalModel& model);

    friend bool operator==(const LocalServerConfiguration&, const LocalServerConfiguration&) = default;
};
ORVANE_CODING(LocalServerConfiguration, field("host", &LocalServerConfiguration::host),
              field("model", &LocalServerConfiguration::model),
              field("requestTimeout", &LocalServerConfiguration::requestTimeout),
              field("apiKey", &LocalServerConfiguration::apiKey),
              field("contextTokens", &LocalServerConfiguration::contextTokens))

// The model ids a server check listed.
struct LocalServerHealth {
    QStringList models;
    friend bool operator==(const LocalServerHealth&, const LocalServerHealth&) = default;
};

// A model-server key travels only over https or to this computer.
namespace ModelServerKey {
bool maySend(const std::optional<QUrl>& url);
// Sets "Authorization: Bearer <trimmed key>" when the key is not blank and may travel.
void apply(HTTPRequest& request, const std::optional<QString>& key);
} // namespace ModelServerKey

} // namespace orvane
