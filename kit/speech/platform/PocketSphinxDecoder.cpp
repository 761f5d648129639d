/*
 * Turns raw audio samples into text with a PocketSphinx decoder that is handed out only once its
 * model has loaded. create checks the files and builds the configuration and the decoder; then
 * startUtterance opens an utterance, process feeds it blocks of samples, endUtterance closes it
 * and hypothesis reads the text. The first three return false when the library answers with a
 * negative code.
 */
#include "kit/speech/platform/PocketSphinxDecoder.h"

#include <QDir>
#include <QFileInfo>

#include <pocketsphinx.h>

namespace orvane {

PocketSphinxDecoder::Files PocketSphinxDecoder::Files::in(const QString& folder) {
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("en-us")), dir.filePath(QStringLiteral("en-us.lm.bin")),
            dir.filePath(QStringLiteral("cmudict-en-us.dict"))};
}

bool PocketSphinxDecoder::Files::exist() const {
    return QFileInfo(acousticModel).isDir() && QFileInfo(languageModel).isFile() &&
           QFileInfo(dictionary).isFile();
}

std::shared_ptr<PocketSphinxDecoder> PocketSphinxDecoder::create(const Files& files) {
    if (!files.exist())
        return nullptr;
    const QByteArray hmm = QFile::encodeName(files.acousticModel);
    const QByteArray lm = QFile::encodeName(files.languageModel);
    const QByteArray dict = QFile::encodeName(files.dictionary);
    // The library logs every step to standard error; keep the console quiet.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
                                   "-dict", dict.constData(), "-logfn", "/dev/null", nullptr);
    if (!config)
        return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    if (!decoder) {
        // No object owns the configuration yet, so it is freed by hand.
        cmd_ln_free_r(config);
        return nullptr;
    }
    return std::shared_ptr<PocketSphinxDecoder>(new PocketSphinxDecoder(config, decoder));
}

PocketSphinxDecoder::~PocketSphinxDecoder() {
    // The decoder keeps a reference of its own to the configuration, so both are released here.
    ps_free(m_decoder);
    cmd_ln_free_r(m_config);
}

bool PocketSphinxDecoder::startUtterance() {
    return ps_start_utt(m_decoder) >= 0;
}

bool PocketSphinxDecoder::process(const std::vector<std::int16_t>& samples) {
    if (samples.empty())
        return true;
    // The first FALSE keeps the search running on this block, the second says that more audio may
    // follow.
    return ps_process_raw(m_decoder, samples.data(), samples.size(), FALSE, FALSE) >= 0;
}

bool PocketSphinxDecoder::endUtterance() {
    return ps_end_utt(m_decoder) >= 0;
}

QString PocketSphinxDecoder::hypothesis() const {
    int32 score = 0;
    // The text belongs to the decoder, so it is copied into a QString.
    const char* text = ps_get_hyp(m_decoder, &score);
    return text ? QString::fromUtf8(text).simplified() : QString();
}

} // namespace orvane
