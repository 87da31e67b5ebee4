// The one file with doctest's main. In the Winelib build it is compiled with
// the Windows macros undefined, since doctest's main takes the MSVC path
// otherwise; it therefore includes nothing of Win32.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <stdio.h>
#include <unistd.h>

#include <iostream>

int main(int argc, char** argv) {
    int result = doctest::Context(argc, argv).run();
#ifdef __WINE__
    // Under Wine the static destructors run after the process has left the
    // wineserver; one that still calls into Win32 there (what a program with
    // the main loop and a worker thread leaves behind does) ends the process
    // with status 0, and a failed run would pass. So the status is given
    // now, with the output flushed.
    std::cout.flush();
    std::cerr.flush();
    fflush(nullptr);
    _exit(result);
#endif
    return result;
}
