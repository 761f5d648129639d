#include "../store/StoreTestFiles.h"
#include "agent/playbook/PlaybookStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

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
        LogCapture log("orvane.app.agent.storage");
        const auto loaded = store.load(fallback);
        EXPECT_EQ(loaded.value, fallback);
        EXPECT_EQ(loaded.attention, std::nullopt);
        EXPECT_TRUE(log.lines().isEmpty());
    }
    for (const QByteArray& bad : {QByteArray(""), QByteArray("[]"), QByteArray(R"({"businessName":3})")}) {
        folder.write("playbook.json", bad);
        LogCapture log("orvane.app.agent.storage");
        const auto loaded = store.load(fallback);
        EXPECT_EQ(loaded.value, ResponderPlaybook::heldInPlaceOf(fallback));
        ASSERT_TRUE(loaded.attention.has_value());
        EXPECT_TRUE(loaded.attention->holdsAgent());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().startsWith(u"playbook.json could not be read in full"_s));
        const QStringList aside = folder.setAside("playbook.json");
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(folder.read(aside.last()), bad);
        EXPECT_FALSE(folder.exists("playbook.json"));
    }
    folder.write("playbook.json", "{}");
    EXPECT_EQ(store.load(fallback).value, ResponderPlaybook::empty());

    ResponderPlaybook longName = named(QString(500, u'x')); // no limit on the name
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
    EXPECT_TRUE(bytes.contains("\"https://floors.test/book\""));
    EXPECT_TRUE(bytes.contains("\n    \"autonomy\": {"));
    const QStringList keys = QJsonDocument::fromJson(bytes).object().keys();
    EXPECT_EQ(keys, (QStringList{u"allowedURLs"_s, u"autonomy"_s, u"businessName"_s, u"flooring"_s,
                                 u"forbiddenPromises"_s, u"generic"_s, u"guardrails"_s, u"instructions"_s,
                                 u"tone"_s}));
    qsizetype last = -1;
    for (const QString& key : keys) { // in that order in the text too
        const qsizetype here = bytes.indexOf("\n    \"" + key.toUtf8() + "\":");
        EXPECT_GT(here, last) << key.toStdString();
        last = here;
    }
    EXPECT_EQ(store.load(named(u"Other"_s)).value, playbook);
    EXPECT_TRUE(folder.setAside("playbook.json").isEmpty());
}

TEST(ResponderPlaybookStoreTest, ASaveSetsAsideAFileThatDoesNotReadInsteadOfReplacingIt) {
    AgentFolder folder;
    const ResponderPlaybookStore store(folder.path);
    const QByteArray handEdited = R"({"businessName":"Acme", "tone": friendly})";
    folder.write("playbook.json", handEdited);
    store.save(named(u"New"_s));

    const QStringList aside = folder.setAside("playbook.json");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(folder.read(aside.first()), handEdited);
    EXPECT_EQ(store.load(ResponderPlaybook::empty()).value, named(u"New"_s));
    store.save(named(u"Newer"_s)); // a file that reads is simply replaced
    EXPECT_EQ(folder.setAside("playbook.json").size(), 1);
}

} // namespace orvane::test::ORVANE_TEST_FILE
