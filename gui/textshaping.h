#pragma once
// Text shaping and font fallback: every text the client draws or measures
// (custom widgets and tables through DC, maps, charts, printed pages and
// exports through the framework's fonts) goes through here, so Hebrew and
// Arabic come out in their order and joined, and CJK, emoji and symbols are
// drawn from whichever pinned font has them. Pango over cairo and
// fontconfig does the work; texts pass displayText first.
//
//     ShapingFont* font = defaultShaping()->font(FontRequest("Tahoma", 11));
//     font->draw(cr, x, baseline, name);          // the current point is not used
//     double width = font->width(name);           // the advance, in pixels
//
// Text of characters below U+0300 (Latin, with its accents) that the
// font has is set by the glyphs' advances, without kerning or ligatures,
// as the platform's own text is: it needs no shaping, and names and
// addresses, most of what tables and maps show, are drawn at the speed of
// cairo's own text. Everything else is itemized and shaped by Pango and
// HarfBuzz. Shaped lines are cached per font and text (bounded), so
// repaints of the same texts shape nothing again. One line is one paragraph: its direction
// is that of its first strong character, and it is drawn starting at x.
// GUI thread only.

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/map.h"
#include "core/text.h"
#include "core/vector.h"
#include "gui/fontstyle.h"

#include <stddef.h>
#include <stdint.h>

typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _FcConfig FcConfig;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFontMap PangoFontMap;

class ShapingContext;

// A font asked for: a family (fontconfig resolves aliases and falls back
// for what it lacks), a size in pixels (the em height), its style.
struct FontRequest {
    FontRequest() : size(0), bold(false), italic(false) {}
    FontRequest(const string& family, double size, const FontStyle& style = FontStyle())
        : family(family), size(size), bold(style.isBold), italic(style.isItalic) {}
    string family;
    double size;
    bool bold;
    bool italic;
};

// One line of text, shaped with one font (and its fallbacks): runs of
// glyphs in their visual order, each in one cairo font, with the text and
// clusters they stand for (so PDF and SVG exports hold the real text).
class ShapedLine : public RefCounted {
public:
    ~ShapedLine() override;
    // The advance width, in pixels.
    double width() const { return advance; }
    // The ink's horizontal extent from the line's start (left may be
    // negative), and its vertical extent from the baseline (up negative).
    double inkLeft() { return inkExtents()[0]; }
    double inkRight() { return inkExtents()[1]; }
    double inkTop() { return inkExtents()[2]; }
    double inkBottom() { return inkExtents()[3]; }
    // Characters no font had a glyph for (drawn as boxes).
    int unknownGlyphs() const { return unknown; }
    // Draws the line with its start at x and its baseline at y, in the
    // context's source; the context's path is replaced.
    void draw(cairo_t* cr, double x, double y);
    // The width of the text's first `bytes` bytes in logical order (the sum
    // of the advances of the characters that start before that offset),
    // for cutting and caret positions. The offset is one of the shown
    // text's (the line keeps it).
    double prefixWidth(size_t bytes);
    // The byte offsets where its clusters (what is drawn as one) start, in
    // logical order: the places where the text may be cut.
    const vector<uint32_t>& clusterStarts();
    const string& text() const { return shown; }

private:
    friend class ShapingContext;
    struct Run;
    ShapedLine(const string& shown);
    void collectAdvances();
    // Measured on first need for the text set without shaping.
    const double* inkExtents();

    string shown;
    double advance;
    double ink[4];
    bool inkMeasured;
    int unknown;
    vector<Run*> runs;
    // Per glyph: the byte offset of its cluster and its advance.
    vector<uint32_t> glyphOffsets;
    vector<double> glyphAdvances;
    // Per cluster start in logical order: (byte offset, advance).
    vector<uint32_t> starts;
    vector<double> advances;
};

class ShapingFont : public RefCounted {
public:
    ~ShapingFont() override;

    // The primary font's ascent, descent and line height (baseline to
    // baseline), in pixels.
    double ascent();
    double descent();
    double lineHeight();

    // The text (any bytes: it goes through displayText) shaped; cached.
    ShapedLine* shape(const string& text);
    double width(const string& text) { return shape(text)->width(); }
    void draw(cairo_t* cr, double x, double baseline, const string& text) { shape(text)->draw(cr, x, baseline); }
    // The text as it fits into maxWidth: whole; cut at a character boundary
    // and ended with "..."; "..." alone; or empty. *width gets the shown
    // text's width. The answer is display text (displayText applied). Of a
    // long text only a prefix a little wider than maxWidth is shaped.
    string ellipsize(const string& text, double maxWidth, double* width);

private:
    friend class ShapingContext;
    // ellipsize over the whole text.
    string cutToWidth(const string& text, double maxWidth, double* width);
    ShapingFont(ShapingContext* context, const FontRequest& request, const string& key);
    void measure();

    // The cairo font of the best match of the request, for the text that
    // needs no shaping (referenced; null when there is none).
    cairo_scaled_font_t* primaryFont();

    // Null once the context has gone (the process's then shapes).
    ShapingContext* owner;
    cairo_scaled_font_t* primary;
    bool primaryLoaded;
    string key;
    PangoFontDescription* description;
    double metrics[3];
    bool measured;
};

class ShapingContext : public RefCounted {
public:
    // How glyphs are placed: on whole pixels with hinted advances (the
    // toolkit's crisp screen text), or where the font puts them (drawings
    // that also go to paper and files, whose text readers take uneven gaps
    // for blanks).
    enum Placement { pixelPlacement, exactPlacement };
    // Over fontconfig's current configuration, or the given one (the font
    // manager's, with the server's fonts; the font map keeps a reference).
    explicit ShapingContext(FcConfig* config = nullptr, Placement placement = pixelPlacement);
    ~ShapingContext() override;

    // The font of the request; the same object for the same request.
    ShapingFont* font(const FontRequest& request);

    // How many lines were shaped anew (tests and benchmarks).
    uint64_t shapedCount() const { return shaped; }
    PangoContext* pango() const { return context; }

private:
    friend class ShapingFont;
    ShapedLine* shape(ShapingFont* font, const string& text);
    void build(ShapedLine* line, ShapingFont* font);
    bool buildSimple(ShapedLine* line, ShapingFont* font);

    PangoFontMap* fontMap;
    PangoContext* context;
    map<string, RefPtr<ShapingFont>> fonts;
    struct CacheSlot {
        ShapingFont* font = nullptr;
        string text;
        RefPtr<ShapedLine> line;
    };
    static void swapSlots(CacheSlot& first, CacheSlot& second);
    // The shaped lines by font and text, one per slot.
    CacheSlot* cache;
    uint64_t shaped;
    bool roundPositions;
};

// The process-wide context over fontconfig's configuration (made on first
// use) that the toolkit draws with.
ShapingContext* defaultShaping();

// The font a cairo context's text is printed with, for code that only gets
// the context (the cells of a printed table, the lines of a map label). The
// context keeps a reference. contextFont answers the font set on the
// context, else the one its font face names (setFaceShaping) at its font
// size; null when neither is set.
void setContextFont(cairo_t* cr, ShapingFont* font);
ShapingFont* contextFont(cairo_t* cr);
// Names the shaping of a cairo font face (the font manager's faces): its
// context and its request, whose size is then the size set with the face. The
// face keeps a reference to the context.
void setFaceShaping(cairo_font_face_t* face, ShapingContext* context, const FontRequest& request);

// The text in lines of at most maxWidth: paragraphs split at "\r\n" or
// "\n", each broken at the last blank that fits, or inside a word wider
// than the width (every line holds at least one character, so it always
// ends). The lines are display text.
vector<string> wrapLines(ShapingFont* font, const string& text, double maxWidth);
