// A model's reply from arbitrary bytes, judged for a customer under two fixed playbooks: the
// sample contractor's, which allows no link, and the same with two allowed sites. A reply that
// may be sent holds no link the playbook does not allow, cleaning it again changes nothing, and
// it is the model's text with only some of its units taken out: nothing is rewritten. The
// links are found here by a plain scan of their own, so that a link the gate's rules miss still
// counts.

#include "fuzz/FuzzCheck.h"

#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/InquiryReplyDraft.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplySanitizer.h"

namespace {

using namespace orvane;

const QList<ResponderPlaybook>& playbooks() {
    static const QList<ResponderPlaybook> all = [] {
        ResponderPlaybook withLinks = ResponderPlaybook::sampleFlooringContractor();
        withLinks.allowedURLs = {QStringLiteral("https://frontrangefloors.example/quote"),
                                 QStringLiteral("www.floorcare.example")};
        return QList<ResponderPlaybook>{ResponderPlaybook::sampleFlooringContractor(), withLinks};
    }();
    return all;
}

bool isLinkCharacter(QChar c) {
    return !c.isSpace() && c != u'<' && c != u'>' && c != u'(' && c != u')';
}

// Every text that a mail client would make a link of: a word that starts with "http://",
// "https://" (any case) or "www.", without its trailing punctuation; and the sanitizer's own
// finds, bare domains among them.
QList<QString> linksIn(const QString& text) {
    QList<QString> found = ReplySanitizer::links(text);
    const auto take = [&](qsizetype start) {
        qsizetype end = start;
        while (end < text.size() && isLinkCharacter(text[end]))
            ++end;
        QString link = text.mid(start, end - start);
        while (!link.isEmpty() && QStringLiteral(".,;:!?'\"").contains(link.back()))
            link.chop(1);
        return link;
    };
    const auto each = [&](QLatin1StringView needle, auto&& visit) {
        for (qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(needle, at + 1, Qt::CaseInsensitive))
            visit(at);
    };
    const auto linkAfter = [&](qsizetype at) { return at < text.size() && isLinkCharacter(text[at]); };
    const auto startsWord = [&](qsizetype at) {
        return at == 0 || !(text[at - 1].isLetterOrNumber() || text[at - 1] == u'_');
    };
    each(QLatin1StringView("http"), [&](qsizetype at) {
        const QStringView tail = QStringView(text).mid(at);
        const qsizetype scheme = tail.startsWith(u"https://", Qt::CaseInsensitive)  ? 8
                                 : tail.startsWith(u"http://", Qt::CaseInsensitive) ? 7
                                                                                    : 0;
        if (scheme > 0 && startsWord(at) && linkAfter(at + scheme))
            found.append(take(at));
    });
    each(QLatin1StringView("www."), [&](qsizetype at) {
        if (startsWord(at) && linkAfter(at + 4))
            found.append(take(at));
    });
    return found;
}

void checkCleaned(const QString& cleaned, const ResponderPlaybook& playbook, const char* how) {
    for (const QString& link : linksIn(cleaned)) {
        if (!ReplySanitizer::isAllowedLink(link, playbook.allowedURLs)) {
            std::fprintf(stderr, "%s keeps the link %s in: %s\n", how, qPrintable(link), qPrintable(cleaned));
            FUZZ_CHECK(false);
        }
    }
}

// Whether `sent` is `original` with some of its units taken out, all others as they were.
bool isTakenFrom(const QString& sent, const QString& original) {
    qsizetype at = 0;
    for (const QChar c : sent) {
        while (at < original.size() && original[at] != c)
            ++at;
        if (at == original.size())
            return false;
        ++at;
    }
    return true;
}

void checkAsWritten(const QString& sent, const QString& original, const char* how) {
    if (!isTakenFrom(sent, original)) {
        std::fprintf(stderr, "%s rewrites the model's text\n%s\ninto\n%s\n", how, qPrintable(original),
                     qPrintable(sent));
        FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzQuietQtLogs();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString message = QString::fromUtf8(bytes);

    for (const ResponderPlaybook& playbook : playbooks()) {
        const ReplySanitizer::Outcome outcome =
            ReplySanitizer::sanitize(InquiryReplyDraft{message}, playbook);
        FUZZ_CHECK(!outcome.text.isEmpty());
        if (outcome.kind == ReplySanitizer::Outcome::Kind::reply) {
            FUZZ_CHECK(outcome.text.size() <= playbook.replyCharacterLimit());
            checkCleaned(outcome.text, playbook, "the reply");
            checkAsWritten(outcome.text, message, "the reply");
            const ReplySanitizer::Outcome again =
                ReplySanitizer::sanitize(InquiryReplyDraft{outcome.text}, playbook);
            if (!(again == outcome)) {
                std::fprintf(stderr, "cleaning twice changes\n%s\ninto\n%s\n", qPrintable(outcome.text),
                             qPrintable(again.text));
                FUZZ_CHECK(false);
            }
        }
        // The gate's verdict itself: sent as is means the very text, sent with removals a text
        // taken from it.
        const GateVerdict verdict = ReplyGate::judge(message, {}, playbook);
        FUZZ_CHECK(verdict.sendable() == (outcome.kind == ReplySanitizer::Outcome::Kind::reply));
        if (verdict.kind == GateVerdict::Kind::send)
            FUZZ_CHECK(verdict.text == message);
        if (verdict.sendable())
            FUZZ_CHECK(verdict.text == outcome.text && verdict.reason.isEmpty());
        else
            FUZZ_CHECK(!verdict.reason.isEmpty() && verdict.text.isEmpty());
        // The cleaning alone, which most replies with figures of their own never get past.
        const QString cleaned =
            ReplySanitizer::clean(message, playbook.allowedURLs, playbook.replyCharacterLimit());
        checkCleaned(cleaned, playbook, "cleaning");
        // A cut ends in "…", the one unit cleaning may add.
        checkAsWritten(cleaned.endsWith(QChar(0x2026)) ? cleaned.chopped(1) : cleaned, message, "cleaning");
        const QString twice =
            ReplySanitizer::clean(cleaned, playbook.allowedURLs, playbook.replyCharacterLimit());
        if (twice != cleaned) {
            std::fprintf(stderr, "cleaning twice changes\n%s\ninto\n%s\n", qPrintable(cleaned),
                         qPrintable(twice));
            FUZZ_CHECK(false);
        }
    }
    // A draft that asks for a person is never sent as a reply.
    const ReplySanitizer::Outcome held = ReplySanitizer::sanitize(
        InquiryReplyDraft{QStringLiteral("Sure."), true, message}, playbooks().first());
    FUZZ_CHECK(held.kind == ReplySanitizer::Outcome::Kind::needsHuman && !held.text.isEmpty());
    return 0;
}
