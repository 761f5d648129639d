// The reply composer's own work around one model call: drafts of 500 to 8,000 characters judged
// by the reply gate against one 200-message conversation (the cost should grow in step with the
// reply: s_per_kchar is the time per 1,000 characters, in seconds), with one playbook, with the
// playbook changing between drafts and with a conversation not read before, and the prompt of
// that conversation.
#include <benchmark/benchmark.h>

#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyPrompt.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/reply/SampleInquiries.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <QDir>
#include <QProcess>
#include <vector>

using namespace orvane;

namespace {

ResponderPlaybook playbook() {
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.instructions +=
        QStringLiteral(" Site visits cost $95 and are credited to the job. Installation runs "
                       "USD 9 to 14 per square foot. See https://floors.example.com/faq.");
    playbook.allowedURLs = {QStringLiteral("floors.example.com/faq")};
    // The longest reply the gate lets out, so that drafts up to it are judged to the end rather
    // than held for their length; the 8,000-character one still is.
    playbook.generic.maxMessageChars = 4000;
    return playbook;
}

// A draft the way local models write them: a reasoning block, a link, amounts and spacing to take
// out, every check passed, so that the gate reads the whole conversation for grounds.
InquiryReplyDraft draft(qsizetype length) {
    QString message = QStringLiteral("<think>The customer asks about a kitchen; quote the visit.</think>");
    const QString sentence = QStringLiteral(
        "Thanks for reaching out!  A site visit is $95, and installation runs 9 to 14 per sq ft.\n\n\n"
        "Our FAQ is at https://floors.example.com/faq/kitchens and we visit 450 sq ft rooms every day. ");
    while (message.size() < length)
        message += sentence;
    message.truncate(length);
    return {message, false, std::nullopt};
}

InboxConversation conversation(int variant = 0) {
    InboxConversation conversation = SampleInquiries::genericConversation();
    InboxMessage message = conversation.messages.first();
    conversation.messages.clear();
    for (int i = 0; i < 200; ++i) {
        message.sequence = i + 1;
        message.senderRole = i % 2 ? InboxMessage::SenderRole::business : InboxMessage::SenderRole::buyer;
        message.message =
            QStringLiteral("Message %1: we have about 450 sq ft in two rooms, budget near $6,000,\n"
                           "and would like a visit on a weekday morning, end data.")
                .arg(i + variant * 1000);
        conversation.messages.append(message);
    }
    return conversation;
}

// Judges `message` once an iteration, against the conversations and with the playbooks in turn
// (each its own list, so that one of either is judged against again and again), and reports the
// time per 1,000 characters.
void judgeInTurn(benchmark::State& state, const QString& message,
                 const std::vector<GateGrounds>& conversations,
                 const std::vector<ResponderPlaybook>& playbooks) {
    std::size_t at = 0;
    for (auto _ : state) {
        const auto verdict = ReplyGate::judge(message, conversations[at % conversations.size()],
                                              playbooks[at % playbooks.size()]);
        ++at;
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["s_per_kchar"] =
        benchmark::Counter(double(state.iterations()) * double(message.size()) / 1e3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReplyGate(benchmark::State& state) {
    judgeInTurn(state, draft(state.range(0)).message, {GateGrounds::of(conversation().messages)},
                {playbook()});
}
BENCHMARK(BM_ReplyGate)
    ->Arg(500)
    ->Arg(1'200)
    ->Arg(2'000)
    ->Arg(4'000)
    ->Arg(8'000)
    ->ArgName("chars")
    ->Unit(benchmark::kMicrosecond);

// The judgement of a reply to a conversation the gate has not read before, which it then reads
// whole: each draft (as above, with one figure at its end that nobody gave, so that no message
// grounds everything) comes with a conversation other than the last one's (16 in turn, each of
// 200 messages).
void BM_ReplyGateNewConversation(benchmark::State& state) {
    QString message = draft(state.range(0)).message;
    message += QStringLiteral(" Our price for yours is $7,777.");
    std::vector<GateGrounds> conversations;
    for (int i = 0; i < 16; ++i)
        conversations.push_back(GateGrounds::of(conversation(i + 1).messages));
    judgeInTurn(state, message, conversations, {playbook()});
}
BENCHMARK(BM_ReplyGateNewConversation)
    ->Arg(500)
    ->Arg(2'000)
    ->Arg(4'000)
    ->ArgName("chars")
    ->Unit(benchmark::kMicrosecond);

// The same drafts judged as the playbook changes between replies, as it does while its owner
// edits it or one person's replies go out under several playbooks: each judgement comes with a
// playbook other than the last one's (16 in turn, each with instructions of its own), so the
// gate reads the playbook each time rather than once.
void BM_ReplyGateChangingPlaybook(benchmark::State& state) {
    std::vector<ResponderPlaybook> rules;
    for (int i = 0; i < 16; ++i) {
        ResponderPlaybook changed = playbook();
        changed.instructions += QStringLiteral(" Quotes made in week %1 hold for 30 days.").arg(i + 1);
        rules.push_back(std::move(changed));
    }
    judgeInTurn(state, draft(state.range(0)).message, {GateGrounds::of(conversation().messages)}, rules);
}
BENCHMARK(BM_ReplyGateChangingPlaybook)
    ->Arg(500)
    ->Arg(1'200)
    ->Arg(2'000)
    ->Arg(4'000)
    ->Arg(8'000)
    ->ArgName("chars")
    ->Unit(benchmark::kMicrosecond);

void BM_ReplyPrompt(benchmark::State& state) {
    const ResponderPlaybook rules = playbook();
    const InboxConversation inquiry = conversation();
    for (auto _ : state) {
        const ReplyPrompt prompt = ReplyPrompt::generic(inquiry, rules);
        benchmark::DoNotOptimize(prompt);
    }
}
BENCHMARK(BM_ReplyPrompt)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The first judgement of a process against warm ones, each run in a process of its own
// (bench/orvane_gate_first): "ahead" as the application starts, the gate's vocabulary made on a
// worker while the window is made; 2 the same with the conversation read ahead too, as the composer
// does while the model writes; "cold" (0) with nothing made ahead. The counters are in
// microseconds: first_us the first judgement, warm_us a judgement of the same reply again,
// warm_new_playbook_us one with a playbook not read before, changed_ahead_us the first one under
// a playbook changed a moment before and read ahead as a saved one is, paused_warm_us the same
// judgement again after the same pause, new_conversation_us the first one of a conversation a
// message was just added to, conversation_ahead_us the same read ahead as the composer does.
// Each the median over the processes.
void BM_ReplyGateFirstJudgement(benchmark::State& state) {
    const bool ahead = state.range(0) >= 1;
    QStringList arguments;
    if (!ahead)
        arguments << QStringLiteral("--cold");
    if (state.range(0) == 2)
        arguments << QStringLiteral("--conversation-ahead");
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const QString program = QDir(QString::fromStdString(self.parent_path().string()))
                                .filePath(QStringLiteral("orvane_gate_first"));
    // One column per figure, one row per process: a single first judgement is one moment of one
    // process, so the counters are the medians over the processes, not means an outlier moves.
    std::array<std::vector<double>, 7> figures;
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
            state.SkipWithError("orvane_gate_first failed");
            return;
        }
        const QStringList written = QString::fromUtf8(process.readAllStandardOutput()).split(u' ');
        if (written.size() != qsizetype(figures.size())) {
            state.SkipWithError("orvane_gate_first wrote no figures");
            return;
        }
        for (std::size_t i = 0; i < figures.size(); ++i)
            figures[i].push_back(written[qsizetype(i)].toDouble());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const char* const names[] = {"first_us",
                                 "warm_us",
                                 "warm_new_playbook_us",
                                 "changed_ahead_us",
                                 "paused_warm_us",
                                 "new_conversation_us",
                                 "conversation_ahead_us"};
    for (std::size_t i = 0; i < figures.size(); ++i)
        state.counters[names[i]] = median(figures[i]);
}
BENCHMARK(BM_ReplyGateFirstJudgement)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("ahead")
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

} // namespace
