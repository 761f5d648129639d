#pragma once

#include <optional>
#include <QColor>
#include <QString>
#include <QStringView>

namespace orvane {

// One colour token: the value in the light and in the dark appearance.
struct OrvaneColorPair {
    QColor light;
    QColor dark;
    QColor resolve(bool dark) const { return dark ? this->dark : light; }
    friend bool operator==(const OrvaneColorPair&, const OrvaneColorPair&) = default;
};

// The colour tokens. Each function gives the value for the appearance in force
// (OrvaneAppearance sets it); `pair()` gives both values of a token.
class OrvaneColor {
public:
    enum class Token {
        windowBackground,
        background,
        groupedBackground,
        surface,
        panelSurface,
        textPrimary,
        textStrong,
        textBody,
        textSecondary,
        textTertiary,
        inkMuted,
        hairline,
        borderStrong,
        fillSelected,
        controlSelected,
        fillHover,
        fillQuiet,
        fillFaint,
        fieldFill,
        codeBackground,
        tealBorder,
        accent,
        ok,
        warn,
        bad,
        info,
    };

    // The team palette; the raw values are the names the service sends.
    enum class Team { teal, yellow, green, blue, purple, pink, orange, gray };
    static QString teamName(Team team);
    static std::optional<Team> teamFromName(QStringView name);
    static OrvaneColorPair teamPair(Team team);
    static QColor teamColor(Team team) { return teamPair(team).resolve(isDark()); }

    static OrvaneColorPair pair(Token token);
    static QColor color(Token token) { return pair(token).resolve(isDark()); }

    // The appearance the tokens resolve for; only OrvaneAppearance changes it.
    static bool isDark();
    static void setDark(bool dark);

    static QColor windowBackground() { return color(Token::windowBackground); }
    static QColor background() { return color(Token::background); }
    static QColor groupedBackground() { return color(Token::groupedBackground); }
    static QColor surface() { return color(Token::surface); }
    static QColor panelSurface() { return color(Token::panelSurface); }
    static QColor textPrimary() { return color(Token::textPrimary); }
    static QColor textStrong() { return color(Token::textStrong); }
    static QColor textBody() { return color(Token::textBody); }
    static QColor textSecondary() { return color(Token::textSecondary); }
    static QColor textTertiary() { return color(Token::textTertiary); }
    static QColor inkMuted() { return color(Token::inkMuted); }
    static QColor hairline() { return color(Token::hairline); }
    static QColor borderStrong() { return color(Token::borderStrong); }
    static QColor fillSelected() { return color(Token::fillSelected); }
    // The chosen segment of a segmented control and a checked button: seen in both appearances.
    static QColor controlSelected() { return color(Token::controlSelected); }
    static QColor fillHover() { return color(Token::fillHover); }
    // The inside of every editable field: a tint over whatever surface holds it, so a field
    // stands out by its fill on a sheet, a page or a panel alike.
    static QColor fieldFill() { return color(Token::fieldFill); }
    static QColor fillQuiet() { return color(Token::fillQuiet); }
    static QColor fillFaint() { return color(Token::fillFaint); }
    static QColor codeBackground() { return color(Token::codeBackground); }
    static QColor tealBorder() { return color(Token::tealBorder); }
    static QColor accent() { return color(Token::accent); }
    static QColor ok() { return color(Token::ok); }
    static QColor warn() { return color(Token::warn); }
    static QColor bad() { return color(Token::bad); }
    static QColor info() { return color(Token::info); }

    // Other names under which some pages know the same values.
    static QColor text() { return textBody(); }
    static QColor textMuted() { return textSecondary(); }
    static QColor textFaint() { return textTertiary(); }
    static QColor border() { return hairline(); }
    static QColor hover() { return fillHover(); }
    static QColor selected() { return fillSelected(); }
    static QColor primary() { return textStrong(); }
    static QColor onPrimary() { return background(); }
    static QColor surfaceRaised() { return groupedBackground(); }
    static QColor toolCard() { return fillFaint(); }
    static QColor success() { return ok(); }
    static QColor warning() { return warn(); }
    static QColor danger() { return bad(); }
};

// "#RRGGBB" or "RRGGBB" (after trimming white space) as an opaque colour; nothing else.
std::optional<QColor> colorFromHex(QStringView text);

// The opaque colour `tint` leaves over the opaque `base`, as the raster engine blends it when a
// rect of `base` is filled with it; invalid for a base that is not opaque.
QColor tinted(const QColor& base, const QColor& tint);

// "#rrggbb" or "#aarrggbb" for style sheets.
QString styleColor(const QColor& color);

} // namespace orvane
