// The keyring module: the desktop's keyring (the Secret Service) through QtKeychain. Loaded the
// first time a secret is read, written or removed.
#include "platform/KeyringModule.h"

#include <qt6keychain/keychain.h>
#include <QtPlugin>

namespace orvane {

namespace {

// Turns one keyring request into an asynchronous QtKeychain job and a single callback. start has
// makeJob pick the job class, sets the account as the job's key and runs it. When the job reports
// finished, errorOf translates the library's error code, and done receives an Outcome filled
// before the job is freed. The module keeps no state between requests: what a request needs
// travels in the lambda connected to its job.
QKeychain::Job* makeJob(KeyringModule::Operation operation, const QString& service, const QByteArray& data) {
    switch (operation) {
    case KeyringModule::Operation::read:
        return new QKeychain::ReadPasswordJob(service);
    case KeyringModule::Operation::write: {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setBinaryData(data);
        return job;
    }
    case KeyringModule::Operation::remove:
        break;
    }
    return new QKeychain::DeletePasswordJob(service);
}

// OtherError, and any code the switch does not list, ends as Error::other, so an unfamiliar
// failure never reads as none.
KeyringModule::Error errorOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
        return KeyringModule::Error::none;
    case QKeychain::EntryNotFound:
        return KeyringModule::Error::entryNotFound;
    case QKeychain::CouldNotDeleteEntry:
        return KeyringModule::Error::couldNotDeleteEntry;
    case QKeychain::AccessDeniedByUser:
        return KeyringModule::Error::accessDeniedByUser;
    case QKeychain::AccessDenied:
        return KeyringModule::Error::accessDenied;
    case QKeychain::NoBackendAvailable:
        return KeyringModule::Error::noBackendAvailable;
    case QKeychain::NotImplemented:
        return KeyringModule::Error::notImplemented;
    case QKeychain::OtherError:
        break;
    }
    return KeyringModule::Error::other;
}

} // namespace

class QtKeychainModule final : public QObject, public KeyringModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_KEYRING_MODULE_IID)
    Q_INTERFACES(orvane::KeyringModule)

public:
    void start(Operation operation, const QString& service, const QString& account, const QByteArray& data,
               std::function<void(Outcome)> done) override {
        QKeychain::Job* job = makeJob(operation, service, data);
        // The finished handler frees the job, so the library must not do so as well.
        job->setAutoDelete(false);
        // Without a secure store the job fails, for example with NoBackendAvailable, instead of
        // keeping the secret in plain-text settings.
        job->setInsecureFallback(false);
        job->setKey(account);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [operation, done = std::move(done)](QKeychain::Job* finished) {
                             Outcome outcome;
                             outcome.error = errorOf(finished->error());
                             if (outcome.error != Error::none)
                                 outcome.errorString = finished->errorString();
                             // The cast holds because makeJob built a ReadPasswordJob for this
                             // same operation value.
                             if (operation == Operation::read)
                                 outcome.data =
                                     static_cast<QKeychain::ReadPasswordJob*>(finished)->binaryData();
                             // Deferred because the job is still emitting its own signal here; a
                             // plain delete would destroy it under the emitter.
                             finished->deleteLater();
                             done(std::move(outcome));
                         });
        job->start();
    }
};

} // namespace orvane

#include "QtKeychainModule.moc"
