#pragma once

#include <QDateTime>
#include <QString>

namespace orvane::coding {

// How instants are written on this thread while a scope is in place (the agent's canonical
// text writes them in its business time zone); without one, ISO 8601 in UTC.
using DateWriter = QString (*)(const QDateTime&);

class DateWriterScope {
public:
    explicit DateWriterScope(DateWriter writer);
    ~DateWriterScope();
    DateWriterScope(const DateWriterScope&) = delete;
    DateWriterScope& operator=(const DateWriterScope&) = delete;

private:
    DateWriter m_previous;
};

} // namespace orvane::coding
