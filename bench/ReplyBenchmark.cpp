// The reply composer's own work around one model call: drafts of 500 to 8,000 characters judged
// by the reply gate against one 200-message conversation (the cost should grow in step with the
// reply: s_per_kchar is the time per 1,000 characters, in seconds), and the prompt of that conversation.
#include <benchmark/benchmark.h>

#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyPrompt.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/reply/SampleInquiries.h"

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

InboxConversation conversation() {
    InboxConversation conversation = SampleInquiries::genericConversation();
    InboxMessage message = conversation.messages.first();
    conversation.messages.clear();
    for (int i = 0; i < 200; ++i) {
        message.sequence = i + 1;
        message.senderRole = i % 2 ? InboxMessage::SenderRole::business : InboxMessage::SenderRole::buyer;
        message.message =
            QStringLiteral("Message %1: we have about 450 sq ft in two rooms, budget near $6,000,\n"
                           "and would like a visit on a weekday morning, end data.")
                .arg(i);
        conversation.messages.append(message);
    }
    return conversation;
}

void BM_ReplyGate(benchmark::State& state) {
    const ResponderPlaybook rules = playbook();
    const InquiryReplyDraft reply = draft(state.range(0));
    const GateGrounds grounds = GateGrounds::of(conversation().messages);
    for (auto _ : state) {
        const auto verdict = ReplyGate::judge(reply.message, grounds, rules);
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["s_per_kchar"] =
        benchmark::Counter(double(state.iterations()) * double(reply.message.size()) / 1e3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReplyGate)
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
