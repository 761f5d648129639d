/*
 * Checks how a playbook is read from and written to playbook.json in a folder on disk. A load
 * returns the value to use and, where a person should know something, an attention notice. A
 * missing file quietly gives the fallback, numbers out of range are corrected, and a file that
 * cannot be read is moved aside while the fallback is returned in held form. A save also moves an
 * unreadable file aside before it writes. Each test or table row makes its own AgentFolder, so no
 * file is left over from another.
 */
#include "../store/StoreTestFiles.h"
#include "agent/playbook/PlaybookStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// Only the name differs from an empty playbook, so a comparison shows which of several playbooks
// came back.
ResponderPlaybook named(const QString& name) {
    ResponderPlaybook playbook = ResponderPlaybook::empty();
    playbook.businessName = name;
    return playbook;
}

TEST(ResponderPlaybookStoreTest, LoadGivesTheFallbackForNoFileAndHoldsItInPlaceOfAFileThatDoesNotRead) {
    AgentFolder folder;
    const ResponderPlaybookStore store(folder.path);
    const ResponderPlaybook fallback = named(u"Fallback"_s);
    {
        // The capture lives in its own block, so it ends before the loop below starts captures of
        // its own.
        LogCapture log("orvane.app.agent.storage");
        const auto loaded = store.load(fallback);
        EXPECT_EQ(loaded.value, fallback);
        // Having no file is a normal state, so there is neither a notice nor a log line.
        EXPECT_EQ(loaded.attention, std::nullopt);
        EXPECT_TRUE(log.lines().isEmpty());
    }
    // These fail at different stages: no JSON at all, valid JSON that is not an object, and an
    // object with a number where the name must be text.
    for (const QByteArray& bad : {QByteArray(""), QByteArray("[]"), QByteArray(R"({"businessName":3})")}) {
        folder.write("playbook.json", bad);
        LogCapture log("orvane.app.agent.storage");
        const auto loaded = store.load(fallback);
        EXPECT_EQ(loaded.value, ResponderPlaybook::heldInPlaceOf(fallback));
        ASSERT_TRUE(loaded.attention.has_value());
        EXPECT_TRUE(loaded.attention->holdsAgent());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().startsWith(u"playbook.json could not be read in full"_s));
        // The folder is kept through all three rounds, so copies from earlier rounds are still
        // listed. The last one belongs to this round.
        const QStringList aside = folder.setAside("playbook.json");
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(folder.read(aside.last()), bad);
        // The file is moved and not copied, so nothing unreadable is left under the name that the
        // next load opens.
        EXPECT_FALSE(folder.exists("playbook.json"));
    }
    // An empty object counts as readable. Its absent members take the values of an empty playbook,
    // not those of the fallback.
    folder.write("playbook.json", "{}");
    EXPECT_EQ(store.load(fallback).value, ResponderPlaybook::empty());

    ResponderPlaybook longName = named(QString(500, u'x')); // no limit on the name
    // One store object saves and another loads, so the value has to come from the file.
    ResponderPlaybookStore(folder.path).save(longName);
    EXPECT_EQ(store.load(fallback).value, longName);
}

TEST(ResponderPlaybookStoreTest, SaveMakesTheFolderAndWritesSortedIndentedJSONWithPlainSlashes) {
    AgentFolder folder;
    const ResponderPlaybookStore store(folder.path);
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.allowedURLs = {u"https://floors.test/book"_s};
    store.save(playbook);

    const QByteArray bytes = folder.read("playbook.json");
    // JSON also permits a slash to be written with a backslash before it, so the plain form has to
    // be checked in the raw bytes.
    EXPECT_TRUE(bytes.contains("\"https://floors.test/book\""));
    EXPECT_TRUE(bytes.contains("\n    \"autonomy\": {"));
    const QStringList keys = QJsonDocument::fromJson(bytes).object().keys();
    EXPECT_EQ(keys, (QStringList{u"allowedURLs"_s, u"autonomy"_s, u"businessName"_s, u"flooring"_s,
                                 u"forbiddenPromises"_s, u"generic"_s, u"guardrails"_s, u"instructions"_s,
                                 u"tone"_s}));
    // QJsonObject returns its keys sorted whatever their order in the file, so the check above
    // says nothing about the text itself. Starting at -1 lets the first key stand anywhere, while
    // a key that is not found gives -1 and fails the comparison.
    qsizetype last = -1;
    for (const QString& key : keys) { // in that order in the text too
        // The line break and exactly four spaces match top-level keys only, since nested ones are
        // indented further.
        const qsizetype here = bytes.indexOf("\n    \"" + key.toUtf8() + "\":");
        EXPECT_GT(here, last) << key.toStdString();
        last = here;
    }
    // The fallback has a different name, so an equal result can only have come from the file.
    EXPECT_EQ(store.load(named(u"Other"_s)).value, playbook);
    EXPECT_TRUE(folder.setAside("playbook.json").isEmpty());
}

TEST(ResponderPlaybookStoreTest, ASaveSetsAsideAFileThatDoesNotReadInsteadOfReplacingIt) {
    AgentFolder folder;
    const ResponderPlaybookStore store(folder.path);
    // The word friendly has no quotes, which makes the whole text invalid JSON.
    const QByteArray handEdited = R"({"businessName":"Acme", "tone": friendly})";
    folder.write("playbook.json", handEdited);
    // There is no load before this save, so the save itself has to find out that the existing file
    // does not read.
    store.save(named(u"New"_s));

    const QStringList aside = folder.setAside("playbook.json");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(folder.read(aside.first()), handEdited);
    EXPECT_EQ(store.load(ResponderPlaybook::empty()).value, named(u"New"_s));
    store.save(named(u"Newer"_s)); // a file that reads is simply replaced
    // The count is still one, from the first save: the readable file was replaced without a copy
    // being kept.
    EXPECT_EQ(folder.setAside("playbook.json").size(), 1);
}

// Builds file content with one number changed inside a section. The change is made in the JSON, so
// the file holds the number exactly as given, even one outside the permitted range.
QByteArray withMember(const ResponderPlaybook& playbook, const QString& section, const QString& key,
                      const QJsonValue& value) {
    QJsonObject o = encodeValue(playbook).toObject();
    QJsonObject inner = o.value(section).toObject();
    inner.insert(key, value);
    // toObject returned a copy of the section, so it has to be put back or the change would be
    // lost.
    o.insert(section, inner);
    return QJsonDocument(o).toJson();
}

// A hand-edited number beyond the editor's range takes the nearest bound, never a default that
// may be far more than the person meant; a limit of 0 switches off what it limits.
TEST(ResponderPlaybookStoreTest, NumbersBeyondTheEditorsRangeTakeTheNearestBoundAndThePersonIsTold) {
    // The sample is validated first, so the changed number is the only thing a load has to
    // correct.
    const ResponderPlaybook sample = ResponderPlaybook::sampleFlooringContractor().validated();
    struct Case {
        const char* name;
        QByteArray bytes;
        // Applied to a copy of the sample, this gives the playbook that the load must return.
        std::function<void(ResponderPlaybook&)> expected;
    };
    const QList<Case> cases{
        {"no writes an hour", withMember(sample, u"autonomy"_s, u"maxWritesPerHour"_s, 0),
         [](ResponderPlaybook& p) {
             // The lowest limit is 1, which would permit a write where 0 meant none. The three
             // kinds of write are therefore switched off as well.
             p.autonomy.maxWritesPerHour = 1;
             p.autonomy.followUps = p.autonomy.quoteDrafts = p.autonomy.memory = false;
         }},
        {"no writes a day", withMember(sample, u"autonomy"_s, u"maxWritesPerDay"_s, 0),
         [](ResponderPlaybook& p) {
             // The hourly limit may not exceed the daily one, so a day corrected to 1 pulls the
             // hour down to 1 too.
             p.autonomy.maxWritesPerHour = 1;
             p.autonomy.maxWritesPerDay = 1;
             p.autonomy.followUps = p.autonomy.quoteDrafts = p.autonomy.memory = false;
         }},
        // A quote draft is three writes: fewer an hour or a day never let one through.
        {"two writes an hour", withMember(sample, u"autonomy"_s, u"maxWritesPerHour"_s, 2),
         [](ResponderPlaybook& p) {
             // 2 is within range and stays, and only quote drafts are switched off.
             p.autonomy.maxWritesPerHour = 2;
             p.autonomy.quoteDrafts = false;
         }},
        {"fewer a day than a quote draft", withMember(sample, u"autonomy"_s, u"maxWritesPerDay"_s, 1),
         [](ResponderPlaybook& p) {
             // 1 is a permitted daily limit, so unlike the case with 0, follow-ups and memory stay
             // on.
             p.autonomy.maxWritesPerHour = 1;
             p.autonomy.maxWritesPerDay = 1;
             p.autonomy.quoteDrafts = false;
         }},
        {"no follow-ups", withMember(sample, u"autonomy"_s, u"maxFollowUpsPerConversation"_s, 0),
         [](ResponderPlaybook& p) {
             // Only follow-ups depend on this limit, so the other kinds of write keep their
             // settings.
             p.autonomy.maxFollowUpsPerConversation = 1;
             p.autonomy.followUps = false;
         }},
        {"no replies an hour", withMember(sample, u"guardrails"_s, u"maxRepliesPerConversationPerHour"_s, 0),
         [](ResponderPlaybook& p) { p.guardrails.maxRepliesPerConversationPerHour = 1; }},
        {"follow-ups due in 500 hours", withMember(sample, u"autonomy"_s, u"followUpWithinHours"_s, 500),
         [](ResponderPlaybook& p) { p.autonomy.followUpWithinHours = 168; }},
        {"more a day than the ceiling", withMember(sample, u"autonomy"_s, u"maxWritesPerDay"_s, 900),
         [](ResponderPlaybook& p) { p.autonomy.maxWritesPerDay = 150; }},
        {"fewer a day than an hour", withMember(sample, u"autonomy"_s, u"maxWritesPerDay"_s, 5),
         [](ResponderPlaybook& p) {
             // 5 a day is kept and the hour comes down to meet it. Quote drafts stay on, since 5
             // leaves room for their three writes.
             p.autonomy.maxWritesPerDay = 5;
             p.autonomy.maxWritesPerHour = 5;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentFolder folder;
        folder.write("playbook.json", c.bytes);
        const auto loaded = ResponderPlaybookStore(folder.path).load(ResponderPlaybook::empty());
        ResponderPlaybook expected = sample;
        c.expected(expected);
        EXPECT_EQ(loaded.value, expected);
        // A corrected number does not hold the agent: the playbook is used and the person is only
        // told.
        EXPECT_FALSE(loaded.value.heldForPerson);
        ASSERT_TRUE(loaded.attention.has_value());
        // Written back as it is used, so the next start reads it without a notice.
        EXPECT_EQ(ResponderPlaybookStore(folder.path).load(ResponderPlaybook::empty()).value, expected);
    }
}

// What an earlier version saved with padding is used as this one saves it.
TEST(ResponderPlaybookStoreTest, ReasonsSavedWithPaddingAreTrimmedOnLoad) {
    ResponderPlaybook padded = ResponderPlaybook::sampleFlooringContractor().validated();
    padded.flooring.reasons.outsideServiceArea = u"  We do not serve this area.\n"_s;
    padded.flooring.reasons.noAvailability = u"\tNo times this week. "_s;
    AgentFolder folder;
    // The file is written directly, without a save, so the padding is certain to be in it when the
    // load reads it.
    folder.write("playbook.json", QJsonDocument(encodeValue(padded).toObject()).toJson());
    const auto loaded = ResponderPlaybookStore(folder.path).load(ResponderPlaybook::empty());
    EXPECT_EQ(loaded.value.flooring.reasons.outsideServiceArea, u"We do not serve this area."_s);
    EXPECT_EQ(loaded.value.flooring.reasons.noAvailability, u"No times this week."_s);
    // Unlike a corrected number, trimmed text brings no notice.
    EXPECT_EQ(loaded.attention, std::nullopt);
}

// A FIFO would block the start, a link to an endless device would fill the memory: only a
// regular file of a playbook's size is read, anything else holds the agent and says why.
TEST(ResponderPlaybookStoreTest, OnlyARegularFileOfAPlaybooksSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void(const AgentFolder&)> make;
    };
    const QList<Case> cases{
        {"a FIFO",
         [](const AgentFolder& f) {
             // Neither mkfifo nor a link creates missing parent folders, so the folder has to
             // exist first.
             QDir().mkpath(f.path);
             // A failed ASSERT leaves only this lambda, and the test goes on with the load.
             ASSERT_EQ(mkfifo(QFile::encodeName(f.file(u"playbook.json"_s)).constData(), 0600), 0);
         }},
        {"a link to an endless device",
         [](const AgentFolder& f) {
             QDir().mkpath(f.path);
             ASSERT_TRUE(QFile::link(u"/dev/zero"_s, f.file(u"playbook.json"_s)));
         }},
        {"a file far larger than a playbook",
         [](const AgentFolder& f) {
             // The content is valid JSON with more than 2 MiB of text, so it is the size that must
             // cause the refusal, not the syntax.
             f.write("playbook.json", "{\"instructions\": \"" + QByteArray(2 * 1024 * 1024, 'x') + "\"}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentFolder folder;
        c.make(folder);
        const ResponderPlaybook fallback = named(u"Fallback"_s);
        const auto loaded = ResponderPlaybookStore(folder.path).load(fallback);
        EXPECT_EQ(loaded.value, ResponderPlaybook::heldInPlaceOf(fallback));
        ASSERT_TRUE(loaded.attention.has_value());
        EXPECT_TRUE(loaded.attention->holdsAgent());
        // exists follows a link and is false when the target is missing, so a link that was left
        // behind needs the second check.
        EXPECT_FALSE(QFileInfo::exists(folder.file(u"playbook.json"_s)) ||
                     QFileInfo(folder.file(u"playbook.json"_s)).isSymLink());
    }
}

} // namespace orvane::test::ORVANE_TEST_FILE
