#pragma once

// Why the person's mail could not be read, with the sentence shown to them.

#include <exception>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvane {

class MailSourceError : public std::exception {
public:
    enum class Kind { readFailed, permissionDenied, mailNotSetUp, noAccounts };

    // `detail` names the failure for readFailed, the folder for permissionDenied.
    static MailSourceError readFailed(QString detail);
    static MailSourceError permissionDenied(QString path);
    // `places` are the folders and files that were looked at.
    static MailSourceError mailNotSetUp(QStringList places);
    static MailSourceError noAccounts();

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    const QStringList& places() const { return m_places; }
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const MailSourceError& a, const MailSourceError& b) {
        return a.m_kind == b.m_kind && a.m_detail == b.m_detail && a.m_places == b.m_places;
    }

private:
    MailSourceError(Kind kind, QString detail, QStringList places);

    Kind m_kind;
    QString m_detail;
    QStringList m_places;
    QByteArray m_what;
};

} // namespace orvane
