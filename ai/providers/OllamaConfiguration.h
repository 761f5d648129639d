#pragma once

#include "api/core/Coding.h"

#include <optional>
#include <QStringList>
#include <QUrl>

namespace orvane {

// Which Ollama server and model to use, and how to shape each request.
struct OllamaConfiguration {
    static const QUrl& defaultHost(); // http://localhost:11434
    static inline const QString defaultModel = QStringLiteral("qwen3:4b-instruct-2507-q4_K_M");
    static constexpr double contextWarningRatio = 0.85;

    QUrl host = defaultHost();
    QString model = defaultModel;
    QString keepAlive = QStringLiteral("10m");
    qint64 contextTokens = 16384;
    std::optional<bool> think;
    double requestTimeout = 300;
    QStringList fallbackModels;
    std::optional<QString> apiKey;

    // Whether a name the server lists is this model: the same name, or the name followed
    // by ":" and a tag. Exact and case-sensitive.
    bool matches(const QString& listed) const;
    // The address of an API path ("api/chat") under the host.
    QUrl url(const QString& path) const;

    friend bool operator==(const OllamaConfiguration&, const OllamaConfiguration&) = default;
};

// A server check: its version (none when unreadable) and its installed models.
struct OllamaHealth {
    std::optional<QString> version;
    QStringList models;
    friend bool operator==(const OllamaHealth&, const OllamaHealth&) = default;
};

// Every key is required except "think" and "apiKey".
template <>
struct JsonCodec<OllamaConfiguration> {
    static constexpr const char* name = "OllamaConfiguration";
    static OllamaConfiguration decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const OllamaConfiguration& value);
};

} // namespace orvane
