// The agent folder's files from arbitrary bytes: journal.json, configuration.json and
// playbook.json, read the way the stores read them. What a reader keeps is written and read
// back unchanged, with nothing more dropped; a playbook tidied to the editor's limits
// stays as it is when tidied again.

#include "fuzz/FuzzCheck.h"

#include "agent/playbook/ResponderPlaybook.h"
#include "agent/store/AgentConfiguration.h"
#include "agent/store/AgentJournalStore.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>

namespace {

using namespace orvane;

// Reads `bytes` with a lenient reader, writes what it kept and reads that again.
template <class T, class Decode, class Encode>
void checkLenient(const char* what, const QByteArray& bytes, Decode decode, Encode encode) {
    QStringList dropped;
    T first;
    try {
        first = decode(bytes, dropped);
    } catch (const DecodingError&) {
        return;
    }
    QByteArray written;
    try {
        written = encode(first);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: what was read cannot be written: %s\n", what, error.what());
        FUZZ_CHECK(false);
    }
    QStringList droppedAgain;
    T second;
    try {
        second = decode(written, droppedAgain);
    } catch (const DecodingError& error) {
        std::fprintf(stderr, "%s: the written file does not read: %s\n%s\n", what, error.what(),
                     written.constData());
        FUZZ_CHECK(false);
    }
    // A notice about the file as a whole (a newer version, say) comes again; nothing else may.
    const bool droppedMore = std::any_of(droppedAgain.begin(), droppedAgain.end(),
                                         [&](const QString& d) { return !dropped.contains(d); });
    if (droppedMore || !(second == first)) {
        std::fprintf(stderr, "%s reads back differently (%s) from %s\n", what,
                     qPrintable(droppedAgain.join(QStringLiteral("; "))), written.constData());
        FUZZ_CHECK(false);
    }
}

void checkPlaybook(const QByteArray& bytes) {
    ResponderPlaybook playbook;
    try {
        playbook = OrvaneCoding::decode<ResponderPlaybook>(bytes);
    } catch (const DecodingError&) {
        return;
    }
    FUZZ_CHECK(!playbook.heldForPerson);
    const qint64 limit = playbook.replyCharacterLimit();
    FUZZ_CHECK(limit >= 80 && limit <= 4000);
    QStringList notices;
    const ResponderPlaybook tidy = playbook.withinLimits(notices);
    QStringList again;
    FUZZ_CHECK(tidy.withinLimits(again) == tidy);
    FUZZ_CHECK(again.isEmpty());
    for (const ResponderPlaybook* kept : std::initializer_list<const ResponderPlaybook*>{&playbook, &tidy}) {
        const QByteArray written = OrvaneCoding::encode(*kept);
        try {
            if (!(OrvaneCoding::decode<ResponderPlaybook>(written) == *kept)) {
                std::fprintf(stderr, "the playbook reads back differently from %s\n", written.constData());
                FUZZ_CHECK(false);
            }
        } catch (const DecodingError& error) {
            std::fprintf(stderr, "the written playbook does not read: %s\n%s\n", error.what(),
                         written.constData());
            FUZZ_CHECK(false);
        }
    }
    // What the editor accepts is within its limits already.
    try {
        const ResponderPlaybook valid = playbook.validated();
        QStringList none;
        FUZZ_CHECK(valid.withinLimits(none) == valid);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzQuietQtLogs();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    checkLenient<AgentJournalStore::File>("journal.json", bytes, &AgentJournalStore::decode,
                                          &AgentJournalStore::encode);
    checkLenient<AgentConfiguration>("configuration.json", bytes, &agentfile::decodeConfiguration,
                                     &agentfile::encodeConfiguration);
    checkPlaybook(bytes);
    return 0;
}
