#include "gui/win32.h"

#include "gui/rowflag.h"

#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "core/refptr.h"

namespace {

class LetterFlag : public RowFlag {
public:
    LetterFlag(char letter, const char* name, uint32_t value) : letter(letter), name(name ? name : ""), value(value) {}

    int draw(DC* dc, const Rect& cell) override {
        if (!letter)
            return 0;
        int width = dc->getCharWidth(letter);
        if (cell.width() < width)
            return 0;
        dc->textOut(cell.left, cell.top, string(1, letter));
        return width;
    }
    string getName() override { return name; }
    uint32_t getValue() override { return value; }
    string getDescription() override {
        if (!letter)
            return string();
        if (name.empty())
            return string(1, letter);
        return string(1, letter) + " - " + name;
    }
    Icon* getIcon() override { return nullptr; }

private:
    char letter;
    string name;
    uint32_t value;
};

class IconFlag : public RowFlag {
public:
    IconFlag(Icon* icon, int width, const char* name) : icon(icon), width(width), name(name ? name : "") {}

    int draw(DC* dc, const Rect& cell) override {
        if (cell.width() < width)
            return 0;
        dc->drawIcon(cell.left, cell.top, icon, 0);
        return width;
    }
    string getName() override { return name; }
    uint32_t getValue() override { return 0; }
    string getDescription() override { return name; }
    Icon* getIcon() override { return icon; }

private:
    RefPtr<Icon> icon;
    int width;
    string name;
};

}  // namespace

RefPtr<RowFlag> createLetterFlag(char letter, const char* name, const uint32_t& value) {
    return new LetterFlag(letter, name, value);
}

RefPtr<RowFlag> createIconFlag(Icon* icon, int width, const char* name) {
    return new IconFlag(icon, width, name);
}
