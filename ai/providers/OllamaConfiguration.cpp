/*
 * Builds request addresses from an Ollama configuration, compares its model with the names a
 * server lists, and converts it to and from JSON. Decoding uses two helpers: one insists on a
 * value, the other takes a missing or null one as none. Encoding leaves out the optional keys that
 * are unset, which decoding accepts.
 */
#include "ai/providers/OllamaConfiguration.h"

namespace orvane {

namespace {

// A missing key is reported at the object's own path, a null value at the path of the key, so the
// two errors can be told apart.
template <class T>
T required(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const auto found = object.member(key);
    if (!found)
        throw DecodingError::keyNotFound(path, QString(key));
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key(key), QString::fromLatin1(coding::typeName<T>()));
    return decodeValue<T>(*found, path.key(key));
}

template <class T>
std::optional<T> optionalMember(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const auto found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return decodeValue<T>(*found, path.key(key));
}

} // namespace

const QUrl& OllamaConfiguration::defaultHost() {
    static const QUrl host(QStringLiteral("http://localhost:11434"));
    return host;
}

bool OllamaConfiguration::matches(const QString& listed) const {
    if (listed == model)
        return true;
    // The size test keeps the index in range. "qwen3" matches "qwen3:4b" but not "qwen3-coder",
    // and "qwen3:4b" does not match "qwen3:4b-instruct".
    return listed.size() > model.size() && listed.startsWith(model) && listed[model.size()] == u':';
}

QUrl OllamaConfiguration::url(const QString& path) const {
    QUrl result = host;
    QString base = result.path(QUrl::FullyEncoded);
    // A host without a path gets "/", and one with the path "/ollama" turns "api/chat" into
    // "/ollama/api/chat". The given path must not start with a slash, or the slash is doubled.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    result.setPath(base + path, QUrl::StrictMode);
    return result;
}

// The defaults of the struct do not stand in for missing keys here.
OllamaConfiguration JsonCodec<OllamaConfiguration>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    OllamaConfiguration c;
    c.host = required<QUrl>(object, QLatin1StringView("host"), path);
    c.model = required<QString>(object, QLatin1StringView("model"), path);
    c.keepAlive = required<QString>(object, QLatin1StringView("keepAlive"), path);
    c.contextTokens = required<qint64>(object, QLatin1StringView("contextTokens"), path);
    c.think = optionalMember<bool>(object, QLatin1StringView("think"), path);
    c.requestTimeout = required<double>(object, QLatin1StringView("requestTimeout"), path);
    const auto fallbacks = object.member(QLatin1StringView("fallbackModels"));
    if (!fallbacks)
        throw DecodingError::keyNotFound(path, QStringLiteral("fallbackModels"));
    c.fallbackModels = coding::decodeWholeList<QString>(*fallbacks, path.key("fallbackModels"));
    c.apiKey = optionalMember<QString>(object, QLatin1StringView("apiKey"), path);
    return c;
}

QJsonValue JsonCodec<OllamaConfiguration>::encode(const OllamaConfiguration& c) {
    QJsonObject object;
    object.insert(QLatin1StringView("host"), encodeValue(c.host));
    object.insert(QLatin1StringView("model"), c.model);
    object.insert(QLatin1StringView("keepAlive"), c.keepAlive);
    object.insert(QLatin1StringView("contextTokens"), c.contextTokens);
    // Tests for presence, not truth: a think value of false is still written.
    if (c.think)
        object.insert(QLatin1StringView("think"), *c.think);
    object.insert(QLatin1StringView("requestTimeout"), encodeValue(c.requestTimeout));
    object.insert(QLatin1StringView("fallbackModels"), QJsonArray::fromStringList(c.fallbackModels));
    if (c.apiKey)
        object.insert(QLatin1StringView("apiKey"), *c.apiKey);
    return object;
}

} // namespace orvane
