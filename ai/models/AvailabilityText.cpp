/*
 * Turns an availability reason into the sentence shown to the person, replacing its own message
 * when a server on this computer is silent or has no model.
 */
#include "ai/models/AvailabilityText.h"

#include <QUrl>

#include "ai/models/OllamaHostPolicy.h"

namespace orvane {

std::optional<QString> unavailableText(const ModelAvailability& availability) {
    if (!availability.reason)
        return std::nullopt;
    using Kind = ModelAvailability::UnavailableReason::Kind;
    const auto& reason = *availability.reason;
    // For these kinds the reason's value is read as the server's address; a remote one falls
    // through to the reason's own message.
    if ((reason.kind == Kind::ollamaUnreachable || reason.kind == Kind::serverUnreachable) &&
        hostIsOnThisMac(reason.value))
        return QStringLiteral(
            "No model server is running on this computer. Open Ollama or LM Studio if you have one, "
            "or get one in Settings › AI.");
    if (reason.kind == Kind::serverHasNoModels && hostIsOnThisMac(reason.value))
        return QStringLiteral(
            "The model server on this computer has no model loaded. Load one of the models that "
            "fit this computer, listed in Settings › AI.");
    return reason.message(AssistantPlatform::macOS);
}

bool hostIsOnThisMac(const QString& host) {
    const QUrl url(host, QUrl::StrictMode);
    // Empty or malformed text counts as not local, so it never reaches the loopback check.
    if (!url.isValid() || host.isEmpty())
        return false;
    return OllamaHostPolicy::hostVerdict(url).kind == OllamaHostPolicy::Verdict::Kind::loopback;
}

} // namespace orvane
