#pragma once

namespace orvane {

// Whether the transcript views animate: off when the person asks for reduced motion (the
// settings' "reduceMotion" key, read once at start) or a test switches it off.
class ChatMotion {
public:
    static bool isReduced();
    static void setReduced(bool reduced);
};

// A length given at the standard text size (13 points), grown with a larger application
// font and never shrunk below the given points.
int chatScaled(int points);

} // namespace orvane
