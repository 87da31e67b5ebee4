#pragma once
// Mnemonics: in a caption the "&" before a letter or digit marks the key
// that, with Alt, takes the user to the control ("&&" is a plain "&"). The
// caption shows without the marks, the marked character underlined. Only
// captions the program writes carry marks; texts from elsewhere (names a
// server sends) are shown as they are.

#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

struct Mnemonic {
    // The caption as shown.
    string shown;
    // The byte offset of the marked character in `shown`, or npos.
    size_t marked = string::npos;
    // The key of the mark: the letter in upper case or the digit (the
    // platform's virtual key), 0 for none.
    uint32_t key = 0;
};

// The first mark counts; a "&" before anything but an ASCII letter or digit
// (or at the end) is shown as it is.
Mnemonic parseMnemonic(const string& caption);
inline string withoutMnemonic(const string& caption) {
    return parseMnemonic(caption).shown;
}

// The mnemonic keys in use in one window (letters and digits).
class MnemonicKeys {
public:
    bool has(uint32_t key) const { return bit(key) & used; }
    void add(uint32_t key) { used |= bit(key); }

private:
    static uint64_t bit(uint32_t key) {
        if (key >= 'A' && key <= 'Z')
            return uint64_t(1) << (key - 'A');
        if (key >= '0' && key <= '9')
            return uint64_t(1) << (26 + key - '0');
        return 0;
    }
    uint64_t used = 0;
};

// The caption that shows the text as it is: each "&" doubled.
string escapeMnemonic(const string& shown);

// A caption given a mark of its own where it has none, so that every
// caption of a window has its letter: the first of its letters and digits
// whose key is free, the first letters of its words tried first; the key
// is then taken. A caption with a mark, or whose every key is taken, comes
// back as it is (its own mark's key taken).
string withFreeMnemonic(const string& caption, MnemonicKeys& taken);
