// The font manager over the pinned fontconfig file: the default face names
// map to the installed fonts, faces and scaled fonts are cached, stored
// Windows font descriptions resolve, and application font files give
// families whose styles count oblique as italic and black as bold.

#include "base/enum.h"
#include "base/fontrecord.h"
#include "client/framework/drawingcounters.h"
#include "client/framework/fontface.h"
#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "drawingfixtures.h"

#include <cairo-ft.h>
#include <doctest/doctest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

using namespace drawingtest;

namespace {

// The family and style of the font file behind a scaled font.
std::string fileFace(ScaledFont* font) {
    FT_Face face = cairo_ft_scaled_font_lock_face(font->getCairoFont());
    if (!face)
        return std::string();
    std::string name = std::string(face->family_name) + " " + face->style_name;
    cairo_ft_scaled_font_unlock_face(font->getCairoFont());
    return name;
}

std::string faceOf(FontManager* fonts, const char* family, bool bold, bool italic) {
    return fileFace(fonts->getScaledFont(fonts->getFace(family, FontStyle().bold(bold).italic(italic)), 12));
}

// Our path of a file of the machine.
string machineFile(const char* unixName) {
#ifdef VESK_NATIVE
    return string(unixName);
#else
    string path = string("Z:") + unixName;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
#endif
}

}  // namespace

TEST_CASE("The default face names map to the pinned fonts") {
    RefPtr<FontManager> fonts = new FontManager;
    struct Case {
        const char* family;
        bool bold, italic;
        const char* face;
    } cases[] = {
        {"Arial", false, false, "Liberation Sans Regular"},
        {"Arial", true, true, "Liberation Sans Bold Italic"},
        {"Tahoma", false, false, "Tahoma Regular"},
        {"MS Shell Dlg", false, false, "Tahoma Regular"},
        {"Courier New", false, false, "Liberation Mono Regular"},
        {"Times New Roman", false, true, "Liberation Serif Italic"},
        {"DejaVu Sans", true, false, "DejaVu Sans Bold"},
        {"Bitstream Vera Sans", false, false, "DejaVu Sans Book"},
        {FontManager::defaultFamily, false, false, "DejaVu Sans Book"},
        {"Arial Black", false, false, "DejaVu Sans Book"},
        {"no such family", false, false, "DejaVu Sans Book"},
        {"", false, false, "DejaVu Sans Book"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.family);
        CHECK(faceOf(fonts, c.family, c.bold, c.italic) == c.face);
    }
}

TEST_CASE("Faces and scaled fonts are made once per question") {
    RefPtr<FontManager> fonts = new FontManager;
    uint64_t faces = drawingCounters().faces;
    FontFace* unknown = fonts->getFace("no such family");
    CHECK(fonts->getFace("no such family") == unknown);
    CHECK(fonts->getFace("no such family", FontStyle().bold()) != unknown);
    CHECK(drawingCounters().faces == faces + 2);
    uint64_t scaled = drawingCounters().scaledFonts;
    ScaledFont* twelve = fonts->getScaledFont(unknown, 12);
    CHECK(fonts->getScaledFont(unknown, 12) == twelve);
    CHECK(fonts->getScaledFont(unknown, 13) != twelve);
    CHECK(drawingCounters().scaledFonts == scaled + 2);
    CHECK(fonts->getScaledFont(nullptr, 12) == nullptr);
    CHECK(fonts->getIconFont() == fonts->getIconFont());
    CHECK(twelve->lineHeight() > 12);
    CHECK(twelve->ascent() > 0);
    CHECK(twelve->textWidth("") == 0);
    CHECK(twelve->textWidth("WWW") > twelve->textWidth("W"));
    Point lines = twelve->measureLines("W\r\nWWW");
    CHECK(lines.x == int(twelve->textWidth("WWW")));
    CHECK(lines.y == 2 * int(twelve->lineHeight()));
    // Bad UTF-8 measures and leaves the shared font usable.
    CHECK(twelve->textWidth("a\xff\xfe" "b") > 0);
    CHECK(twelve->getCairoFont() != nullptr);
    CHECK(cairo_scaled_font_status(twelve->getCairoFont()) == CAIRO_STATUS_SUCCESS);
}

TEST_CASE("Stored Windows font descriptions resolve to faces and sizes") {
    RefPtr<FontManager> fonts = new FontManager;
    vector<unsigned char> arial = makeFontRecord(-15, "Arial");
    ScaledFont* font = fonts->getScaledFontFor(arial);
    REQUIRE(font);
    CHECK(fileFace(font) == "Liberation Sans Regular");
    CHECK(font == fonts->getScaledFont(fonts->getFace("Arial"), 15));
    // Bold from a weight of 700 or more, italic from its byte.
    vector<unsigned char> heavy = makeFontRecord(11, "Arial");
    heavy[16] = 0x84;  // 900
    heavy[17] = 0x03;
    heavy[20] = 1;
    CHECK(fileFace(fonts->getScaledFontFor(heavy)) == "Liberation Sans Bold Italic");
    // An empty face name is the default family; a short description is
    // padded with zero bytes (no face name, size 9).
    vector<unsigned char> nameless = makeFontRecord(9, "");
    CHECK(fonts->getFaceFor(nameless.data()) == fonts->getFace(FontManager::defaultFamily));
    vector<unsigned char> shortRecord = {9, 0, 0, 0};
    CHECK(fonts->getScaledFontFor(shortRecord) ==
          fonts->getScaledFont(fonts->getFace(FontManager::defaultFamily), 9));
    CHECK(fonts->getScaledFontFor(FONT_SANS_11) != nullptr);
}

TEST_CASE("Application font files make families; oblique counts as italic and black as bold") {
    RefPtr<FontManager> fonts = new FontManager;
    std::vector<std::pair<unsigned, std::string>> changes;
    RefPtr<Subscription> subscription = fonts->getFamilies()->subscribe([&](ListChange code, BaseObject* object) {
        changes.push_back({unsigned(code), object ? std::string(object->name.c_str()) : std::string()});
    });
    fonts->addFontFile(21, machineFile("/usr/share/fonts/truetype/lato/Lato-Black.ttf"));
    fonts->addFontFile(22, machineFile("/usr/share/fonts/truetype/lato/Lato-Regular.ttf"));
    fonts->addFontFile(23, machineFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"));
    IEnum* families = fonts->getFamilies();
    auto find = [&](const char* name) -> FontFamily* {
        for (BaseObject* item = families->next(nullptr); item; item = families->next(item))
            if (item->name.compare(name) == 0)
                return static_cast<FontFamily*>(item);
        return nullptr;
    };
    FontFamily* lato = find("Lato");
    REQUIRE(lato);
    CHECK(lato->styleMask == (FontFamily::regular | FontFamily::bold));
    CHECK(lato->fileId == 21);
    FontFamily* dejavu = find("DejaVu Sans");
    REQUIRE(dejavu);
    CHECK(dejavu->styleMask == FontFamily::italic);
    CHECK(dejavu->fileId == 23);
    CHECK(changes.front().first == 0);

    RefPtr<FontFace> black = fonts->getFaceForFile(21);
    REQUIRE(black);
    CHECK(fileFace(fonts->getScaledFont(black, 10)) == "Lato Black");
    CHECK(fonts->getFaceForFile(99) == nullptr);

    // A reset drops every family and rebuilds from the files still held.
    changes.clear();
    fonts->resetFontFiles();
    CHECK(changes.front() == std::make_pair(4u, std::string()));
    CHECK(find("Lato") != nullptr);
}
