#pragma once

#include <exception>
#include <QByteArray>
#include <QString>

namespace orvane {

// A change of the login item that the system refused, with the system's own description.
class LoginItemError : public std::exception {
public:
    explicit LoginItemError(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toUtf8()) {}

    const char* what() const noexcept override { return m_what.constData(); }
    const QString& message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_what;
};

// The application's own entry among what the desktop starts when the person logs in.
class LoginItem {
public:
    // The statuses a login item can have; this platform's entry is only ever notRegistered or
    // enabled.
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    virtual ~LoginItem() = default;

    virtual Status status() const = 0;
    // Both throw LoginItemError when the system refuses.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

// An XDG autostart entry, "$XDG_CONFIG_HOME/autostart/<desktop file name>.desktop", which the
// desktop starts at login unless it is marked hidden.
class XdgAutostartEntry final : public LoginItem {
public:
    XdgAutostartEntry(QString desktopFileName, QString name, QString executable);
    // The running application's: its desktop file name, name and executable.
    static XdgAutostartEntry forApplication();

    QString filePath() const;
    // The entry as written.
    QByteArray contents() const;
    // `executable` as one argument of a desktop entry's Exec key.
    static QString quotedExecArgument(const QString& executable);

    Status status() const override;
    void registerItem() override;
    void unregisterItem() override;

private:
    QString m_desktopFileName;
    QString m_name;
    QString m_executable;
};

} // namespace orvane
