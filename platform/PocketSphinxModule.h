#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

// One PocketSphinx decoder over 16 kHz mono 16-bit audio. Used by one thread at a time. The
// decoder itself lives in the speech module (backends/speech), loaded on first use.
class PocketSphinxDecoder {
public:
    struct Files {
        QString acousticModel;
        QString languageModel;
        QString dictionary;
        static Files in(const QString& folder);
        bool exist() const;
    };

    // None when the model or the speech module cannot be loaded (then `error`, when given, says
    // why the module could not).
    static std::shared_ptr<PocketSphinxDecoder> create(const Files& files, QString* error = nullptr);
    // Loads the speech module; false, with `error` set, when it cannot be loaded. `create` then
    // never waits for the loading, on whichever thread it runs.
    static bool loadModule(QString* error);

    virtual ~PocketSphinxDecoder() = default;

    virtual bool startUtterance() = 0;
    virtual bool process(const std::vector<std::int16_t>& samples) = 0;
    virtual bool endUtterance() = 0;
    // The best text so far of the current or last utterance; empty when nothing was heard.
    virtual QString hypothesis() const = 0;
};

// What the speech module offers.
class PocketSphinxModule {
public:
    virtual ~PocketSphinxModule() = default;
    // A decoder over the model of these files; none when it cannot be loaded.
    virtual std::unique_ptr<PocketSphinxDecoder> createDecoder(const PocketSphinxDecoder::Files& files) = 0;
};

} // namespace orvane

#define ORVANE_POCKETSPHINX_MODULE_IID "app.orvane.PocketSphinxModule/1"
Q_DECLARE_INTERFACE(orvane::PocketSphinxModule, ORVANE_POCKETSPHINX_MODULE_IID)
