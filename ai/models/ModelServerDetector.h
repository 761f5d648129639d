#pragma once

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "ai/providers/LocalServerConfiguration.h"

namespace orvane {

class OllamaTransport;

// The API a model server speaks: Ollama's own, or the OpenAI-compatible one.
enum class ModelServerKind { ollama, localServer };

QString toText(ModelServerKind kind); // "ollama", "localServer"

// Finds a model server on the usual addresses without the person typing anything. Stateless.
namespace ModelServerDetector {

struct Candidate {
    ModelServerKind kind = ModelServerKind::ollama;
    QUrl host;
    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// A server that answered, with the models it listed (possibly none).
struct Found {
    ModelServerKind kind = ModelServerKind::ollama;
    QUrl host;
    QStringList models;
    friend bool operator==(const Found&, const Found&) = default;
};

inline constexpr double probeTimeout = 2;

// The configured server first, then Ollama's port, then the OpenAI-compatible presets;
// repeats (same kind and same address text) dropped.
QList<Candidate> candidateServers(const std::optional<Candidate>& configured);

// One candidate's model listing; none when it does not answer as its kind.
QCoro::Task<std::optional<Found>> probeCandidate(Candidate candidate,
                                                 std::shared_ptr<OllamaTransport> transport);

// Probes every candidate at once and waits for all of them: the earliest candidate in the
// list that answered wins, whichever answered first.
QCoro::Task<std::optional<Found>> detect(std::optional<Candidate> configured,
                                         std::shared_ptr<OllamaTransport> transport = {});
QCoro::Task<std::optional<Found>> probeServers(QList<Candidate> candidates,
                                               std::shared_ptr<OllamaTransport> transport = {});

// One typed address, as Ollama first and then as an OpenAI-compatible server.
QCoro::Task<std::optional<Found>> probeAddress(QUrl host, std::shared_ptr<OllamaTransport> transport = {});

// The default address of Ollama or of any OpenAI-compatible preset, compared exactly. A server
// there is one the person never typed in.
bool isUsualAddress(const QUrl& host);

// What to do about the configured server.
struct Resolution {
    enum class Kind {
        answered, // the configured server answered with `found.models`
        adopt,    // it is silent, no address was typed in: take `found` into the settings
        offer,    // it is silent but was typed in: keep it, offer `found` as a choice
        notFound, // nothing answers anywhere
    };
    Kind kind = Kind::notFound;
    std::optional<Found> found;
};

// Asks the configured server first; when it is silent, searches `usual` (the usual addresses
// by default) behind it. A found server replaces the configured one only when the configured
// address is a usual one.
QCoro::Task<Resolution> resolveConfigured(Candidate configured,
                                          std::shared_ptr<OllamaTransport> transport = {},
                                          std::optional<QList<Candidate>> usual = std::nullopt);

QString serverDisplayName(ModelServerKind kind, const QUrl& host);
LocalServerConfiguration::Preset presetForPort(const QUrl& host);

const QUrl& ollamaDownloadPage();
const QUrl& lmStudioPage();

} // namespace ModelServerDetector

} // namespace orvane
