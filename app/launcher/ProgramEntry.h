#pragma once

// What the `orvane` launcher calls in the program library.
extern "C" {

// The program's `main`.
int orvane_main(int argc, char** argv);

} // extern "C"
