// One process's first judgements by the reply gate, timed: started as the application starts
// (the gate's vocabulary made ahead on a worker while the window is made), then a reply judged
// once (first) and again and again (warm). Prints "first_us warm_us warm_new_playbook_us" for the benchmark
// that runs it.
#include "agent/reply/ReplyGate.h"
#include "agent/reply/SampleInquiries.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

using namespace orvane;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool ahead = !application.arguments().contains(QStringLiteral("--cold"));
    if (ahead)
        ReplyGate::prepareAhead();
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.instructions += QStringLiteral(" Site visits cost $95 and are credited to the job.");
    const InboxConversation conversation = SampleInquiries::genericConversation();
    const GateGrounds grounds = GateGrounds::of(conversation.messages);
    const QString reply = QStringLiteral(
        "Thanks for reaching out! A site visit is $95, and we measure rooms of 450 sq ft every day. "
        "Nous mesurons 40 m² par jour.");
    // A person answers an inquiry well after the window is up: the work made ahead has had its time.
    if (ahead)
        ReplyGate::waitUntilPrepared();
    QElapsedTimer timer;
    timer.start();
    const GateVerdict first = ReplyGate::judge(reply, grounds, playbook);
    const qint64 firstNs = timer.nsecsElapsed();
    // For a profiler: the first judgement alone.
    if (application.arguments().contains(QStringLiteral("--once")))
        return first.sendable() ? 0 : 2;
    std::vector<qint64> warm;
    for (int i = 0; i < 200; ++i) {
        timer.restart();
        const GateVerdict again = ReplyGate::judge(reply, grounds, playbook);
        warm.push_back(timer.nsecsElapsed());
        if (again != first)
            return 1;
    }
    // Warm, but with a playbook the gate has not read before, as the first judgement has.
    std::vector<qint64> changed;
    for (int i = 0; i < 200; ++i) {
        ResponderPlaybook other = playbook;
        other.instructions += QStringLiteral(" Quotes made in week %1 hold for 30 days.").arg(i + 1);
        timer.restart();
        const GateVerdict again = ReplyGate::judge(reply, grounds, other);
        changed.push_back(timer.nsecsElapsed());
        if (again != first)
            return 1;
    }
    std::sort(warm.begin(), warm.end());
    std::sort(changed.begin(), changed.end());
    std::printf("%.1f %.1f %.1f\n", double(firstNs) / 1e3, double(warm[warm.size() / 2]) / 1e3,
                double(changed[changed.size() / 2]) / 1e3);
    return 0;
}
