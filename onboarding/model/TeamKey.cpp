#include "onboarding/model/TeamKey.h"

#include <QStringList>

namespace orvane::TeamKey {

namespace {

bool isWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

} // namespace

QString derive(const QString& name) {
    // Compatibility decomposition turns ligatures and full-width forms into plain letters and
    // splits accents off their letters; the accents then separate words.
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QStringList words;
    QString word;
    for (QChar c : decomposed) {
        if (isWordCharacter(c)) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);

    QString source;
    if (words.isEmpty()) {
        source = QStringLiteral("TEAM");
    } else if (words.size() == 1) {
        source = words.first().left(6);
    } else {
        for (const QString& each : words)
            source.append(each.at(0));
    }
    QString key = source.toUpper();
    if (key.at(0).isDigit())
        key.prepend(QLatin1Char('S'));
    if (key.size() == 1)
        key.append(QLatin1Char('X'));
    return key.left(12);
}

} // namespace orvane::TeamKey
