/*
 * Keeps the look and behaviour of a screen's main button in line with its title and busy flag.
 * Both setters store their value and call restyle(), which works everything out afresh, so they
 * can be called in either order.
 */
#include "onboarding/views/PrimaryActionButton.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

PrimaryActionButton::PrimaryActionButton(const QString& title, QWidget* parent)
    : QPushButton(parent)
    , m_title(title) {
    setObjectName(QStringLiteral("PrimaryAction"));
    setMinimumHeight(44);
    setCursor(Qt::PointingHandCursor);
    restyle();
}

void PrimaryActionButton::setBusy(bool busy) {
    m_busy = busy;
    restyle();
}

void PrimaryActionButton::setTitle(const QString& title) {
    m_title = title;
    restyle();
}

void PrimaryActionButton::restyle() {
    setText(m_busy ? QStringLiteral("Working\u2026") : m_title);
    // The accessible name stays the action's title while the visible text reports progress. A
    // title set during that time appears once busy ends.
    setAccessibleName(m_title);
    // A busy button refuses presses without looking disabled.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_busy);
    setFocusPolicy(m_busy ? Qt::NoFocus : Qt::StrongFocus);
    setFont(OrvaneFont::body(QFont::Medium));
    // The radius of 22 is half the minimum height of 44, which gives fully rounded ends.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 22px;"
                                 " padding: 0 20px; }"
                                 "QPushButton:disabled { background: %3; }")
                      .arg(styleColor(OrvaneColor::textStrong()), styleColor(OrvaneColor::background()),
                           styleColor(OrvaneColor::borderStrong())));
}

} // namespace orvane
