#pragma once

// A demo back end on a hand-driven clock, and checks of its failures.

#include "api/core/APIError.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QRegularExpression>

namespace orvane::test {

class DemoRecordsTest : public ::testing::Test {
protected:
    // Starts an hour after the seed's anchor, so seeded times all lie in the past.
    std::shared_ptr<QDateTime> clock = std::make_shared<QDateTime>(DemoData::anchor().addSecs(3600));
    std::shared_ptr<DemoBackend> backend = DemoBackend::create([time = clock] { return *time; });

    // The operations through their interfaces, where the cancellation token has its default.
    ClientsAPI& clients() { return *backend; }
    IssuesAPI& issuesAPI() { return *backend; }
    RecordAttachmentsAPI& records() { return *backend; }
    PlanningAPI& planning() { return *backend; }

    QDateTime now() const { return *clock; }
    void advance(qint64 seconds) { *clock = clock->addSecs(seconds); }

    template <class T>
    static T run(QCoro::Task<T>&& task) {
        return await(std::move(task));
    }
};

// The server failure a task ends with: status, message and code, nothing else.
template <class T>
void expectFailure(QCoro::Task<T>&& task, qint64 status, const QString& message,
                   std::optional<APIErrorCode> code = std::nullopt) {
    const APIError error = awaitError<APIError>(std::move(task));
    const ServerFailure* failure = error.serverFailure();
    ASSERT_NE(failure, nullptr) << error.what();
    EXPECT_EQ(failure->status, status);
    EXPECT_EQ(failure->message, message);
    EXPECT_EQ(failure->code, code);
    EXPECT_FALSE(failure->details.has_value());
    EXPECT_FALSE(failure->requestId.has_value());
    EXPECT_FALSE(failure->retryAfter.has_value());
    EXPECT_FALSE(failure->field.has_value());
    EXPECT_FALSE(failure->fieldErrors.has_value());
}

template <class T>
void expectNotFound(QCoro::Task<T>&& task, const QString& thing) {
    expectFailure(std::move(task), 404, thing + QStringLiteral(" not found."));
}

// A short identifier: the prefix, "-" and eight lower-case hexadecimal digits.
inline bool isShortIdentifier(const QString& id, const QString& prefix) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{8}$"));
    return id.startsWith(prefix + u'-') && hex.match(id.mid(prefix.size() + 1)).hasMatch();
}

inline bool isLowerUUID(const QString& text) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return uuid.match(text).hasMatch();
}

} // namespace orvane::test
