/*
 * Finds a model server by asking a short list of addresses for their models. probeCandidate asks
 * one address and turns every failure into an empty result; probeServers runs many such probes at
 * once and keeps the first answer in list order. detect searches the usual places, while
 * resolveConfigured asks the configured address first and searches elsewhere only if it is silent.
 * Each public coroutine accepts a null transport, and the probes of one search share a single
 * transport.
 */
#include "ai/models/ModelServerDetector.h"

#include <map>

#include "ai/models/OllamaHostPolicy.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaConfiguration.h"
#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleProvider.h"

namespace orvane {

QString toText(ModelServerKind kind) {
    return kind == ModelServerKind::ollama ? QStringLiteral("ollama") : QStringLiteral("localServer");
}

namespace ModelServerDetector {

namespace {

// The kind is part of the key, so one address listed under both kinds stays two candidates and is
// asked in both ways.
QString candidateKey(const Candidate& candidate) {
    return toText(candidate.kind) + QLatin1Char('|') + candidate.host.toString(QUrl::FullyEncoded);
}

std::shared_ptr<OllamaTransport> orDefault(std::shared_ptr<OllamaTransport> transport) {
    return transport ? std::move(transport) : std::make_shared<NetworkOllamaTransport>();
}

} // namespace

// The order is the order of preference: the configured server, Ollama's default address, then the
// presets. Duplicates keep their first place, so a configured server equal to Ollama's default
// appears once, at the front.
QList<Candidate> candidateServers(const std::optional<Candidate>& configured) {
    QList<Candidate> all;
    if (configured)
        all.append(*configured);
    all.append({ModelServerKind::ollama, OllamaConfiguration::defaultHost()});
    for (const auto preset : LocalServerConfiguration::allPresets())
        all.append({ModelServerKind::localServer, LocalServerConfiguration::defaultHost(preset)});
    QList<Candidate> unique;
    QStringList seen;
    for (const Candidate& candidate : all) {
        const QString key = candidateKey(candidate);
        if (seen.contains(key))
            continue;
        seen.append(key);
        unique.append(candidate);
    }
    return unique;
}

// Arguments are taken by value because the coroutine outlives the call that starts it. A server
// that answers with an empty model list still counts as found.
QCoro::Task<std::optional<Found>> probeCandidate(Candidate candidate,
                                                 std::shared_ptr<OllamaTransport> transport) {
    transport = orDefault(std::move(transport));
    try {
        if (candidate.kind == ModelServerKind::ollama) {
            OllamaConfiguration configuration;
            configuration.host = candidate.host;
            configuration.requestTimeout = probeTimeout;
            configuration.apiKey = std::nullopt;
            const OllamaHealth health = co_await OllamaProvider::health(configuration, transport);
            co_return Found{candidate.kind, candidate.host, health.models};
        }
        LocalServerConfiguration configuration;
        configuration.host = candidate.host;
        configuration.model.clear();
        configuration.requestTimeout = probeTimeout;
        const QStringList models = co_await OpenAICompatibleProvider::listModels(configuration, transport);
        co_return Found{candidate.kind, candidate.host, models};
    } catch (...) {
        // A silent candidate: refused, timed out, another status or an unreadable answer.
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Found>> detect(std::optional<Candidate> configured,
                                         std::shared_ptr<OllamaTransport> transport) {
    // Arguments are named locals: GCC 12 mishandles temporaries inside co_await expressions.
    QList<Candidate> candidates = candidateServers(configured);
    std::optional<Found> found = co_await probeServers(std::move(candidates), std::move(transport));
    co_return found;
}

QCoro::Task<std::optional<Found>> probeServers(QList<Candidate> candidates,
                                               std::shared_ptr<OllamaTransport> transport) {
    // Settled before the probes start, so that they share one transport instead of making one
    // each.
    transport = orDefault(std::move(transport));
    // Every probe starts now; awaiting them in list order then picks the preferred answer.
    std::vector<QCoro::Task<std::optional<Found>>> probes;
    probes.reserve(size_t(candidates.size()));
    for (const Candidate& candidate : candidates)
        probes.push_back(probeCandidate(candidate, transport));
    std::optional<Found> preferred;
    // Goes on to the end even after a match, so every probe has finished when this returns. If the
    // second and third of three candidates answer, the second wins, even when the third was
    // quicker.
    for (auto& probe : probes) {
        std::optional<Found> found = co_await std::move(probe);
        if (found && !preferred)
            preferred = std::move(found);
    }
    co_return preferred;
}

// Asks in turn, not at once: a server that answers as Ollama is reported as Ollama, and the second
// question is asked only after the first fails. A silent address therefore costs two probes.
QCoro::Task<std::optional<Found>> probeAddress(QUrl host, std::shared_ptr<OllamaTransport> transport) {
    transport = orDefault(std::move(transport));
    const Candidate asOllama{ModelServerKind::ollama, host};
    std::optional<Found> found = co_await probeCandidate(asOllama, transport);
    if (found)
        co_return found;
    const Candidate asServer{ModelServerKind::localServer, host};
    found = co_await probeCandidate(asServer, transport);
    co_return found;
}

// Compares whole URLs and looks up no names, so another spelling of the same machine does not
// count as usual.
bool isUsualAddress(const QUrl& host) {
    if (host == OllamaConfiguration::defaultHost())
        return true;
    for (const auto preset : LocalServerConfiguration::allPresets()) {
        if (host == LocalServerConfiguration::defaultHost(preset))
            return true;
    }
    return false;
}

QCoro::Task<Resolution> resolveConfigured(Candidate configured, std::shared_ptr<OllamaTransport> transport,
                                          std::optional<QList<Candidate>> usual) {
    transport = orDefault(std::move(transport));
    std::optional<Found> answer = co_await probeCandidate(configured, transport);
    if (answer)
        co_return Resolution{Resolution::Kind::answered, std::move(answer)};
    QList<Candidate> candidates = usual ? *usual : candidateServers(std::nullopt);
    // Only the addresses besides the configured one: it has just been asked.
    candidates.removeAll(configured);
    std::optional<Found> found = co_await probeServers(candidates, transport);
    if (!found)
        co_return Resolution{Resolution::Kind::notFound, std::nullopt};
    // An address that is neither in the given list nor a usual one was the person's own choice, so
    // a server found elsewhere is only offered. When a usual address is silent and another
    // answers, the other is adopted.
    const bool typedIn = usual ? !usual->contains(Candidate{configured.kind, configured.host}) &&
                                     !isUsualAddress(configured.host)
                               : !isUsualAddress(configured.host);
    co_return Resolution{typedIn ? Resolution::Kind::offer : Resolution::Kind::adopt, std::move(found)};
}

QString serverDisplayName(ModelServerKind kind, const QUrl& host) {
    // Off this computer the port says little, so the host name is shown, or the whole URL when it
    // has none.
    if (OllamaHostPolicy::hostVerdict(host).kind != OllamaHostPolicy::Verdict::Kind::loopback) {
        const QString name = host.host(QUrl::FullyDecoded);
        return name.isEmpty() ? host.toString(QUrl::FullyEncoded) : name;
    }
    if (kind == ModelServerKind::ollama)
        return QStringLiteral("Ollama");
    // Only the port is left to go by here. A URL without one reports -1 and gets the general name.
    switch (host.port()) {
    case 1234:
        return QStringLiteral("LM Studio");
    case 1337:
        return QStringLiteral("Jan");
    case 8080:
        return QStringLiteral("llama.cpp or MLX");
    case 11434:
        return QStringLiteral("Ollama");
    default:
        return QStringLiteral("A server on this computer");
    }
}

// The first preset with the same port wins; a port that no preset uses, say 9999, gives lmStudio.
LocalServerConfiguration::Preset presetForPort(const QUrl& host) {
    for (const auto preset : LocalServerConfiguration::allPresets()) {
        if (LocalServerConfiguration::defaultHost(preset).port() == host.port())
            return preset;
    }
    return LocalServerConfiguration::Preset::lmStudio;
}

const QUrl& ollamaDownloadPage() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QUrl url(QStringLiteral("https://ollama.com/download"));
    return url;
}

const QUrl& lmStudioPage() {
    static const QUrl url(QStringLiteral("https://lmstudio.ai"));
    return url;
}

} // namespace ModelServerDetector

} // namespace orvane
