#pragma once
// The PNG files the program writes (exports of drawings): 8-bit RGB without
// alpha, each row filtered by its difference from the row above ("Up":
// drawings repeat themselves down their columns; each other filter writes
// charts 4 to 76 % larger, one chosen a row by the usual measure 0.3 %
// smaller to 3 % larger), deflated by zlib at its default level with a
// shorter search for matches (pngencoder.cpp). Beside the general
// writer, which tries every filter on every row, this writes drawings as
// small in a half to a third of the time.

#include "core/vector.h"

#include <stddef.h>

// Appends the PNG of the pixels to `out`: cairo's 32-bit pixels (B, G, R,
// A in memory), rows `stride` bytes apart. With `alpha` the pixels are
// premultiplied ARGB and are composited on white; without it the fourth
// byte is ignored. False (nothing appended) for an empty or too large
// size, or when zlib fails.
bool encodePng(const unsigned char* pixels, int width, int height, size_t stride, bool alpha,
               vector<unsigned char>& out);
