/*
 * Names the files of a speech model, checks that they exist and has the "speech" module, loaded on
 * demand, build a decoder over them.
 */
#include "platform/PocketSphinxModule.h"

#include "platform/BackendModule.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

PocketSphinxModule* speechModule(QString* error) {
    return BackendModule::load<PocketSphinxModule>(QStringLiteral("speech"), error);
}

} // namespace

PocketSphinxDecoder::Files PocketSphinxDecoder::Files::in(const QString& folder) {
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("en-us")), dir.filePath(QStringLiteral("en-us.lm.bin")),
            dir.filePath(QStringLiteral("cmudict-en-us.dict"))};
}

bool PocketSphinxDecoder::Files::exist() const {
    // The acoustic model is a folder; the other two are single files.
    return QFileInfo(acousticModel).isDir() && QFileInfo(languageModel).isFile() &&
           QFileInfo(dictionary).isFile();
}

bool PocketSphinxDecoder::loadModule(QString* error) {
    return speechModule(error) != nullptr;
}

std::shared_ptr<PocketSphinxDecoder> PocketSphinxDecoder::create(const Files& files, QString* error) {
    // Checked before the module is asked for, so a missing model loads nothing and leaves `error`
    // as it was.
    if (!files.exist())
        return nullptr;
    PocketSphinxModule* module = speechModule(error);
    if (!module)
        return nullptr;
    // The module's unique_ptr becomes a shared_ptr here; an empty one stays empty.
    return module->createDecoder(files);
}

} // namespace orvane
