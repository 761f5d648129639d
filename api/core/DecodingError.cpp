/*
 * Turns a failed decode into an error that carries its kind, a readable path and a description.
 * The path is a chain of steps linked to their parents, and the factories render it to text at
 * once. The error therefore stays valid after the steps are gone.
 */
#include "api/core/DecodingError.h"

#include <QStringList>

namespace orvane {

QString CodingPath::render() const {
    QStringList pieces;
    // Walks from the innermost step outwards, hence the prepending: key "items", index 2, key "id"
    // gives "items.[2].id". A bare root gives empty text.
    for (const CodingPath* step = this; step; step = step->m_parent) {
        switch (step->m_kind) {
        case Kind::Root:
            break;
        case Kind::Key:
            pieces.prepend(step->m_key.toString());
            break;
        case Kind::Index:
            pieces.prepend(QStringLiteral("[%1]").arg(step->m_index));
            break;
        }
    }
    return pieces.join(QLatin1Char('.'));
}

// m_what is built from the members, since the parameters have been moved from; both must be
// declared before it.
DecodingError::DecodingError(Kind kind, QString path, QString description)
    : m_kind(kind)
    , m_path(std::move(path))
    , m_description(std::move(description))
    , m_what((m_path + QStringLiteral(": ") + m_description).toUtf8()) {}

DecodingError DecodingError::typeMismatch(const CodingPath& path, const QString& expected,
                                          const QString& found) {
    return DecodingError(
        Kind::typeMismatch, path.render(),
        QStringLiteral("expected %1: Expected to decode %1 but found %2 instead.").arg(expected, found));
}

DecodingError DecodingError::valueNotFound(const CodingPath& path, const QString& expected) {
    return DecodingError(
        Kind::valueNotFound, path.render(),
        QStringLiteral("missing %1: Expected %1 value but found null instead.").arg(expected));
}

DecodingError DecodingError::keyNotFound(const CodingPath& path, const QString& key,
                                         const QString& description) {
    // Here the path names the enclosing object, so the key is appended; at the root it stands
    // alone, without a leading dot.
    const QString base = path.render();
    return DecodingError(Kind::keyNotFound, base.isEmpty() ? key : base + QLatin1Char('.') + key,
                         description.isEmpty() ? QStringLiteral("missing key ") + key : description);
}

DecodingError DecodingError::dataCorrupted(const CodingPath& path, const QString& explanation) {
    return DecodingError(Kind::dataCorrupted, path.render(), explanation);
}

EncodingError::EncodingError(QString description)
    : m_description(std::move(description))
    , m_what(m_description.toUtf8()) {}

} // namespace orvane
