#include "gui/terminalfonts.h"

#include "base/log.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <math.h>

namespace {

const char faceFamily[] = "monospace";

// The face fontconfig matches for the family in that weight (the process's
// configuration: FONTCONFIG_FILE when set).
cairo_font_face_t* matchFace(const char* family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    if (*family)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

cairo_scaled_font_t* makeFont(const char* family, bool bold, double size, bool wholePixels = true) {
    cairo_font_face_t* face = matchFace(family, bold);
    if (!face) {
        debugLog() << "terminal font " << family << (bold ? " bold" : "") << ": no match" << endl;
        return nullptr;
    }
    cairo_matrix_t scale;
    cairo_matrix_init_scale(&scale, size, size);
    cairo_matrix_t device;
    cairo_matrix_init_identity(&device);
    // Grey antialiasing and whole-pixel metrics: the same pixels on every
    // screen, and cells that line up.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, wholePixels ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &scale, &device, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        debugLog() << "terminal font " << family << (bold ? " bold" : "") << ": "
                   << cairo_status_to_string(cairo_scaled_font_status(font)) << endl;
        cairo_scaled_font_destroy(font);
        return nullptr;
    }
    return font;
}

}  // namespace

TerminalFonts::TerminalFonts(int32_t height) : normalFont(nullptr), boldFont(nullptr), cell(1, 1), baseline(0) {
    for (GlyphTable& table : glyphs) {
        for (unsigned long& glyph : table.ascii)
            glyph = ~0ul;
    }
    // The em size whose ascent plus descent is the height, and the
    // baseline at the ascent's share of it, rounded as GDI rounds them.
    double size = height;
    double ascentShare = 0.8;
    if (cairo_scaled_font_t* probe = makeFont(faceFamily, false, height, false)) {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(probe, &extents);
        if (extents.ascent > 0 && extents.descent >= 0) {
            size = height * height / (extents.ascent + extents.descent);
            ascentShare = extents.ascent / (extents.ascent + extents.descent);
        }
        cairo_scaled_font_destroy(probe);
    }
    normalFont = makeFont(faceFamily, false, size);
    if (!normalFont)
        normalFont = makeFont("", false, size);
    if (!normalFont) {
        // Nothing from fontconfig: cairo's own fallback, so that there is
        // always a font to measure and draw with.
        cairo_font_face_t* face = cairo_toy_font_face_create("", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_matrix_t scale;
        cairo_matrix_init_scale(&scale, size, size);
        cairo_matrix_t device;
        cairo_matrix_init_identity(&device);
        cairo_font_options_t* options = cairo_font_options_create();
        normalFont = cairo_scaled_font_create(face, &scale, &device, options);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(face);
    }
    boldFont = makeFont(faceFamily, true, size);
    if (!boldFont)
        boldFont = cairo_scaled_font_reference(normalFont);

    cairo_text_extents_t zero;
    cairo_scaled_font_text_extents(normalFont, "0", &zero);
    int32_t width = int32_t(lround(zero.x_advance));
    cell = Point(width > 0 ? width : 1, height > 0 ? height : 1);
    baseline = int32_t(lround(cell.y * ascentShare));
}

TerminalFonts::~TerminalFonts() {
    cairo_scaled_font_destroy(boldFont);
    cairo_scaled_font_destroy(normalFont);
}

unsigned long TerminalFonts::glyph(bool bold, char16_t character) {
    GlyphTable& table = glyphs[bold ? 1 : 0];
    if (character < 128) {
        unsigned long& known = table.ascii[character];
        if (known == ~0ul)
            known = lookUp(font(bold), character);
        return known;
    }
    map<uint32_t, unsigned long>::iterator found = table.others.find(character);
    if (found != table.others.end())
        return found->value;
    unsigned long index = lookUp(font(bold), character);
    // A character the font lacks shows as the replacement character (or,
    // failing that, a question mark), not as the font's empty box.
    if (index == 0 && character != 0xFFFD)
        index = glyph(bold, 0xFFFD);
    if (index == 0 && character == 0xFFFD)
        index = glyph(bold, u'?');
    table.others.insert(character, index);
    return index;
}

unsigned long TerminalFonts::lookUp(cairo_scaled_font_t* scaled, char16_t character) {
    // UTF-8 of one BMP character (the cells hold no surrogates).
    char utf8[4];
    int length;
    uint32_t c = character;
    if (c < 0x80) {
        utf8[0] = char(c);
        length = 1;
    } else if (c < 0x800) {
        utf8[0] = char(0xC0 | (c >> 6));
        utf8[1] = char(0x80 | (c & 0x3F));
        length = 2;
    } else {
        utf8[0] = char(0xE0 | (c >> 12));
        utf8[1] = char(0x80 | ((c >> 6) & 0x3F));
        utf8[2] = char(0x80 | (c & 0x3F));
        length = 3;
    }
    cairo_glyph_t* found = nullptr;
    int count = 0;
    unsigned long index = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8, length, &found, &count, nullptr, nullptr, nullptr) ==
            CAIRO_STATUS_SUCCESS &&
        count == 1)
        index = found[0].index;
    cairo_glyph_free(found);
    return index;
}
