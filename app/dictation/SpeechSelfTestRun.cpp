#include "app/dictation/SpeechSelfTestRun.h"

#include "kit/speech/SpeechSelfTest.h"

#include <cstdio>
#include <QLoggingCategory>
#include <QSaveFile>

namespace orvane {

Q_LOGGING_CATEGORY(selfTestLog, "orvane.app.self-test")

QCoro::Task<QString> runSpeechSelfTest(std::optional<QString> output) {
    const QString line = co_await SpeechSelfTest::run();
    qCInfo(selfTestLog).noquote() << line;
    std::fputs((QStringLiteral("[self-test] ") + line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
    if (output && !output->isEmpty()) {
        // The assistant's self-test report owns the path itself; this line goes beside it.
        QSaveFile file(*output + QStringLiteral(".speech"));
        // A file that cannot be written is no failure of the test.
        if (file.open(QIODevice::WriteOnly) && file.write((line + QLatin1Char('\n')).toUtf8()) >= 0)
            file.commit();
    }
    co_return line;
}

} // namespace orvane
