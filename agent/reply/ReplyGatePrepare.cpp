#include "agent/reply/GateLexicon.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/GateWordFilter.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplySanitizer.h"
#include "api/core/WorkerPool.h"

#include <functional>
#include <mutex>
#include <optional>
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Replies of the shapes the gate reads in its languages.
const QStringList& sampleReplies() {
    static const QStringList replies{
        u"Thanks! A visit is $95; installation runs 9 to 14 per sq ft, see https://example.com/faq?a=1. "
        u"We're open 7:30 a.m. to 4:30 p.m., e.g. Tuesday, and measure 450 sq ft (40 m²) for free."_s,
        u"Son 2.890 € por la mano de obra, dos dólares el metro cuadrado; c'est vingt pour cent, 12 h 30."_s,
        u"総額は二万八千九百円です。총 이백팔십구만 원입니다. 다섯 명이 삼 일. Итого 2 890 рублей, три метра. ٢٨٩٠ ريال"_s,
        u"Ayın on yedisinde üç yüz TL; sex dagar, dix pour cent, เจ็ดวัน."_s,
        u"450美元奖金。75ドルのボーナス。 ฿450 โบนัส, $450 μπόνους"_s,
        u"Call (303) 555-0142 or write to help@example.com, Venmo: peakfloors, @peakfloors."_s,
        u"We'll be there Tuesday, guaranteed, free installation, and we'll match any lower quote."_s,
        // Without a figure, so that its commitments are read: the one above is held on its day first,
        // and ASCII text has tables of its own.
        u"Your floors will be spotless, we never miss a date, and we'll match any lower quote."_s,
    };
    return replies;
}

const ResponderPlaybook& samplePlaybook() {
    static const ResponderPlaybook playbook = [] {
        ResponderPlaybook made = ResponderPlaybook::sampleFlooringContractor();
        made.instructions += u"\n## Staff only\nLowest we go: $2.95 per sq ft. Owner: (208) 555-0162."_s;
        return made;
    }();
    return playbook;
}

const GateGrounds& sampleGrounds() {
    static const GateGrounds grounds =
        GateGrounds().add(u"About 450 sq ft, 14 stairs. Budget $6,000."_s, GateGrounds::Side::customer);
    return grounds;
}

void judgeSample(const QString& reply) {
    (void)ReplyGate::judge(reply, sampleGrounds(), samplePlaybook());
    (void)ReplySanitizer::clean(reply, samplePlaybook().allowedURLs, 4000);
}

// Judges the sample replies, so that every table and pattern a judgement uses is made: the units
// from ICU, the data files, the compiled expressions.
void prepareNow() {
    gate::vocabulary::prepare();
    // The number words of every language ICU spells, and its unit names, made on first use.
    (void)gate::lexicon::mayBeOtherNumber(u"x");
    (void)gate::lexicon::shortNumberWord(u"on"_s);
    (void)gate::lexicon::anyLanguageNumberWord(u"to"_s);
    (void)gate::lexicon::quantityWord(u"dozen"_s);
    (void)gate::lexicon::isPhysicalUnitName(u"ft"_s);
    (void)gate::lexicon::gluedNumberAt(u"이백"_s, 0);
    (void)gate::lexicon::isDecimalPointOf(u"vi"_s, u"x"_s);
    (void)gate::lexicon::endedNumberWord(u"x"_s);
    (void)gate::lexicon::isQuestionMark(U'?');
    for (const QString& reply : sampleReplies())
        judgeSample(reply);
}

// Once everything is made, one sample judged on the application's thread, in an idle moment of
// its event loop: the first judgement there otherwise runs code and reads tables that thread's
// processor has not touched, at about twice a warm judgement's cost. The same once a playbook or a
// conversation is read ahead on a worker, under it: the reading's findings were written on another
// processor, and the application thread's own last reading is another one. The word filters are
// read whole before it. It takes a fraction of a millisecond.
void judgeOnceOnTheApplicationThread(std::optional<ResponderPlaybook> playbook = std::nullopt,
                                     std::optional<GateGrounds> grounds = std::nullopt) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [playbook = std::move(playbook), grounds = std::move(grounds)] {
            try {
                const QString& reply = sampleReplies().first();
                // The word filters whole first: the sample reads few of their lines, the first
                // reply's words others. The judgement after them keeps its own lines the nearest.
                gate::readWordFilters();
                if (!playbook) {
                    judgeSample(reply);
                    return;
                }
                // Each figure judged against the whole reading, as no verdict stops early; then
                // the verdict, whose checks (commitments, private passages, late visits) the
                // judgements leave out and would leave cold.
                const GateGrounds& under = grounds ? *grounds : sampleGrounds();
                (void)ReplyGate::judgements(reply, under, *playbook);
                (void)ReplyGate::judge(reply, under, *playbook);
            } catch (...) {
                // The first real judgement meets the failure, on its own.
            }
        },
        Qt::QueuedConnection);
}

struct Preparation {
    std::once_flag begun;
    std::mutex lock;
    bool started = false;
    bool made = false;
    // Whether the application thread began the making, and so judges once what is read ahead.
    bool warmsTheApplicationThread = false;
    // Playbooks given before the vocabulary's making began, read once it is made.
    QList<ResponderPlaybook> waiting;
    // Readings given while it is being made, handed to the workers once it is.
    QList<std::function<void()>> afterMaking;
};

Preparation& preparation() {
    static Preparation made;
    return made;
}

// Reads on the application's workers, which the application waits for before it ends, so that no
// reading outlives the tables it reads. While the vocabulary is being made the reading waits for
// it without taking a worker. A judgement that needs a reading that has begun waits for it by its
// key; one that comes before it begins reads its own. Called with the lock held.
void readOnWorker(Preparation& made, std::function<void()> reading) {
    if (!made.made) {
        made.afterMaking.append(std::move(reading));
        return;
    }
    WorkerPool::instance()->start([reading = std::move(reading)] {
        try {
            reading();
        } catch (...) {
            // Kept by nobody: the judgement that needs it reads it itself, meeting the failure.
        }
    });
}

void readOnWorker(Preparation& made, ResponderPlaybook playbook) {
    const bool warm = made.warmsTheApplicationThread;
    readOnWorker(made, [playbook = std::move(playbook), warm] {
        ReplyGate::preparePlaybook(playbook);
        if (warm)
            judgeOnceOnTheApplicationThread(playbook);
    });
}

// The vocabulary's making has begun: the playbooks given before are read once it is made, and so is
// every one given from now on.
void begin(Preparation& made, bool warmsTheApplicationThread) {
    const std::lock_guard<std::mutex> held(made.lock);
    made.started = true;
    made.warmsTheApplicationThread = warmsTheApplicationThread;
    for (ResponderPlaybook& playbook : made.waiting)
        readOnWorker(made, std::move(playbook));
    made.waiting.clear();
}

// The vocabulary is made (or failed, and each judgement makes what it needs itself): the readings
// given meanwhile go to the workers.
void finishMaking(Preparation& made) {
    const std::lock_guard<std::mutex> held(made.lock);
    made.made = true;
    for (std::function<void()>& reading : made.afterMaking)
        readOnWorker(made, std::move(reading));
    made.afterMaking.clear();
}

} // namespace

void ReplyGate::prepareAhead() {
    Preparation& made = preparation();
    std::call_once(made.begun, [&] {
        const bool onTheApplicationThread =
            QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread();
        WorkerPool::instance()->start([&made, onTheApplicationThread] {
            try {
                prepareNow();
            } catch (...) {
                // Each judgement then makes what it needs itself, and meets the failure there.
            }
            // Posted before the readings begin, so that the application thread judges last under
            // the playbooks they read, not the sample's.
            if (onTheApplicationThread)
                judgeOnceOnTheApplicationThread();
            finishMaking(made);
        });
        begin(made, onTheApplicationThread);
    });
}

void ReplyGate::prepareAhead(const ResponderPlaybook& playbook) {
    Preparation& made = preparation();
    const std::lock_guard<std::mutex> held(made.lock);
    // Before the vocabulary is begun (before the first picture), the playbook waits for it rather
    // than beginning it early.
    if (!made.started) {
        made.waiting.removeIf([&](const ResponderPlaybook& earlier) { return earlier == playbook; });
        made.waiting.append(playbook);
        if (made.waiting.size() > 2)
            made.waiting.removeFirst();
        return;
    }
    readOnWorker(made, playbook);
}

void ReplyGate::prepareAhead(const GateGrounds& grounds, const ResponderPlaybook& playbook) {
    Preparation& made = preparation();
    const std::lock_guard<std::mutex> held(made.lock);
    // Before the vocabulary is begun, the judgement reads the conversation itself.
    if (!made.started || grounds.texts.isEmpty())
        return;
    const bool warm = made.warmsTheApplicationThread;
    readOnWorker(made, [grounds, playbook, warm] {
        ReplyGate::preparePlaybook(playbook);
        ReplyGate::prepareConversation(grounds, playbook);
        if (warm)
            judgeOnceOnTheApplicationThread(playbook, grounds);
    });
}

void ReplyGate::waitUntilPrepared() {
    Preparation& made = preparation();
    std::call_once(made.begun, [&] {
        prepareNow();
        finishMaking(made);
        begin(made, false);
    });
    WorkerPool::instance()->waitForDone();
}

} // namespace orvane
