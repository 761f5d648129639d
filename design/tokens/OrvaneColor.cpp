/*
 * Supplies the colours behind the theme tokens and team palette, plus helpers that parse, print
 * and blend colours. Each token or team maps to a light and dark pair, and one process-wide flag
 * decides which half the header's accessors resolve. Nothing is pushed when that flag changes: a
 * QColor fetched earlier keeps its old value, so callers must ask again after setDark().
 */
#include "design/tokens/OrvaneColor.h"

#include <array>
#include <QImage>
#include <QPainter>

namespace orvane {

namespace {

bool gDark = false;

// QColor::fromRgb(QRgb) ignores the top byte and yields an opaque colour, so the six-digit
// constants below need no alpha. Translucent tokens go through alpha() instead.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

QColor alpha(QRgb value, double opacity) {
    QColor color = QColor::fromRgb(value);
    color.setAlphaF(float(opacity));
    return color;
}

// Most translucent tokens tint with ink in the light appearance and with white in the dark one, so
// they darken a light surface and lighten a dark one.
constexpr QRgb ink = 0x1A212E;
constexpr QRgb white = 0xFFFFFF;

} // namespace

bool OrvaneColor::isDark() {
    return gDark;
}
void OrvaneColor::setDark(bool dark) {
    gDark = dark;
}

// Written without a default label so that compilers which check enum switches can point out a
// token added without its colours. A value outside the enum falls through to a pair of invalid
// colours.
OrvaneColorPair OrvaneColor::pair(Token token) {
    switch (token) {
    case Token::windowBackground:
        return {rgb(0xF5F6F7), rgb(0x0A0B0D)};
    case Token::background:
        return {rgb(0xFFFFFF), rgb(0x0A0B0D)};
    case Token::groupedBackground:
        return {rgb(0xF5F6F8), rgb(0x16171A)};
    case Token::surface:
        return {rgb(0xFFFFFF), rgb(0x141518)};
    case Token::panelSurface:
        return {rgb(0xFFFFFF), rgb(0x111215)};
    case Token::textPrimary:
        return {rgb(0x171A20), rgb(0xF3F4F5)};
    case Token::textStrong:
        return {rgb(0x242A33), rgb(0xF3F4F5)};
    case Token::textBody:
        return {rgb(0x303640), rgb(0xC9CCD1)};
    case Token::textSecondary:
        return {rgb(0x5A626F), rgb(0x8D929A)};
    case Token::textTertiary:
        return {rgb(0x67717E), rgb(0x7A7F88)};
    case Token::inkMuted:
        return {alpha(ink, 0.35), alpha(white, 0.30)};
    case Token::hairline:
        return {alpha(ink, 0.10), alpha(white, 0.08)};
    case Token::borderStrong:
        return {alpha(ink, 0.20), alpha(white, 0.15)};
    case Token::fillSelected:
        return {alpha(ink, 0.075), alpha(white, 0.06)};
    case Token::controlSelected:
        return {alpha(ink, 0.11), alpha(white, 0.17)};
    case Token::fillHover:
        return {alpha(ink, 0.045), alpha(white, 0.04)};
    case Token::fillQuiet:
        return {alpha(ink, 0.035), alpha(white, 0.035)};
    case Token::fillFaint:
        return {alpha(ink, 0.03), alpha(white, 0.03)};
    case Token::fieldFill:
        return {alpha(ink, 0.045), alpha(white, 0.07)};
    case Token::codeBackground:
        return {alpha(ink, 0.065), alpha(white, 0.07)};
    case Token::tealBorder:
        return {alpha(0x1F7A7A, 0.20), alpha(0x4FB3B3, 0.20)};
    case Token::accent:
        return {rgb(0x1F7A7A), rgb(0x4FB3B3)};
    case Token::ok:
        return {rgb(0x25704F), rgb(0x4FAE8A)};
    case Token::warn:
        return {rgb(0x8C5B0C), rgb(0xD3A24D)};
    case Token::bad:
        return {rgb(0xB43E4B), rgb(0xD76B74)};
    case Token::info:
        return {rgb(0x366DA9), rgb(0x6C9BD2)};
    }
    return {};
}

namespace {
// Indexed by the Team value, in both directions: the order must match the enum in the header, and
// a new team needs its name at the same position.
constexpr std::array<const char16_t*, 8> teamNames = {u"teal",   u"yellow", u"green",  u"blue",
                                                      u"purple", u"pink",   u"orange", u"gray"};
}

QString OrvaneColor::teamName(Team team) {
    return QString::fromUtf16(teamNames[size_t(team)]);
}

// Exact, case-sensitive match: "blue" is found at index 3 and becomes Team::blue, while "Blue" or
// empty text gives no value.
std::optional<OrvaneColor::Team> OrvaneColor::teamFromName(QStringView name) {
    for (size_t i = 0; i < teamNames.size(); ++i) {
        if (name == QStringView(teamNames[i])) {
            return Team(i);
        }
    }
    return std::nullopt;
}

OrvaneColorPair OrvaneColor::teamPair(Team team) {
    switch (team) {
    case Team::teal:
        return {rgb(0x1F7A7A), rgb(0x4FB3B3)};
    case Team::yellow:
        return {rgb(0xA57A00), rgb(0xE0B54A)};
    case Team::green:
        return {rgb(0x2F7D3A), rgb(0x66BB6F)};
    case Team::blue:
        return {rgb(0x2F62B5), rgb(0x6F9BE3)};
    case Team::purple:
        return {rgb(0x6B4BB0), rgb(0xA58BE0)};
    case Team::pink:
        return {rgb(0xB03F7A), rgb(0xE07FB2)};
    case Team::orange:
        return {rgb(0xB85A1B), rgb(0xE9925A)};
    case Team::gray:
        return {rgb(0x5F6673), rgb(0x9BA1AB)};
    }
    return {};
}

// " #1F7A7A " is trimmed, loses its one '#', and parses to red 31, green 122, blue 122.
// Three-digit and eight-digit forms fail the length test.
std::optional<QColor> colorFromHex(QStringView text) {
    QStringView hex = text.trimmed();
    if (hex.startsWith(u'#')) {
        hex = hex.mid(1);
    }
    if (hex.size() != 6) {
        return std::nullopt;
    }
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    // toUInt accepts a sign or "0x"; six hexadecimal digits only.
    for (QChar c : hex) {
        if (!std::isxdigit(c.toLatin1()) || c.unicode() > 0x7F) {
            return std::nullopt;
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    return QColor::fromRgb(QRgb(value));
}

// The alpha byte is written first, and only when needed: ink at 0.20 opacity becomes "#331a212e",
// while an opaque accent is plain "#1f7a7a".
QString styleColor(const QColor& color) {
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

// Paints the tint over a single pixel of the base and reads it back, so the result follows
// QPainter's own rounding. Ink at 0.20 over white gives a red of about 0.8 × 255 + 0.2 × 26 = 209.
QColor tinted(const QColor& base, const QColor& tint) {
    if (!base.isValid() || base.alpha() != 255)
        return {};
    // Rows and columns ask this for every cell they draw, mostly with the same two colours.
    static QRgb lastBase = 0;
    // One remembered result, keyed by both colours; asking for a different pair replaces it.
    static QRgb lastTint = 0;
    static QColor last;
    if (last.isValid() && lastBase == base.rgba() && lastTint == tint.rgba())
        return last;
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(base);
    {
        // The inner scope ends the painter before the pixel is read.
        QPainter painter(&pixel);
        painter.fillRect(QRect(0, 0, 1, 1), tint);
    }
    lastBase = base.rgba();
    lastTint = tint.rgba();
    last = pixel.pixelColor(0, 0);
    return last;
}

} // namespace orvane
