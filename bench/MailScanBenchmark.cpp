// Scanning a 50,000-message mbox file for interactions: one year of mail in the inbox of a
// home folder, read through the mail reader as a recording would. Reports how far the scan grows
// the process's resident memory: the highest resident size seen while it runs (sampled every
// millisecond on a thread of its own) less the size just before it. The growth stays far below
// the file's size because the file is streamed, never loaded.

#include "kit/interactions/LocalMailStore.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace orvane::bench {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMessages = 50'000;

// A field of this process's memory figures, in KiB, from /proc ("VmHWM:" the peak, "VmRSS:" now).
long residentKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The highest resident size while it lives, sampled every millisecond.
class ResidentSampler {
public:
    ResidentSampler()
        : m_thread([this] {
            while (!m_stop.load()) {
                m_highest.store(std::max(m_highest.load(), residentKiB("VmRSS:")));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }) {}
    ~ResidentSampler() { stop(); }
    long stop() {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        m_highest.store(std::max(m_highest.load(), residentKiB("VmRSS:")));
        return m_highest.load();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_highest{0};
    std::thread m_thread;
};

struct MailHome {
    QTemporaryDir dir;
    QDateTime now = QDateTime::currentDateTimeUtc();
    qint64 bytes = 0;

    MailHome() {
        QDir().mkpath(dir.path() + u"/Mail"_s);
        QFile file(dir.path() + u"/Mail/Inbox"_s);
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QByteArray body =
            QByteArray("A line of a message body that nobody will read here.\n").repeated(28);
        for (int i = 0; i < kMessages; ++i) {
            const QDateTime when = now.addSecs(-qint64(i) * 630); // one year of mail
            QByteArray message =
                "From - " + QLocale::c().toString(when, u"ddd MMM d HH:mm:ss yyyy"_s).toLatin1() +
                "\nFrom: Person " + QByteArray::number(i % 700) + " <p" + QByteArray::number(i % 700) +
                "@example.com>\nTo: me@example.org\nDate: " + when.toString(Qt::RFC2822Date).toLatin1() +
                "\nMessage-ID: <m" + QByteArray::number(i) + "@example.com>\n" +
                (i % 5 == 0 ? "Precedence: bulk\n" : "") + "Subject: message\n\n" + body + "\n";
            bytes += file.write(message);
        }
    }
};

MailHome& home() {
    static MailHome instance;
    return instance;
}

} // namespace

static void BM_MailScan50kMbox(benchmark::State& state) {
    MailHome& mail = home();
    LocalMailStore::Places places;
    places.home = mail.dir.path();
    places.email = u"me@example.org"_s;
    long highest = 0;
    long before = 0;
    qint64 items = 0;
    for (auto _ : state) {
        LocalMailStore store(places, QTimeZone::utc());
        const MailReader reader(store, QTimeZone::utc());
        before = residentKiB("VmRSS:");
        ResidentSampler sampler;
        const auto result = reader.read({mail.now.addDays(-365), mail.now.addSecs(1)}, {}, {});
        highest = sampler.stop();
        items = result.items.size();
        benchmark::DoNotOptimize(result);
    }
    const double growth = double(std::max(0L, highest - before)) / 1024.0;
    state.counters["items"] = double(items);
    state.counters["file_MiB"] = double(mail.bytes) / (1024.0 * 1024.0);
    state.counters["growth_MiB"] = growth;
    std::printf("50,000-message mbox: %.1f MiB file, %lld items, the scan grew resident memory by %.1f MiB "
                "(from %.1f MiB)\n",
                double(mail.bytes) / (1024.0 * 1024.0), static_cast<long long>(items), growth,
                double(before) / 1024.0);
}
BENCHMARK(BM_MailScan50kMbox)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace orvane::bench
