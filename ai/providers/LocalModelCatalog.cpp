/*
 * Serves a built-in list of small recommended models and a second list of larger ones, and relates
 * both to the machine. A model name from elsewhere is matched by reducing it and the listed tags
 * to bare letters and digits, and the think setting rests on that match. Memory needs are graded
 * against the machine's RAM, and the grade decides which larger tags join the fallbacks. Both
 * lists are built on first use and never change, so references into them stay valid while the
 * program runs.
 */
#include "ai/providers/LocalModelCatalog.h"

#include <QStringList>
#include <unistd.h>

namespace orvane::LocalModelCatalog {

const QList<LocalModel>& models() {
    static const QList<LocalModel> list = {
        {QStringLiteral("qwen3-4b-instruct-2507"), QStringLiteral("Qwen3 4B Instruct"),
         QStringLiteral("Quick on any recent computer, follows tool calls well, answers without a reasoning "
                        "preamble. Ollama\u2019s default."),
         QStringLiteral("qwen3:4b-instruct-2507-q4_K_M"),
         QStringLiteral("lmstudio-community/Qwen3-4B-Instruct-2507-GGUF:Q4_K_M"),
         QStringLiteral("mlx-community/Qwen3-4B-Instruct-2507-4bit"), 2.5, 5.0, false},
        {QStringLiteral("qwen3-8b"), QStringLiteral("Qwen3 8B"),
         QStringLiteral(
             "Better at multi-step requests; slower, and about half of a 16 GB computer\u2019s memory "
             "while it runs."),
         QStringLiteral("qwen3:8b"), QStringLiteral("lmstudio-community/Qwen3-8B-GGUF:Q4_K_M"),
         QStringLiteral("mlx-community/Qwen3-8B-4bit"), 5.2, 8.0, true},
        {QStringLiteral("llama3.2-3b"), QStringLiteral("Llama 3.2 3B"),
         QStringLiteral(
             "The lightest that still calls tools; for an 8 GB computer or a busy 16 GB one. Weaker at "
             "picking the right tool."),
         QStringLiteral("llama3.2:3b"),
         QStringLiteral("lmstudio-community/Llama-3.2-3B-Instruct-GGUF:Q4_K_M"),
         QStringLiteral("mlx-community/Llama-3.2-3B-Instruct-4bit"), 2.0, 4.0, false},
    };
    return list;
}

// The first entry is the default, so the order of the list matters: fallbackTags counts on the
// same position when it leaves the default out.
const LocalModel& defaultModel() {
    return models().first();
}

const QList<LargeModel>& largeModels() {
    static const QList<LargeModel> list = {
        {QStringLiteral("gpt-oss 20B"), QStringLiteral("gpt-oss:20b"), 15.0},
        {QStringLiteral("Qwen3 30B-A3B Instruct"), QStringLiteral("qwen3:30b-a3b-instruct-2507-q4_K_M"),
         20.0},
    };
    return list;
}

QString alphanumericsOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Works on whole code points, since a letter outside the basic plane is two QChars and neither
    // half would pass the letter test alone.
    const QList<uint> scalars = text.toUcs4();
    for (const uint c : scalars) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
            out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
    }
    return out;
}

std::optional<LocalModel> model(const QString& matching) {
    const QString key = alphanumericsOnly(matching.toLower());
    // An empty key, from a blank name or one of pure punctuation, ends the search here.
    if (key.isEmpty())
        return std::nullopt;
    // The first match wins. "lmstudio-community/Qwen3-8B-GGUF" becomes
    // "lmstudiocommunityqwen38bgguf", which contains "qwen38b" from the tag "qwen3:8b".
    for (const auto& entry : models()) {
        QString tag = entry.ollamaTag;
        // Must come before lower-casing, because the removal is case-sensitive and the suffix has
        // capitals.
        tag.remove(QStringLiteral("-q4_K_M"));
        tag = alphanumericsOnly(tag.toLower());
        if (!tag.isEmpty() && key.contains(tag))
            return entry;
    }
    return std::nullopt;
}

std::optional<bool> thinkSetting(const QString& forModel) {
    const auto entry = model(forModel);
    if (entry && entry->thinksByDefault)
        return false;
    return std::nullopt;
}

// With 16 GiB of RAM, needs up to 5.6 are comfortable, up to 8.8 tight, and above that too large.
// A physicalMemory of 0 makes every positive need too large.
Fit fit(double memoryGB, quint64 physicalMemory) {
    const double ram = static_cast<double>(physicalMemory) / static_cast<double>(1ULL << 30);
    if (memoryGB <= 0.35 * ram)
        return Fit::comfortable;
    if (memoryGB <= 0.55 * ram)
        return Fit::tight;
    return Fit::tooLarge;
}

QStringList fallbackTags(quint64 physicalMemory) {
    QStringList tags;
    // Starts at 1 to skip the default model.
    for (qsizetype i = 1; i < models().size(); ++i)
        tags.append(models()[i].ollamaTag);
    for (const auto& large : largeModels()) {
        // With 32 GiB the limit is 17.6, so the 15.0 entry joins and the 20.0 one does not.
        if (fit(large.memoryGB, physicalMemory) != Fit::tooLarge)
            tags.append(large.ollamaTag);
    }
    return tags;
}

quint64 physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, which the unsigned casts below would turn into a huge size.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<quint64>(pages) * static_cast<quint64>(pageSize);
}

} // namespace orvane::LocalModelCatalog
