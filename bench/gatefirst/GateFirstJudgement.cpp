// One process's first judgements by the reply gate, timed: started as the application starts
// (the gate's vocabulary and the playbook read ahead on workers while the window is made), then a
// reply judged once (first) and again and again (warm); then under playbooks changed just before
// (not read before, and read ahead as a saved playbook is, against a warm judgement after the same
// pause); then under conversations a message was added to just before (not read before, and read
// ahead as the composer does while the model writes). With --conversation-ahead the first
// conversation is read ahead too, as it is once an inquiry is being answered. Prints "first_us
// warm_us warm_new_playbook_us changed_ahead_us paused_warm_us new_conversation_us
// conversation_ahead_us" for the benchmark that runs it.
#include "agent/reply/ReplyGate.h"
#include "agent/reply/SampleInquiries.h"
#include "api/core/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThreadPool>
#include <thread>
#include <vector>

using namespace orvane;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // As the application does: readings still on the workers end before the tables they read.
    const auto workersDone = qScopeGuard([] { WorkerPool::instance()->waitForDone(); });
    const bool ahead = !application.arguments().contains(QStringLiteral("--cold"));
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.instructions += QStringLiteral(" Site visits cost $95 and are credited to the job.");
    // As the application does: the playbook is loaded as the window is made, the gate's work begun
    // after the first picture.
    if (ahead) {
        ReplyGate::prepareAhead(playbook);
        ReplyGate::prepareAhead();
    }
    const InboxConversation conversation = SampleInquiries::genericConversation();
    const GateGrounds grounds = GateGrounds::of(conversation.messages);
    if (ahead && application.arguments().contains(QStringLiteral("--conversation-ahead")))
        ReplyGate::prepareAhead(grounds, playbook);
    const QString reply = QStringLiteral(
        "Thanks for reaching out! A site visit is $95, and we measure rooms of 450 sq ft every day. "
        "Nous mesurons 40 m² par jour.");
    // A person answers an inquiry well after the window is up: the work made ahead has had its time,
    // and the event loop its idle moments. Then a pause, as before every paused judgement below.
    if (ahead) {
        ReplyGate::waitUntilPrepared();
        QCoreApplication::processEvents();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    // The first judgement after the playbook is saved changed: read ahead on a worker as the store
    // saves it, a moment before the next inquiry is judged; against the same judgement again after
    // the same pause (an idle moment leaves the processor's caches to others, so a judgement after
    // one is compared with another after one).
    std::vector<qint64> changedAhead;
    std::vector<qint64> pausedWarm;
    // The event loop has its idle moments between the reading and the judgement, as before the
    // first judgement.
    const auto idle = [] {
        ReplyGate::waitUntilPrepared();
        QCoreApplication::processEvents();
    };
    const auto paused = [&](const ResponderPlaybook& under) {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        timer.restart();
        const GateVerdict again = ReplyGate::judge(reply, grounds, under);
        const qint64 took = timer.nsecsElapsed();
        return again == first ? took : qint64(-1);
    };
    for (int i = 0; i < 50; ++i) {
        ResponderPlaybook other = playbook;
        other.instructions += QStringLiteral(" Quotes made in month %1 hold for 30 days.").arg(i + 1);
        ReplyGate::prepareAhead(other);
        changedAhead.push_back(paused(other));
        pausedWarm.push_back(paused(other));
        if (changedAhead.back() < 0 || pausedWarm.back() < 0)
            return 1;
    }
    // A message added to the conversation a moment before the reply to it is judged: read by the
    // judgement itself, or ahead while the model writes.
    std::vector<qint64> newConversation;
    std::vector<qint64> conversationAhead;
    // The reply restates what the customer wrote, so that its judgement reads the conversation.
    const auto pausedWith = [&](const GateGrounds& with, int stairs) {
        const QString restating = reply + QStringLiteral(" Oak suits your %1 stairs.").arg(stairs);
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        timer.restart();
        const GateVerdict again = ReplyGate::judge(restating, with, playbook);
        const qint64 took = timer.nsecsElapsed();
        return again.sendable() ? took : qint64(-1);
    };
    for (int i = 0; i < 100; ++i) {
        GateGrounds added = grounds;
        added.add(QStringLiteral("Thanks! The hallway is 12 ft by 4 ft, with a 30 in closet."),
                  GateGrounds::Side::customer);
        added.add(QStringLiteral("Great, a site visit is $95. When suits you?"), GateGrounds::Side::business);
        added.add(QStringLiteral("We have %1 stairs and would like oak, ideally by week %2 of 2027.")
                      .arg(i + 3)
                      .arg(i + 10),
                  GateGrounds::Side::customer);
        if (i % 2 == 0) {
            newConversation.push_back(pausedWith(added, i + 3));
        } else {
            ReplyGate::prepareAhead(added, playbook);
            conversationAhead.push_back(pausedWith(added, i + 3));
        }
        if ((i % 2 == 0 ? newConversation : conversationAhead).back() < 0)
            return 1;
    }
    const auto median = [](std::vector<qint64> times) {
        std::sort(times.begin(), times.end());
        return double(times[times.size() / 2]) / 1e3;
    };
    std::printf("%.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", double(firstNs) / 1e3, median(warm), median(changed),
                median(changedAhead), median(pausedWarm), median(newConversation), median(conversationAhead));
    return 0;
}
