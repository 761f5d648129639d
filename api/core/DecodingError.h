#pragma once

#include <exception>
#include <QAnyStringView>
#include <QString>

namespace orvane {

// Where the decoder stands inside a document: a chain of stack-allocated steps, so that
// decoding that succeeds never builds path text.
class CodingPath {
public:
    CodingPath() = default;

    // A step refers to its parent, so steps are taken only from a path that outlives them.
    CodingPath key(QAnyStringView name) const& { return CodingPath(this, name); }
    CodingPath index(qsizetype position) const& { return CodingPath(this, position); }
    CodingPath key(QAnyStringView) const&& = delete;
    CodingPath index(qsizetype) const&& = delete;

    // The path as text: keys by name, array positions as "[n]", joined with ".".
    QString render() const;

private:
    CodingPath(const CodingPath* parent, QAnyStringView name)
        : m_parent(parent)
        , m_kind(Kind::Key)
        , m_key(name) {}
    CodingPath(const CodingPath* parent, qsizetype position)
        : m_parent(parent)
        , m_kind(Kind::Index)
        , m_index(position) {}

    enum class Kind : quint8 { Root, Key, Index };
    const CodingPath* m_parent = nullptr;
    Kind m_kind = Kind::Root;
    QAnyStringView m_key;
    qsizetype m_index = 0;
};

// A record that could not be read. Carries what the client shows as its decoding failure:
// the coding path and a description of what was wrong.
class DecodingError : public std::exception {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    // `expected` is the short name of the value type that was expected.
    static DecodingError typeMismatch(const CodingPath& path, const QString& expected, const QString& found);
    static DecodingError valueNotFound(const CodingPath& path, const QString& expected);
    // `description` replaces the default "missing key <key>" when given.
    static DecodingError keyNotFound(const CodingPath& path, const QString& key,
                                     const QString& description = {});
    static DecodingError dataCorrupted(const CodingPath& path, const QString& explanation);

    Kind kind() const { return m_kind; }
    // The coding path as text; for a missing key the key itself is the last step.
    const QString& path() const { return m_path; }
    const QString& description() const { return m_description; }

    const char* what() const noexcept override { return m_what.constData(); }

private:
    DecodingError(Kind kind, QString path, QString description);

    Kind m_kind;
    QString m_path;
    QString m_description;
    QByteArray m_what;
};

// A value that cannot be written as JSON (a NaN or infinite number).
class EncodingError : public std::exception {
public:
    explicit EncodingError(QString description);
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};

} // namespace orvane
