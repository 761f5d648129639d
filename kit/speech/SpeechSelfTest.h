#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace orvane {

// Checks that offline transcription works end to end without a microphone: transcribes a known
// English recording and tells whether the result holds the phrases it is known to contain.
namespace SpeechSelfTest {

// Lower case.
QStringList expectedPhrases();
// The sample recording, which travels inside the application.
QString samplePath();

// The transcript of a WAV file; SpeechError with the availability sentence when the model is
// missing (nothing is ever downloaded), other failures as they come.
QCoro::Task<QString> transcribe(QString filePath, QString locale);
// True when the lower-cased transcript contains every expected phrase.
bool passes(const QString& transcript);

// Transcribes the sample and says in one line how it went: "speech self-test passed: …",
// "speech self-test failed: …" with the transcript, or the reason it could not run. Never
// throws.
QCoro::Task<QString> run(QString filePath = samplePath());

} // namespace SpeechSelfTest

} // namespace orvane
