/*
 * Gives the transcript views their motion choice, held in one process-wide optional that fills
 * from the settings on first use unless set earlier, and their font-scaled lengths.
 */
#include "app/assistant/chat/ChatStyle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QApplication>
#include <QFont>
#include <QSettings>

namespace orvane {

namespace {

std::optional<bool>& reducedOverride() {
    static std::optional<bool> reduced;
    return reduced;
}

} // namespace

bool ChatMotion::isReduced() {
    if (!reducedOverride()) {
        const QSettings settings(QStringLiteral("orvane.app"), QStringLiteral("settings"));
        reducedOverride() = settings.value(QStringLiteral("reduceMotion"), false).toBool();
    }
    return *reducedOverride();
}

void ChatMotion::setReduced(bool reduced) {
    reducedOverride() = reduced;
}

int chatScaled(int points) {
    double size = QApplication::font().pointSizeF();
    if (size <= 0)
        size = 13;
    // At an 18 point font 28 gives 28 * 18 / 13 = 38.8, so 39; at 10 points the factor stays 1.
    return int(std::lround(points * std::max(1.0, size / 13.0)));
}

} // namespace orvane
