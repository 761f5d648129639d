/*
 * Gives reply tests a real HTTP round trip with scripted content. The constructor installs one
 * handler: a GET gets the model list, and another request takes the next entry of chatAnswers. A
 * test fills chatAnswers first and then runs a provider() that points at the server. The test
 * parameter picks the wire format for the provider, the list and the answers together, so the
 * three agree.
 */
#pragma once

// A model server on the loopback interface for reply tests, in either wire format: it lists
// one model and hands out the scripted chat answers in order.

#include "agent/core/AgentClock.h"
#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleProvider.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <memory>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

namespace orvane::test {

enum class ModelWire { ollama, openAI };

inline std::string modelWireName(const ::testing::TestParamInfo<ModelWire>& info) {
    return info.param == ModelWire::ollama ? "Ollama" : "OpenAICompatible";
}

class ModelServerTest : public ::testing::TestWithParam<ModelWire> {
protected:
    ModelServerTest() {
        server.setHandler([this](const RecordedRequest& request) {
            if (request.method == "GET")
                return modelList();
            // An unscripted chat call gets a 500 at once, so one request too many shows up as a
            // failed model call instead of a hang.
            if (chatAnswers.isEmpty())
                return ScriptedResponse::json(500, R"({"error":"nothing scripted"})");
            return chatAnswers.takeFirst();
        });
    }

    std::shared_ptr<LanguageModelProvider> provider() const {
        auto transport = std::make_shared<NetworkOllamaTransport>();
        if (GetParam() == ModelWire::ollama) {
            OllamaConfiguration configuration;
            configuration.host = server.baseUrl();
            configuration.model = "qwen3:8b";
            // With no fallbacks, the provider is left with the single model that modelList()
            // reports for this format.
            configuration.fallbackModels = {};
            return std::make_shared<OllamaProvider>(configuration, transport);
        }
        LocalServerConfiguration configuration;
        configuration.host = server.baseUrl();
        configuration.model = "m";
        return std::make_shared<OpenAICompatibleProvider>(configuration, transport);
    }

    ScriptedResponse modelList() const {
        if (GetParam() == ModelWire::ollama)
            return ScriptedResponse::json(200, R"({"models":[{"name":"qwen3:8b","model":"qwen3:8b"}]})");
        return ScriptedResponse::json(200, R"({"data":[{"id":"m","object":"model"}]})");
    }

    // The model's structured answer, as the server wraps it.
    ScriptedResponse answer(const QString& json, int delayMs = 0) const {
        // The draft travels as a string inside content, not as nested JSON. Ollama's format has
        // the message at the top level, the OpenAI one under choices[0].
        const QJsonObject message{{"role", "assistant"}, {"content", json}};
        QJsonObject body;
        if (GetParam() == ModelWire::ollama)
            body = {{"model", "qwen3:8b"}, {"message", message}, {"done", true}};
        else
            body = {{"choices", QJsonArray{QJsonObject{{"message", message}, {"finish_reason", "stop"}}}}};
        ScriptedResponse response =
            ScriptedResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
        response.delayMs = delayMs;
        return response;
    }

    TestHttpServer server;
    HandClock time;
    QList<ScriptedResponse> chatAnswers;
};

} // namespace orvane::test
