#pragma once

#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>

namespace orvane {

// The speech part of the launch self-test: transcribes the sample that travels with the
// application, prints its line after "[self-test] " on standard output and in the log, and,
// when a path is given, writes it beside that path, with ".speech" appended (the path itself
// holds the assistant's self-test report). Returns the line.
QCoro::Task<QString> runSpeechSelfTest(std::optional<QString> output);

} // namespace orvane
