// The one file with doctest's main. In the Winelib build it is compiled with
// the Windows macros undefined, since doctest's main takes the MSVC path
// otherwise; it therefore includes nothing of Win32.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
