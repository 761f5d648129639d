#pragma once

// What the `orvane` launcher calls in the program library: the launcher reads the desktop's font
// configuration on a thread of its own while the loader maps the program, and hands over the
// wait for it.
extern "C" {

using OrvaneWaitForFontConfiguration = void (*)();

// The program's `main`. `waitForFontConfiguration` returns once the font configuration is read
// (or once the launcher gave up reading it, for the program to read it when it needs it).
int orvane_main(int argc, char** argv, OrvaneWaitForFontConfiguration waitForFontConfiguration);

} // extern "C"
