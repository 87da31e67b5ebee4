#include "gui/terminalfonts.h"

#include "base/log.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <math.h>

namespace {

const char faceFamily[] = "monospace";

// The face fontconfig matches for the family in that weight (the process's
// configuration: FONTCONFIG_FILE when set), at a pixel size, so that the
// configuration can scale a bitmap face to it.
FcPattern* matchPattern(const char* family, bool bold, double pixels, FcCharSet* characters) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    if (*family)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    if (characters)
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

cairo_font_face_t* matchFace(const char* family, bool bold, double pixels) {
    FcPattern* match = matchPattern(family, bold, pixels, nullptr);
    if (!match)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

cairo_scaled_font_t* scaledFont(cairo_font_face_t* face, double size, bool wholePixels) {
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
    return font;
}

cairo_scaled_font_t* makeFont(const char* family, bool bold, double size, bool wholePixels = true) {
    cairo_font_face_t* face = matchFace(family, bold, size);
    if (!face) {
        debugLog() << "terminal font " << family << (bold ? " bold" : "") << ": no match" << endl;
        return nullptr;
    }
    cairo_scaled_font_t* font = scaledFont(face, size, wholePixels);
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

TerminalFonts::TerminalFonts(int32_t height)
    : normalFont(nullptr), boldFont(nullptr), size(height), cell(1, 1), baseline(0) {
    for (GlyphTable& table : glyphs) {
        for (unsigned long& glyph : table.ascii)
            glyph = ~0ul;
    }
    // The em size whose ascent plus descent is the height, and the
    // baseline at the ascent's share of it, rounded as GDI rounds them.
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
    for (Fallback& fallback : fallbacks)
        cairo_scaled_font_destroy(fallback.font);
    cairo_scaled_font_destroy(boldFont);
    cairo_scaled_font_destroy(normalFont);
}

TerminalGlyph TerminalFonts::glyph(bool bold, char32_t character) {
    GlyphTable& table = glyphs[bold ? 1 : 0];
    if (character < 128) {
        unsigned long& known = table.ascii[character];
        if (known == ~0ul)
            known = lookUp(font(bold), character);
        return TerminalGlyph{font(bold), known};
    }
    map<uint32_t, TerminalGlyph>::iterator found = table.others.find(character);
    if (found != table.others.end())
        return found->value;
    TerminalGlyph result{font(bold), lookUp(font(bold), character)};
    if (result.index == 0) {
        if (cairo_scaled_font_t* other = fallbackFont(bold, character))
            result = TerminalGlyph{other, lookUp(other, character)};
    }
    // A character no face has shows as the replacement character (or,
    // failing that, a question mark), not as the font's empty box.
    if (result.index == 0 && character != 0xFFFD)
        result = glyph(bold, 0xFFFD);
    if (result.index == 0 && character == 0xFFFD)
        result = glyph(bold, U'?');
    table.others.insert(character, result);
    return result;
}

cairo_scaled_font_t* TerminalFonts::fallbackFont(bool bold, char32_t character) {
    FcCharSet* characters = FcCharSetCreate();
    if (!characters)
        return nullptr;
    FcCharSetAddChar(characters, FcChar32(character));
    FcPattern* match = matchPattern(faceFamily, bold, size, characters);
    FcCharSetDestroy(characters);
    if (!match)
        return nullptr;
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    cairo_scaled_font_t* result = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, FcChar32(character)) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        string path(reinterpret_cast<const char*>(file));
        for (const Fallback& fallback : fallbacks)
            if (fallback.file == path && fallback.index == index)
                result = fallback.font;
        if (!result) {
            // The matched pattern carries what the configuration asks for
            // the face, such as the scale of a bitmap face to this size.
            cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
            cairo_scaled_font_t* made = face ? scaledFont(face, size, true) : nullptr;
            if (face)
                cairo_font_face_destroy(face);
            if (made && cairo_scaled_font_status(made) == CAIRO_STATUS_SUCCESS) {
                fallbacks.push_back(Fallback{path, index, made});
                result = made;
            } else if (made) {
                cairo_scaled_font_destroy(made);
            }
        }
    }
    FcPatternDestroy(match);
    return result;
}

unsigned long TerminalFonts::lookUp(cairo_scaled_font_t* scaled, char32_t character) {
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
    } else if (c < 0x10000) {
        utf8[0] = char(0xE0 | (c >> 12));
        utf8[1] = char(0x80 | ((c >> 6) & 0x3F));
        utf8[2] = char(0x80 | (c & 0x3F));
        length = 3;
    } else {
        utf8[0] = char(0xF0 | (c >> 18));
        utf8[1] = char(0x80 | ((c >> 12) & 0x3F));
        utf8[2] = char(0x80 | ((c >> 6) & 0x3F));
        utf8[3] = char(0x80 | (c & 0x3F));
        length = 4;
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
