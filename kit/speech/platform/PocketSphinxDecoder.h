#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct ps_decoder_s;
struct cmd_ln_s;

namespace orvane {

// One PocketSphinx decoder over 16 kHz mono 16-bit audio. Used by one thread at a time.
class PocketSphinxDecoder {
public:
    struct Files {
        QString acousticModel;
        QString languageModel;
        QString dictionary;
        static Files in(const QString& folder);
        bool exist() const;
    };

    // None when the model cannot be loaded.
    static std::shared_ptr<PocketSphinxDecoder> create(const Files& files);
    ~PocketSphinxDecoder();
    PocketSphinxDecoder(const PocketSphinxDecoder&) = delete;
    PocketSphinxDecoder& operator=(const PocketSphinxDecoder&) = delete;

    bool startUtterance();
    bool process(const std::vector<std::int16_t>& samples);
    bool endUtterance();
    // The best text so far of the current or last utterance; empty when nothing was heard.
    QString hypothesis() const;

private:
    PocketSphinxDecoder(cmd_ln_s* config, ps_decoder_s* decoder)
        : m_config(config)
        , m_decoder(decoder) {}

    cmd_ln_s* m_config;
    ps_decoder_s* m_decoder;
};

} // namespace orvane
