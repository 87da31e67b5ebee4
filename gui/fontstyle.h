#pragma once
// A font's style as a request names it: regular unless bold or italic
// (`FontStyle().bold()`). Taken by the shaping requests and the font
// manager's faces alike.

struct FontStyle {
    FontStyle& bold(bool on = true) {
        isBold = on;
        return *this;
    }
    FontStyle& italic(bool on = true) {
        isItalic = on;
        return *this;
    }

    bool isBold = false;
    bool isItalic = false;
};
