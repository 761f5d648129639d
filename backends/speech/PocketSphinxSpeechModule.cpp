// The speech module: the offline recogniser, PocketSphinx. Loaded by PocketSphinxDecoder the
// first time dictation or the speech self-test needs a decoder.
#include "platform/PocketSphinxModule.h"

#include <QFile>
#include <QtPlugin>

#include <pocketsphinx.h>

namespace orvane {

namespace {

// Wraps one PocketSphinx decoder and its configuration, which createDecoder builds from the model
// files. An utterance runs through startUtterance, any number of process calls with successive
// samples, then endUtterance, and hypothesis reads the recognised text. The library's negative
// return codes become false.
class SphinxDecoder final : public PocketSphinxDecoder {
public:
    SphinxDecoder(cmd_ln_t* config, ps_decoder_t* decoder)
        : m_config(config)
        , m_decoder(decoder) {}
    // Releases the decoder first, then this object's own reference to the configuration it was
    // built from.
    ~SphinxDecoder() override {
        ps_free(m_decoder);
        cmd_ln_free_r(m_config);
    }
    // A copy would hold the same two raw pointers and free them twice.
    SphinxDecoder(const SphinxDecoder&) = delete;
    SphinxDecoder& operator=(const SphinxDecoder&) = delete;

    bool startUtterance() override { return ps_start_utt(m_decoder) >= 0; }

    bool process(const std::vector<std::int16_t>& samples) override {
        if (samples.empty())
            return true;
        // The length counts samples, not bytes. The two FALSE flags mean search right away and
        // more audio may follow; zero frames searched is still success.
        return ps_process_raw(m_decoder, samples.data(), samples.size(), FALSE, FALSE) >= 0;
    }

    bool endUtterance() override { return ps_end_utt(m_decoder) >= 0; }

    QString hypothesis() const override {
        int32 score = 0;
        const char* text = ps_get_hyp(m_decoder, &score);
        // A null text means nothing was recognised and gives an empty string. Otherwise "  open
        // mail " becomes "open mail".
        return text ? QString::fromUtf8(text).simplified() : QString();
    }

private:
    cmd_ln_t* m_config;
    ps_decoder_t* m_decoder;
};

} // namespace

class PocketSphinxSpeechModule final : public QObject, public PocketSphinxModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_POCKETSPHINX_MODULE_IID)
    Q_INTERFACES(orvane::PocketSphinxModule)

public:
    std::unique_ptr<PocketSphinxDecoder> createDecoder(const PocketSphinxDecoder::Files& files) override {
        // Named variables keep the encoded paths alive while cmd_ln_init reads their constData
        // pointers.
        const QByteArray hmm = QFile::encodeName(files.acousticModel);
        const QByteArray lm = QFile::encodeName(files.languageModel);
        const QByteArray dict = QFile::encodeName(files.dictionary);
        // The library logs every step to standard error; keep the console quiet.
        cmd_ln_t* config =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                        dict.constData(), "-logfn", "/dev/null", nullptr);
        if (!config)
            return nullptr;
        ps_decoder_t* decoder = ps_init(config);
        if (!decoder) {
            // No SphinxDecoder has taken over the configuration yet, so it is freed here.
            cmd_ln_free_r(config);
            return nullptr;
        }
        return std::make_unique<SphinxDecoder>(config, decoder);
    }
};

} // namespace orvane

#include "PocketSphinxSpeechModule.moc"
