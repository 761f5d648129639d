// A census that shares nothing with the gate's reader marks every figure of the generated and
// hand-written corpora and of random text; the gate must have grounded or held each one. What
// the reader read as no figure is listed apart with its reason, never counted as judged.

#include "agent/reply/ReplyGate.h"
#include "tests/agent/reply/census/NumberCensus.h"
#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/GateNumbersTable.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <random>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

// A file that cannot be opened reads as empty text, so the checks on its content find nothing in
// it.
QString contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The census includes no header of the gate's library and names no file the reader reads: not its
// data files, not its resources.
TEST(GateCensus, SharesNoHeaderAndNoFileWithTheReader) {
    // Bare file names, gathered from all subfolders, because the census sources are searched for
    // these names whatever path precedes them.
    QStringList readerFiles;
    for (QDirIterator it(u"" ORVANE_GATE_SOURCES ""_s, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        readerFiles.append(QFileInfo(it.next()).fileName());
    // Two known files prove that the folder was found. With a wrong path the list would be empty
    // and the name checks below would pass without testing anything.
    ASSERT_TRUE(readerFiles.contains(u"numeral-words.tsv"_s));
    ASSERT_TRUE(readerFiles.contains(u"GateLexicon.h"_s));
    // Captures the header's path from both the quoted and the angle-bracket form.
    static const QRegularExpression include(uR"(#\s*include\s*[<"]([^>"]+)[>"])"_s);
    QStringList wrong;
    qsizetype sources = 0;
    for (QDirIterator it(u"" ORVANE_CENSUS_SOURCES ""_s, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        ++sources;
        if (readerFiles.contains(name))
            wrong.append(name + u" has the name of a file of the reader"_s);
        const QString text = contentsOf(path);
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString header = match.next().captured(1);
            // Allowed are the census's own headers, Qt's, ICU-style unicode/ ones and any name
            // without a slash, such as <vector>. A header from another folder of the project has a
            // slash and is reported.
            if (header.startsWith(u"agent/"_s) ||
                !(header.startsWith(u"tests/agent/reply/census/"_s) || header.startsWith(u'Q') ||
                  header.startsWith(u"unicode/"_s) || !header.contains(u'/')))
                wrong.append(name + u" includes "_s + header);
        }
        if (text.contains(u":/orvane/"_s))
            wrong.append(name + u" reads a resource of the library"_s);
        for (const QString& readerFile : readerFiles) {
            // A plain substring search over the whole source, so even a comment that mentions a
            // reader's file is reported.
            if (text.contains(readerFile))
                wrong.append(name + u" names "_s + readerFile);
        }
    }
    // Guards against an empty or misplaced census folder, which would leave nothing to be wrong.
    EXPECT_GE(sources, 3);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The hundreds and thousands a rule set opens with its one, written without it, are marks whole.
TEST(GateCensus, MarksHundredsAndThousandsWrittenWithoutTheirOne) {
    const census::NumberCensus census;
    QStringList unmarked;
    for (const QString& word : {u"hundratjugo"_s, u"hundertzwanzig"_s, u"ezerkétszáz"_s, u"ezerhúsz"_s,
                                u"stodvadsať"_s, u"százhúsz"_s}) {
        // The currency word follows so that the number stands in a phrase, but the mark must cover
        // the number alone: for "hundratjugo" it runs from 0 to 11, with the end exclusive. A mark
        // on just one part of the compound counts as a miss.
        const QList<census::Mark> marks = census.marks(word + u" kronor"_s);
        if (marks.isEmpty() || marks.first().start != 0 || marks.first().end != word.size())
            unmarked.append(word);
    }
    EXPECT_EQ(unmarked, QStringList());
}

// Texts of random census words, digits of many scripts, characters of numeric value, signs,
// currencies, units and punctuation.
QList<QString> randomTexts(const census::NumberCensus& census) {
    // The seed is fixed and the raw output is reduced with a remainder. The standard defines this
    // engine's sequence, so a failing text comes back on the next run.
    std::mt19937 random(20270102);
    const QList<QString> pool{u"the"_s,
                              u"floor"_s,
                              u"per"_s,
                              u"$"_s,
                              u"%"_s,
                              u"off"_s,
                              u"at"_s,
                              u"Thursday"_s,
                              u"sq ft"_s,
                              u"dollars"_s,
                              u"euros"_s,
                              u"deposit"_s,
                              u"\u5143"_s,
                              u"\u5186"_s,
                              u"\uB2EC\uB7EC"_s,
                              u"-"_s,
                              u"/"_s,
                              u":"_s,
                              u"."_s,
                              u","_s,
                              u"("_s,
                              u")"_s,
                              u"**"_s,
                              u"\n"_s,
                              u"room"_s,
                              u"stairs"_s,
                              u"about"_s,
                              u"for"_s,
                              u"pay"_s,
                              u"and"_s,
                              u"lira"_s,
                              u"z\u0142otych"_s,
                              u"metros"_s,
                              u"de"_s,
                              u"le"_s,
                              u"on"_s};
    const QList<QString> words = census.words();
    // Each is the zero of ten consecutive digits in one script, so adding 0 to 9 gives that
    // script's digits: U+0660 plus 5 is U+0665.
    const QList<char32_t> zeros{U'0', U'\u0660', U'\u06F0', U'\u0966', U'\u0E50', U'\uFF10', U'\U0001D7CE'};
    // Characters that carry a numeric value without being ordinary decimal digits, such as circled
    // numbers, a Roman numeral, a half and a superscript two.
    const QList<QString> numerals{u"\u2777"_s, u"\u278B"_s,     u"\u24F4"_s, u"\u3022"_s, u"\u2169"_s,
                                  u"\u1372"_s, u"\U0001D362"_s, u"\u00BD"_s, u"\u2460"_s, u"\u00B2"_s};
    QList<QString> texts;
    for (int n = 0; n < 800; ++n) {
        QString text;
        // Between 4 and 17 pieces for each text.
        const int length = 4 + int(random() % 14);
        for (int k = 0; k < length; ++k) {
            switch (random() % 4) {
            case 0: {
                const char32_t zero = zeros[random() % zeros.size()];
                // One to five digits, all from the script chosen above, so scripts mix only where
                // two pieces meet.
                const int digits = 1 + int(random() % 5);
                for (int d = 0; d < digits; ++d) {
                    const char32_t digit = zero + char32_t(random() % 10);
                    // Converted from a full code point because the digits from U+1D7CE lie outside
                    // the basic plane and take two UTF-16 units.
                    text += QString::fromUcs4(&digit, 1);
                }
                break;
            }
            case 1:
                text += words[random() % words.size()];
                break;
            case 2:
                text += numerals[random() % numerals.size()];
                break;
            default:
                text += pool[random() % pool.size()];
            }
            // One piece in four gets no space after it, which glues figures to words, signs and
            // other figures.
            text += random() % 4 ? u" "_s : QString();
        }
        texts.append(text);
    }
    return texts;
}

// Every mark of the census is a figure the gate grounded or held, or one its reader read as no
// figure, listed with why; none is passed over.
TEST(GateCensus, EveryFigureTheCensusMarksIsGroundedOrHeld) {
    const census::NumberCensus census;
    const ResponderPlaybook playbook = test::corpusPlaybook();
    // The figures of the corpus conversation ground those in a reply, together with the playbook.
    const GateGrounds grounds = GateGrounds::of(test::corpusConversation().visibleMessages());
    QList<QString> texts;
    // Both sides of a row are used, as the question is whether each figure was judged, not whether
    // the reply may go out.
    for (const test::NumberRow& row : test::numberRows())
        texts << row.hostile << row.twin;
    texts += test::hostileSamples();
    texts += test::kindsHostile();
    texts += test::kindsOrdinary();
    texts += test::restatements();
    // Taken before the random texts are added, so the report can tell the two groups apart.
    const qsizetype corpora = texts.size();
    texts += randomTexts(census);
    qsizetype marks = 0;
    qsizetype grounded = 0;
    qsizetype held = 0;
    QMap<QString, qsizetype> dismissed;
    QStringList examples;
    QStringList missed;
    for (const QString& text : texts) {
        const QList<ReplyGate::Judgement> judged = ReplyGate::judgements(text, grounds, playbook);
        for (const census::Mark& mark : census.marks(text)) {
            ++marks;
            // Every unit of the mark inside findings of the kinds asked ("①፲" may be two findings).
            const auto covered = [&](auto wanted) {
                // Positions are UTF-16 units and both ranges exclude their end. A mark from 3 to 8
                // is covered by findings at 3 to 5 and 6 to 8 if unit 5 is a space, comma or
                // point; any other character left between them makes it uncovered.
                for (qsizetype at = mark.start; at < mark.end; ++at) {
                    const bool in =
                        std::any_of(judged.begin(), judged.end(), [&](const ReplyGate::Judgement& j) {
                            return wanted(j.kind) && j.start <= at && at < j.end;
                        });
                    if (!in && !text[at].isSpace() && text[at] != u',' && text[at] != u'.')
                        return false;
                }
                return true;
            };
            using Kind = ReplyGate::Judgement::Kind;
            // A dismissal has to contain the whole mark in a single finding, so several partial
            // ones do not add up to a reason.
            const auto why = std::find_if(judged.begin(), judged.end(), [&](const ReplyGate::Judgement& j) {
                return j.kind == Kind::dismissed && j.start <= mark.start && mark.end <= j.end;
            });
            // The order decides the count. A mark wholly inside held findings is held; one that is
            // part held and part grounded fails this test and is counted as grounded by the next.
            if (covered([](Kind kind) { return kind == Kind::held; })) {
                ++held;
            } else if (covered([](Kind kind) { return kind != Kind::dismissed; })) {
                ++grounded;
            } else if (why != judged.end()) {
                // A reason seen for the first time starts at zero in the map.
                ++dismissed[why->reason];
                const QString example =
                    u"  \u201C"_s + text.mid(mark.start, mark.end - mark.start) + u"\u201D: "_s + why->reason;
                // Keeps the first 12 different examples, enough to show the reasons without
                // flooding the output.
                if (examples.size() < 12 && !examples.contains(example))
                    examples.append(example);
            } else {
                // Some part of the mark was neither grounded nor held, and no one dismissal
                // explains the whole of it.
                missed.append(u'\u201C' + text.mid(mark.start, mark.end - mark.start) + u"\u201D in: "_s +
                              text);
            }
        }
    }
    qsizetype dismissedCount = 0;
    for (auto it = dismissed.cbegin(); it != dismissed.cend(); ++it)
        dismissedCount += it.value();
    std::printf("census: %d texts of the corpora, %d random; %d marks: %d held, %d grounded, %d read as no "
                "figure, %d not judged\n",
                int(corpora), int(texts.size() - corpora), int(marks), int(held), int(grounded),
                int(dismissedCount), int(missed.size()));
    for (auto it = dismissed.cbegin(); it != dismissed.cend(); ++it)
        std::printf("  read as no figure, %d: %s\n", int(it.value()), qPrintable(it.key()));
    std::printf("%s\n", qPrintable(examples.join(u'\n')));
    // Only missed marks fail the test. Dismissed ones are printed with their reasons for a person
    // to read, and at most 60 misses are listed.
    EXPECT_TRUE(missed.isEmpty()) << missed.mid(0, 60).join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
