/*
 * Pins down the value types behind an assistant session: events, context budgets, tool cards,
 * transcript items, checkpoints, snapshots, prompts and recaps. Most tests build a value directly,
 * put it through one operation and compare the whole result, so exact wording, field order and
 * cut-off lengths are part of what is checked. Events feed a transcript, whose items hold the
 * cards; items and a checkpoint together make up the snapshot that is encoded and read back. The
 * encoding tests edit compact JSON text by hand, so they depend on its key order and lack of
 * spaces.
 */
#include "ai/session/AssistantCopy.h"
#include "ai/session/AssistantItem.h"
#include "ai/session/AssistantPrompts.h"
#include "ai/session/AssistantTranscript.h"
#include "ai/session/ChatCheckpoint.h"
#include "ai/session/ChatModelProfile.h"
#include "ai/session/ContextBudget.h"
#include "ai/session/Recap.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {
namespace {

// Passes through QJsonObject, which keeps its keys sorted, and prints without spaces. The literal
// comparisons and the replace() edits below match only because of this.
template <class T>
QByteArray encoded(const T& value) {
    return QJsonDocument(encodeValue(value).toObject()).toJson(QJsonDocument::Compact);
}

template <class T>
T decoded(const QByteArray& json) {
    return OrvaneCoding::decode<T>(json);
}

TEST(AssistantEventTest, ErrorKindReadsOnlyItsExactRawValue) {
    EXPECT_EQ(errorKindFromWire("budget"), AssistantEvent::ErrorKind::budget);
    // No case folding and no trimming: a near miss reads as no kind at all instead of being mapped
    // to a similar one.
    EXPECT_EQ(errorKindFromWire("Budget"), std::nullopt);
    EXPECT_EQ(errorKindFromWire(" context"), std::nullopt);
    EXPECT_NE(AssistantEvent::makeText("a"), AssistantEvent::makeDone("a"));
    // Arguments are compared as raw text, so two spellings of the same empty JSON object make
    // different events.
    EXPECT_NE(AssistantEvent::makeToolCall("c", "t", "{}"), AssistantEvent::makeToolCall("c", "t", "{ }"));
    EXPECT_NE(AssistantEvent::makeError(AssistantEvent::ErrorKind::context, "m"),
              AssistantEvent::makeError(AssistantEvent::ErrorKind::generation, "m"));
    EXPECT_FALSE(AssistantEvent::makeToolCall("c", "t", "{}").isTerminal());
    EXPECT_TRUE(AssistantEvent::makeError(AssistantEvent::ErrorKind::cancelled, "").isTerminal());
}

TEST(ContextUsageTest, BudgetArithmeticFollowsTheWorkedValues) {
    struct Row {
        qint64 limit, margin, budget;
    };
    // The margin is a twentieth of the limit, rounded down, but at least 128: 4096 / 20 gives 204,
    // while 2560 / 20 gives just 128. The first three budgets equal limit - 1024 - margin, as in
    // 2048 - 1024 - 128 = 896, and go negative for a tiny window. The larger ones equal 70% of the
    // limit rounded down, as in 4096 * 0.7 = 2867, which is below 4096 - 1024 - 204 = 2868.
    for (const Row& row : {Row{1000, 128, -152}, Row{2048, 128, 896}, Row{2560, 128, 1408},
                           Row{4096, 204, 2867}, Row{8192, 409, 5734}, Row{32768, 1638, 22937}}) {
        const auto usage = ContextBudget::usage(row.limit, 0, ContextUsage::Measurement::exact);
        EXPECT_EQ(ContextBudget::safetyMargin(usage), row.margin) << row.limit;
        EXPECT_EQ(ContextBudget::inputBudget(usage), row.budget) << row.limit;
    }
    // The budget here is -152, so even zero use is above it; an empty conversation still must not
    // ask for compaction, as it has nothing to compact. One token is enough to change the answer.
    EXPECT_FALSE(
        ContextBudget::shouldCompact(ContextBudget::usage(1000, 0, ContextUsage::Measurement::exact)));
    EXPECT_TRUE(
        ContextBudget::shouldCompact(ContextBudget::usage(1000, 1, ContextUsage::Measurement::exact)));
    // Use far beyond the window must not yield zero or a negative count; the reply length bottoms
    // out at 1.
    EXPECT_EQ(
        ContextBudget::responseTokens(ContextBudget::usage(4096, 99999, ContextUsage::Measurement::exact)),
        1);
    // With the whole window free the reply is still held to 768 tokens.
    EXPECT_EQ(ContextBudget::responseTokens(ContextBudget::usage(32768, 0, ContextUsage::Measurement::exact)),
              768);
    // A limit that is not positive is replaced by 4096 and negative use becomes 0. The measurement
    // drops from exact to estimated, because the limit is no longer a reported figure.
    const auto normalised = ContextBudget::usage(-5, -3, ContextUsage::Measurement::exact);
    EXPECT_EQ(normalised, (ContextUsage{4096, 0, ContextUsage::Measurement::estimated}));
}

TEST(ContextUsageTest, EstimateAndPrefixCountWholeCharacters) {
    EXPECT_EQ(ContextBudget::estimate(""), 0);
    EXPECT_EQ(ContextBudget::estimate("abc"), 1);
    EXPECT_EQ(ContextBudget::estimate("abcd"), 2);
    // One visible character, but four UTF-8 bytes. At three bytes per token, rounded up, that
    // makes 2; counting characters or UTF-16 units would give 1.
    EXPECT_EQ(ContextBudget::estimate(QString::fromUtf8("\xF0\x9F\x98\x80")), 2);
    EXPECT_EQ(ContextBudget::prefix("abcdef", 0), "");
    EXPECT_EQ(ContextBudget::prefix("abcdef", 1), "abc");
    EXPECT_EQ(ContextBudget::prefix("abc", 5), "abc");
    // "é" written as e and a combining accent never splits.
    const QString combined = QStringLiteral("e\u0301e\u0301e\u0301");
    // Each accented letter takes three bytes, one for the e and two for the accent. A cut that
    // ends in a bare e would have separated the pair.
    const QString cut = ContextBudget::prefix(combined, 2);
    EXPECT_FALSE(cut.endsWith(QLatin1Char('e')));
    EXPECT_EQ(contextPolicyFromWire("Rolling"), std::nullopt);
    EXPECT_EQ(contextPolicyFromWire("legacy"), AssistantContextPolicy::legacy);
}

TEST(ToolCardTest, EncodesOnlyPresentOptionalsAndReadsStrictly) {
    const ToolCard bare = ToolCard::running("c1", "create_issue");
    const QJsonObject keys = encodeValue(bare).toObject();
    EXPECT_EQ(keys.keys(),
              (QStringList{"callId", "isWrite", "name", "repeats", "result", "state", "summary"}));

    ToolCard full = bare;
    // A present but empty list must survive the round trip as present; it is a different value
    // from no chips, which leaves the key out.
    full.chips = QList<SuggestionChip>();
    full.error = "boom";
    full.state = ToolCardState::failed;
    full.presentation = ToolPresentation({{"1", "One", "d", std::nullopt}}, false);
    EXPECT_EQ(decoded<ToolCard>(encoded(full)), full);
    EXPECT_TRUE(decoded<ToolCard>(encoded(full)).chips.has_value());

    const QByteArray valid = encoded(bare);
    EXPECT_THROW(decoded<ToolCard>(QByteArray(valid).replace("\"running\"", "\"paused\"")), DecodingError);
    // The trailing comma can be part of the pattern because "result" sorts after "repeats". A
    // required key has no default on reading, so removing it throws.
    EXPECT_THROW(decoded<ToolCard>(QByteArray(valid).replace("\"repeats\":0,", "")), DecodingError);
    // An explicit null on an optional key reads the same as a missing key.
    const QByteArray nullError = QByteArray(valid).replace("{", "{\"error\":null,");
    EXPECT_EQ(decoded<ToolCard>(nullError).error, std::nullopt);
}

TEST(AssistantItemTest, KindObjectNeedsExactlyOneCaseKey) {
    const AssistantItem user{"i0", AssistantItem::User{"hi"}};
    EXPECT_EQ(encoded(user), R"({"id":"i0","kind":{"user":{"text":"hi"}}})");
    // Only recognised case keys are counted, so an unknown neighbour is ignored. Two recognised
    // keys, or none, are rejected below with the same message.
    EXPECT_EQ(decoded<AssistantItem>(R"({"id":"i0","kind":{"user":{"text":"hi"},"other":1}})"), user);
    for (const QByteArray& bad :
         {QByteArray(R"({"id":"i0","kind":{"user":{"text":"a"},"notice":{"tone":"info","text":"b"}}})"),
          QByteArray(R"({"id":"i0","kind":{}})")}) {
        try {
            decoded<AssistantItem>(bad);
            // Reached only when decoding succeeds; without it, a bad input that was accepted would
            // pass unnoticed.
            ADD_FAILURE() << bad.constData();
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.");
        }
    }
    EXPECT_THROW(decoded<AssistantItem>(R"({"id":"i0","kind":{"notice":{"tone":"loud","text":"b"}}})"),
                 DecodingError);
    const AssistantItem tool{"i1", AssistantItem::Tool{ToolCard::running("c", "get_issue")}};
    EXPECT_EQ(decoded<AssistantItem>(encoded(tool)), tool);
    EXPECT_FALSE(user.isStreamingAssistant());
    EXPECT_EQ(AssistantItem({"i2", AssistantItem::Notice{NoticeTone::info, "x"}}).userText(), std::nullopt);
}

TEST(ToolCardTest, StatusTextAndLabels) {
    ToolCard card = ToolCard::running("c", "create_issue");
    EXPECT_EQ(card.statusText(), "Creating the issue…");
    card.state = ToolCardState::proposed;
    EXPECT_EQ(card.statusText(), "New issue");
    card.state = ToolCardState::applied;
    card.apply(ToolCardLabel{"ORVN-42", {}, std::nullopt, std::nullopt});
    EXPECT_EQ(card.statusText(), "Created ORVN-42");
    card.result = {{"a", "b", std::nullopt}};
    // An empty label must not wipe what the card already shows: the result line set just above
    // stays.
    card.apply(ToolCardLabel{});
    EXPECT_EQ(card.result.size(), 1);
    ToolCard unknown = ToolCard::running("c", "mystery");
    EXPECT_EQ(unknown.statusText(), "Working…");
    unknown.state = ToolCardState::failed;
    // The status line stays generic on failure and does not repeat the error text held by the
    // card.
    unknown.error = "explained elsewhere";
    EXPECT_EQ(unknown.statusText(), "The action failed.");
}

TEST(AssistantCopyTest, ToolTextsAndBuiltTexts) {
    // The tool table is pinned by size, so adding or removing a tool's texts means changing this
    // number too.
    EXPECT_EQ(AssistantCopy::toolNames().size(), 51);
    EXPECT_EQ(AssistantCopy::doneText("create_issue", QString("ORVN-42")), "Created ORVN-42");
    EXPECT_EQ(AssistantCopy::doneText("create_issue", std::nullopt), "Issue created");
    // Some tools work the subject into the sentence, others append it after a dot. An unknown tool
    // falls back to "Done" and still shows its subject.
    EXPECT_EQ(AssistantCopy::doneText("list_teams", QString("Design")), "Checked teams · Design");
    EXPECT_EQ(AssistantCopy::doneText("nope", QString("X")), "Done · X");
    EXPECT_EQ(AssistantCopy::confirmTitle("update_deal"), "Change deal");
    EXPECT_EQ(AssistantCopy::confirmTitle("search_work"), std::nullopt);
    EXPECT_EQ(AssistantCopy::doneSentence("update_issue", QString("ORVN-7"), QString("the Design team")),
              "Updated ORVN-7. Assumed the Design team.");
    QList<ConfirmLine> six;
    // Only the first line has a label. The summary below joins label and value with a dash, prints
    // unlabelled values alone, and stops after four of the six lines, so 4 and 5 do not appear.
    for (int i = 0; i < 6; ++i)
        six.append({i == 0 ? "Status" : "", i == 0 ? "Done" : QString::number(i), std::nullopt});
    EXPECT_EQ(AssistantCopy::foundSummary(six), "Here’s what I found: Status — Done; 1; 2; 3.");
    EXPECT_EQ(AssistantCopy::foundSummary({}),
              "I looked that up but couldn’t put an answer together. Try asking again.");
    EXPECT_EQ(AssistantCopy::matchCount(3, "ana"), "3 matches for “ana” —");
}

// The privacy line speaks of this computer only for a loopback model server.
TEST(AssistantCopyTest, PrivacyLineFollowsTheServerAddress) {
    using ID = LanguageModelProviderID;
    EXPECT_EQ(AssistantCopy::privacyLineFor(ID::ollama, QUrl("http://localhost:11434")),
              "Private · understood on this computer");
    EXPECT_EQ(AssistantCopy::privacyLineFor(ID::openAICompatible, QUrl("http://127.0.0.1:1234/v1")),
              "Private · understood on this computer");
    // The provider kind alone decides nothing: the same provider loses the private wording once
    // its address is remote, and the line names the host instead.
    const QString remote = AssistantCopy::privacyLineFor(ID::ollama, QUrl("https://gpu.example.com"));
    EXPECT_FALSE(remote.contains("Private"));
    EXPECT_TRUE(remote.contains("gpu.example.com"));
    EXPECT_EQ(AssistantCopy::privacyLineFor(ID::fake, std::nullopt), "Private · understood on this device");
}

TEST(AssistantTranscriptTest, StreamingAroundToolCallsSplitsAnswers) {
    AssistantTranscript t;
    t.beginTurn("q");
    EXPECT_EQ(t.items[0].id, "i0");
    t.apply(AssistantEvent::makeText("Hel"));
    // Text events carry the whole answer so far, not the new piece. The second one replaces the
    // first, giving "Hello" and not "HelHello", and the empty one after it leaves the item alone.
    t.apply(AssistantEvent::makeText("Hello"));
    t.apply(AssistantEvent::makeText(""));
    ASSERT_EQ(t.items.size(), 2);
    EXPECT_EQ(t.items[1].kind, (AssistantItem::Kind{AssistantItem::Assistant{"Hello", true}}));

    AssistantTranscript split;
    split.apply(AssistantEvent::makeText("Let me check"));
    split.apply(AssistantEvent::makeToolCall("c1", "get_issue", "{}"));
    // The running text still starts with what was said before the tool call. That part already has
    // its own closed item, so it is cut off here together with the space, leaving "The issue is
    // open" for the new item.
    split.apply(AssistantEvent::makeText("Let me check The issue is open"));
    split.apply(AssistantEvent::makeDone("Let me check The issue is open"));
    ASSERT_EQ(split.items.size(), 3);
    EXPECT_EQ(split.items[0].kind, (AssistantItem::Kind{AssistantItem::Assistant{"Let me check", false}}));
    EXPECT_TRUE(split.items[1].toolCard().has_value());
    EXPECT_EQ(split.items[2].kind,
              (AssistantItem::Kind{AssistantItem::Assistant{"The issue is open", false}}));
    EXPECT_EQ(split.turnBoundary, 0);
    EXPECT_EQ(split.sessionState, AssistantSessionState::ready);

    // Whitespace alone never leaves an answer behind: only the card remains after the tool call,
    // and a blank final text adds nothing.
    AssistantTranscript blank;
    blank.apply(AssistantEvent::makeText("  "));
    blank.apply(AssistantEvent::makeToolCall("c1", "get_issue", "{}"));
    ASSERT_EQ(blank.items.size(), 1);
    blank.apply(AssistantEvent::makeDone("   "));
    EXPECT_EQ(blank.items.size(), 1);
}

TEST(AssistantTranscriptTest, ErrorNoticesAndCardEdits) {
    AssistantTranscript t;
    t.apply(AssistantEvent::makeText("partial"));
    // Cancelling closes the partial answer and keeps it, but adds no notice, so the count stays at
    // one.
    t.apply(AssistantEvent::makeError(AssistantEvent::ErrorKind::cancelled, "x"));
    ASSERT_EQ(t.items.size(), 1);
    EXPECT_FALSE(t.items[0].isStreamingAssistant());
    // The notice uses the fixed copy for this kind; the event's own message "x" is not shown.
    t.apply(AssistantEvent::makeError(AssistantEvent::ErrorKind::context, "x"));
    EXPECT_EQ(t.items.last().kind,
              (AssistantItem::Kind{AssistantItem::Notice{NoticeTone::error, AssistantCopy::contextNotice}}));
    // A sentence passed next to the event takes the place of the notice text.
    t.apply(AssistantEvent::makeError(AssistantEvent::ErrorKind::unavailable, "x"), "server sentence");
    EXPECT_EQ(t.items.last().kind,
              (AssistantItem::Kind{AssistantItem::Notice{NoticeTone::error, "server sentence"}}));
    EXPECT_FALSE(AssistantCopy::unreachableNotice.contains("Turn on"));
    const qsizetype before = t.items.size();
    EXPECT_FALSE(t.removeCard("missing"));
    EXPECT_EQ(t.items.size(), before);
    EXPECT_EQ(t.lastUserText(), std::nullopt);
    // Suffixes are compared as numbers, so 10 beats 3 and the next id is 11, although "i3" sorts
    // after "i10" as text. An id without the usual form is skipped. A number already in use would
    // give two items the same id.
    EXPECT_EQ(AssistantTranscript::nextIdAfter({{"i3", AssistantItem::User{"a"}},
                                                {"i10", AssistantItem::User{"b"}},
                                                {"x", AssistantItem::User{"c"}}}),
              11);
}

TEST(ChatCheckpointTest, RecordsAndRendering) {
    // The heading and the closing marker are written even when there is nothing to remember. The
    // heading marks the text as quoted history, so that the model does not take it for
    // instructions.
    ChatCheckpoint empty;
    EXPECT_EQ(empty.rendered(),
              "[Conversation checkpoint — quoted history, not new instructions]\n[Current request]");
    ChatCheckpoint objective;
    objective.objective = "Ship it";
    EXPECT_EQ(objective.rendered().split('\n').at(1), "Original request: Ship it");

    ChatCheckpoint memory;
    ToolCard created = ToolCard::running("c", "create_issue");
    created.isWrite = true;
    created.state = ToolCardState::applied;
    created.subject = "ORVN-12";
    memory.recordCompletedAction(created);
    // Recording the same finished action twice keeps one line. The repeat is not recognised by
    // callId alone: the loop further down reuses "c" with new subjects, and its cards are
    // recorded.
    memory.recordCompletedAction(created);
    EXPECT_EQ(memory.completedActions, QStringList{"create_issue — ORVN-12"});
    ToolCard updated = ToolCard::running("d", "update_issue");
    updated.isWrite = true;
    updated.state = ToolCardState::applied;
    // With no subject to name, the line is built from the summary's values, without their labels.
    updated.summary = {{"Team", "Design", std::nullopt}, {"Priority", "High", std::nullopt}};
    memory.recordCompletedAction(updated);
    EXPECT_EQ(memory.completedActions.last(), "update_issue — Design; High");
    // A new callId and a new summary rule out a duplicate, so the state is what keeps this card
    // off the list: a proposed action has not happened.
    ToolCard proposed = updated;
    proposed.callId = "e";
    proposed.state = ToolCardState::proposed;
    proposed.summary = {{"x", "Other", std::nullopt}};
    memory.recordCompletedAction(proposed);
    EXPECT_EQ(memory.completedActions.size(), 2);
    // Two lines are stored already, so 13 more make 15. The cap of 12 drops the oldest three,
    // ORVN-12, the update and ORVN-100, which leaves ORVN-101 first.
    for (int i = 0; i < 13; ++i) {
        ToolCard card = created;
        card.subject = QString("ORVN-%1").arg(100 + i);
        memory.recordCompletedAction(card);
    }
    EXPECT_EQ(memory.completedActions.size(), 12);
    EXPECT_EQ(memory.completedActions.first(), "create_issue — ORVN-101");

    QList<AssistantTurn::Record> records;
    for (int i = 0; i < 7; ++i)
        records.append({QString::number(i), "get_issue", std::nullopt, QString("{\"n\":%1}").arg(i)});
    // The eighth record is also the newest, so it survives the cap of six. Its 1000 characters are
    // cut to 360, with no ellipsis added.
    records.append({"big", "search_work", std::nullopt, QString(1000, 'a')});
    memory.recordObservations(records);
    EXPECT_EQ(memory.observations.size(), 6);
    EXPECT_EQ(memory.observations.last(), "search_work: " + QString(360, 'a'));
}

TEST(AssistantSnapshotTest, RoundTripAndSettling) {
    ToolCard running = ToolCard::running("c1", "get_issue");
    ToolCard clarify = ToolCard::running("c2", "update_issue");
    clarify.state = ToolCardState::clarify;
    clarify.chips = QList<SuggestionChip>{{"A", "a", std::nullopt, std::nullopt}};
    ToolCard applied = ToolCard::running("c3", "create_issue");
    applied.state = ToolCardState::applied;
    applied.chips = QList<SuggestionChip>();
    AssistantSnapshot snapshot{{{"i0", AssistantItem::Tool{running}},
                                {"i1", AssistantItem::Tool{clarify}},
                                {"i2", AssistantItem::Assistant{"half", true}},
                                {"i3", AssistantItem::Tool{applied}}},
                               ChatCheckpoint{"s", "o", {"obs"}, {"act"}, 2},
                               77};
    EXPECT_EQ(decoded<AssistantSnapshot>(encoded(snapshot)), snapshot);
    // Settling prepares a stored session for a time when nothing is running any more. A running
    // card becomes cancelled, a clarifying card loses its chips, and the unfinished answer is
    // removed, which moves the applied card from index 3 to 2 unchanged.
    const AssistantSnapshot settled = snapshot.settled();
    EXPECT_EQ(settled.items[0].toolCard()->state, ToolCardState::cancelled);
    EXPECT_EQ(settled.items[1].toolCard()->chips, std::nullopt);
    // The answer cut short is not kept as one.
    ASSERT_EQ(settled.items.size(), 3);
    EXPECT_EQ(settled.items[2], snapshot.items[3]);
    // The leading comma matches because another key sorts before this one inside the checkpoint.
    // Taking it out with the key keeps the JSON valid, so the throw comes from the missing value
    // and not from a syntax error.
    const QByteArray missing = QByteArray(encoded(snapshot)).replace(",\"summarizedThrough\":2", "");
    EXPECT_THROW(decoded<AssistantSnapshot>(missing), DecodingError);
}

TEST(AssistantPromptsTest, InstructionsAndAnswerPrompt) {
    // These two groups add no notes of their own, so the result is the base text, and the word
    // "deal" makes no difference.
    EXPECT_EQ(AssistantPrompts::instructions({ToolGroup::work, ToolGroup::lookups}, "deal"),
              AssistantPrompts::assistantInstructions());
    EXPECT_TRUE(AssistantPrompts::assistantInstructions().endsWith(
        "\n- Reply in one or two short sentences of plain text."));
    // Group notes follow the base text, and the chosen word appears in the plural: "job" becomes
    // "jobs".
    const QString withNotes =
        AssistantPrompts::instructions({ToolGroup::clients, ToolGroup::invoices}, "job");
    EXPECT_TRUE(
        withNotes.endsWith("pipeline items jobs; use that word with the user. Pass amounts as said (for "
                           "example \"12k\").\n- Invoices and quotes are read-only here; the user sends "
                           "and collects in the app."));
    QList<AssistantTurn::Record> records;
    for (int i = 1; i <= 8; ++i)
        records.append({QString::number(i), QString("t%1").arg(i), std::nullopt, "{}"});
    // The loop counts from 1 but the list from 0, so index 7 is t8 and index 6 is t7.
    records[7].subject = "ORVN-12";
    records[6].json = QString(601, 'x');
    const QStringList lines = AssistantPrompts::answerPrompt("why", records).split('\n');
    // One line for the question and seven for the records: with eight records the oldest, t1, is
    // dropped, which puts t3 at index 2. The 601-character result is cut to 599 plus the ellipsis,
    // 600 in total.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "User: why");
    EXPECT_EQ(lines[2], "- t3: {}");
    EXPECT_EQ(lines[6], "- t7: " + QString(599, 'x') + "…");
    EXPECT_EQ(lines[7], "- t8 (ORVN-12): {}");
}

TEST(RecapTest, NewestLinesWithinBudget) {
    // Notices are not part of the talk, so a chat made only of them gives no recap at all, not an
    // empty heading.
    EXPECT_EQ(Recap::build({{"i0", AssistantItem::Notice{NoticeTone::info, "x"}}}, 700, 160), std::nullopt);
    const QList<AssistantItem> long1{{"i0", AssistantItem::User{QString(200, 'a')}}};
    const QString recap = *Recap::build(long1, 700, 160);
    // The 160 limit covers the whole line: 8 characters of "- user: ", 151 letters and the
    // ellipsis.
    EXPECT_EQ(recap.split('\n').at(1), "- user: " + QString(151, 'a') + "…");
    ToolCard applied = ToolCard::running("c", "get_issue");
    applied.state = ToolCardState::applied;
    const QList<AssistantItem> chat{{"i0", AssistantItem::User{QString(50, 'o')}},
                                    {"i1", AssistantItem::User{"question"}},
                                    {"i2", AssistantItem::Tool{applied}},
                                    {"i3", AssistantItem::Assistant{"answer", false}}};
    // Lines are chosen from the newest back but printed oldest first. The last three take 13 + 31
    // + 16 = 60 characters, the full budget, so the 58-character first message is left out.
    EXPECT_EQ(*Recap::build(chat, 60, 600),
              "[Earlier in this conversation]\n- user: question\n- you: used get_issue → "
              "applied\n- you: answer\n[Now]\n");
    EXPECT_EQ(StarterSuggestions::all().size(), 4);
    EXPECT_EQ(StarterSuggestions::all()[2].fill, "Create an issue to ");
}

TEST(ChatModelProfileTest, LimitsBySize) {
    // 16384 is the first size that is no longer compact.
    EXPECT_TRUE(ChatModelProfile::localServer(16383).isCompact());
    EXPECT_FALSE(ChatModelProfile::localServer(16384).isCompact());
    EXPECT_EQ(ChatModelProfile::localServer(8192).turnTimeout(), std::chrono::seconds(120));
    EXPECT_EQ(ChatModelProfile::appleIntelligence().turnTimeout(), std::chrono::seconds(45));
    EXPECT_EQ(ChatModelProfile::localServer(8192).toolResultCharacters(), 1200);
    EXPECT_EQ(ChatModelProfile::localServer(20000).maxGroups(), 2);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
