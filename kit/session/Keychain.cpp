#include "kit/session/Keychain.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace orvane {

Q_LOGGING_CATEGORY(keychainLog, "orvane.app.keychain")

namespace {

struct JobDeleter {
    void operator()(QKeychain::Job* job) const {
        if (job)
            job->deleteLater();
    }
};

template <class JobType>
std::unique_ptr<JobType, JobDeleter> makeJob(const QString& service, const QString& account) {
    std::unique_ptr<JobType, JobDeleter> job(new JobType(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// QtKeychain's errors in the keychain's status vocabulary.
qint32 statusCode(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
        return 0;
    case QKeychain::EntryNotFound:
        return KeychainFailure::itemNotFoundCode;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeychainFailure::interactionNotAllowedCode;
    case QKeychain::NoBackendAvailable:
        return KeychainFailure::notAvailableCode;
    case QKeychain::CouldNotDeleteEntry:
        return -25244; // the item could not be removed
    case QKeychain::NotImplemented:
        return -4; // unimplemented
    case QKeychain::OtherError:
        break;
    }
    return -25293; // the keyring refused the operation
}

QCoro::Task<void> run(QKeychain::Job* job) {
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

} // namespace

KeychainFailure::KeychainFailure(Kind kind, qint32 code, QString systemMessage)
    : m_kind(kind)
    , m_code(code)
    , m_systemMessage(std::move(systemMessage))
    , m_what(message().toUtf8()) {}

KeychainFailure KeychainFailure::status(qint32 code, QString systemMessage) {
    return KeychainFailure(Kind::status, code, std::move(systemMessage));
}

KeychainFailure KeychainFailure::badData() {
    return KeychainFailure(Kind::badData, decodeCode, QString());
}

QString KeychainFailure::message() const {
    if (m_kind == Kind::badData)
        return QStringLiteral("The stored session could not be read.");
    if (!m_systemMessage.isEmpty())
        return m_systemMessage;
    switch (m_code) {
    case interactionNotAllowedCode:
        return QStringLiteral("The keyring is locked or refused access.");
    case notAvailableCode:
        return QStringLiteral("No keyring service is available.");
    default:
        return QStringLiteral("OSStatus %1").arg(m_code);
    }
}

QCoro::Task<std::optional<QByteArray>> Keychain::read(QString account) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, account);
    co_await run(job.get());
    const auto code = statusCode(job->error());
    if (code == KeychainFailure::itemNotFoundCode)
        co_return std::nullopt;
    if (code != 0)
        throw KeychainFailure::status(code, job->errorString());
    std::optional<QByteArray> data = job->binaryData();
    co_return data;
}

QCoro::Task<void> Keychain::write(QByteArray data, QString account) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, account);
    job->setBinaryData(data);
    co_await run(job.get());
    if (const auto code = statusCode(job->error()); code != 0)
        throw KeychainFailure::status(code, job->errorString());
}

QCoro::Task<void> Keychain::deleteItem(QString account) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, account);
    co_await run(job.get());
    const auto code = statusCode(job->error());
    if (code != 0 && code != KeychainFailure::itemNotFoundCode)
        throw KeychainFailure::status(code, job->errorString());
}

} // namespace orvane
