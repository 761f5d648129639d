#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/LocalServerConfiguration.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaConfiguration.h"
#include "kit/speech/SpeechClock.h"

#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

namespace orvane {

class Settings;

// The launch-time check of the assistant's three model back ends, for unattended runs: asks
// the on-device model, then the Ollama server, then the OpenAI-compatible local server for
// their models and one short reply, and reports one line per finding. Never throws.
namespace AssistantSelfTest {

// The back ends to probe.
struct Backends {
    // Null: this platform's on-device model.
    std::shared_ptr<LanguageModelProvider> onDevice;
    OllamaConfiguration ollama;
    LocalServerConfiguration localServer;
};

// The back ends as the person's settings describe them; the local server is asked without a
// key or a context size, with a 300-second request timeout.
Backends backends(const Settings& settings);

// What the run works with; tests pass a clock they drive and shorter limits.
struct Environment {
    std::shared_ptr<OllamaTransport> transport; // null: the process's network access
    std::shared_ptr<SpeechClock> clock;         // null: the system clock
    std::chrono::milliseconds onDeviceLimit{std::chrono::seconds(90)};
    std::chrono::milliseconds ollamaLimit{std::chrono::seconds(180)};
    std::chrono::milliseconds localServerLimit{std::chrono::seconds(180)};
};

// Runs the check and returns the report, its lines joined with "\n". With an output path the
// report and one "\n" are written there, replacing the file at once; a write failure is
// ignored. The caller keeps the report (the assistant's last self-test).
QCoro::Task<QString> run(Backends backends, std::optional<QString> output, Environment environment = {});

// Appends the line to the report, logs it under "orvane.app.self-test" and prints it after
// "[self-test] " on standard output.
void record(QStringList& report, const QString& line);

} // namespace AssistantSelfTest

} // namespace orvane
