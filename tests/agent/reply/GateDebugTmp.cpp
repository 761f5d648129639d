/*
 * Prints, for each non-empty line of a local text file, the gate's verdict and reason against the
 * corpus conversation and playbook, then the amounts, percentages and figures read from that line;
 * it asserts nothing.
 */
#include "agent/reply/GateFindings.h"
#include "agent/reply/ReplyGate.h"
#include "tests/agent/reply/GateCorpus.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <QFile>
namespace orvane::ORVANE_TEST_FILE {
TEST(GateDebugTmp, Print) {
    QFile f("/tmp/w8a-dbg.txt");
    // Without the file the test ends here and passes, so a run needs no setup.
    if (!f.open(QIODevice::ReadOnly)) return;
    const auto playbook = test::kindsPlaybook();
    const auto conversation = test::kindsConversation();
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const auto v = ReplyGate::judge(line, GateGrounds::of(conversation.visibleMessages()), playbook);
        std::printf("%s => %s %s\n", qPrintable(line), v.sendable() ? "SENT" : "HELD", qPrintable(v.reason));
        const gate::View view(line);
        // Found apart from the verdict above; links and contacts are found too but not printed.
        const auto found = gate::findingsOf(view, {});
        for (const auto& a : found.amounts) std::printf("   amount %s cur=%s unit=%s kind=%s\n", qPrintable(a.value), qPrintable(a.currency), qPrintable(a.unit), qPrintable(a.kind));
        for (const auto& a : found.percentages) std::printf("   pct %s kind=%s\n", qPrintable(a.value), qPrintable(a.kind));
        // The kind prints as its enum number: 0 is a count, 3 a time, 7 untyped, so "at 9:45"
        // gives "fig 3 9.45".
        for (const auto& a : found.figures) std::printf("   fig %d %s noun=%s priced=%d phys=%d\n", int(a.kind), qPrintable(a.value), qPrintable(a.noun), a.priced, a.physical);
    }
}
}
