#pragma once

class QWidget;

namespace orvane {

namespace OnboardingMotion {
// Whether the onboarding screens animate; the host sets it from the application's setting.
bool reduced();
void setReduced(bool reduced);
// Fades a widget in after `delayMs`, rising by `rise` points as it does, unless motion is
// reduced.
void enter(QWidget* widget, int delayMs, int rise = 0);
// How far option rows rise as they come in.
inline constexpr int rowRise = 8;
// The spring of a selection (a response of 0.26 s, damping 0.75) as an easing curve over
// `springMs`: it passes 1 a little and settles there.
inline constexpr int springMs = 420;
double spring(double progress);
} // namespace OnboardingMotion

} // namespace orvane
