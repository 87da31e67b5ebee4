// The text of a DC: measured and drawn through the shaping layer
// (gui/textshaping.h) in the font selected into the DC, so the toolkit's
// widgets and tables draw every script as the maps and printed pages do.
// GDI still gives the font (its face, size and metrics); the glyphs are
// drawn with cairo into the DC's pixels: straight into a section of
// createDibSection when the DC's wrapper selected one (every CairoCanvas),
// else through a scratch section that the text's box is copied into and
// back. The DC's clipping, text colour, background mode and text alignment
// are honoured.

#include "gui/win32.h"

#include "gui/dc.h"

#include "base/widestring.h"
#include "gui/dibsection.h"
#include "gui/displaytext.h"
#include "gui/ellipsis.h"
#include "gui/textshaping.h"
#include "core/map.h"

#include <cairo.h>
#include <math.h>
#include <string.h>

namespace {

struct DCFont {
    RefPtr<ShapingFont> font;
    int ascent;
    int height;
};

// The shaping font of the GDI font selected into the DC, with GDI's
// ascent and height (the rows the platform's own controls use), by the
// font's description.
const DCFont& fontOf(HDC dc) {
    static map<string, DCFont>* fonts = new map<string, DCFont>;
    // The font of the last call, the usual case: its handle and description
    // (a handle may be reused for another font).
    static HGDIOBJ lastHandle;
    static LOGFONTW lastDescription;
    static const DCFont* last;
    LOGFONTW description = {};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    if (!selected || !GetObjectW(selected, sizeof description, &description))
        memset(&description, 0, sizeof description);
    if (last && selected == lastHandle && memcmp(&description, &lastDescription, sizeof description) == 0)
        return *last;
    lastHandle = selected;
    lastDescription = description;
    string key(reinterpret_cast<const char*>(&description), sizeof description);
    auto found = fonts->find(key);
    if (found != fonts->end())
        return *(last = &found->value);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    string family = wideToUtf8(reinterpret_cast<const char16_t*>(face));
    int size = metrics.tmHeight - metrics.tmInternalLeading;
    DCFont made;
    FontStyle style = FontStyle().bold(metrics.tmWeight >= FW_BOLD).italic(metrics.tmItalic != 0);
    made.font = defaultShaping()->font(FontRequest(family, size > 0 ? size : 11, style));
    made.ascent = metrics.tmAscent;
    made.height = metrics.tmHeight;
    return *(last = &fonts->insert(key, made).position->value);
}

int roundUp(double value) {
    return int(ceil(value - 1e-6));
}

void setColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Clips the context (in device coordinates less the offset) to what the DC
// may draw on; false when that is nothing.
bool clipToRegion(cairo_t* cr, HDC dc, const Point& offset) {
    RECT box = {};
    int kind = GetClipBox(dc, &box);
    if (kind == NULLREGION)
        return false;
    if (kind == SIMPLEREGION) {
        POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        LPtoDP(dc, corners, 2);
        cairo_rectangle(cr, corners[0].x - offset.x, corners[0].y - offset.y, corners[1].x - corners[0].x,
                        corners[1].y - corners[0].y);
        cairo_clip(cr);
        return true;
    }
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region)
        return true;
    if (GetClipRgn(dc, region) == 1) {
        DWORD size = GetRegionData(region, 0, nullptr);
        vector<char> data(size);
        if (size && GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()))) {
            RGNDATA* rects = reinterpret_cast<RGNDATA*>(data.data());
            const RECT* rect = reinterpret_cast<const RECT*>(rects->Buffer);
            for (DWORD i = 0; i < rects->rdh.nCount; ++i)
                cairo_rectangle(cr, rect[i].left - offset.x, rect[i].top - offset.y, rect[i].right - rect[i].left,
                                rect[i].bottom - rect[i].top);
            cairo_clip(cr);
        }
    }
    DeleteObject(region);
    return true;
}

// What one output draws, in device coordinates.
struct TextOutput {
    ShapedLine* line;
    Point start;  // the line's start on the baseline
    Rect cell;    // the background of an opaque output
    bool opaque;
    Rect clip;    // an extra clip (empty: none)
    Rect underline;
};

void paint(cairo_t* cr, HDC dc, const TextOutput& output, const Point& offset) {
    if (!output.clip.isEmpty()) {
        cairo_rectangle(cr, output.clip.left - offset.x, output.clip.top - offset.y, output.clip.width(),
                        output.clip.height());
        cairo_clip(cr);
    }
    if (output.opaque) {
        setColor(cr, GetBkColor(dc));
        cairo_rectangle(cr, output.cell.left - offset.x, output.cell.top - offset.y, output.cell.width(),
                        output.cell.height());
        cairo_fill(cr);
    }
    setColor(cr, GetTextColor(dc));
    output.line->draw(cr, output.start.x - offset.x, output.start.y - offset.y);
    if (!output.underline.isEmpty()) {
        cairo_rectangle(cr, output.underline.left - offset.x, output.underline.top - offset.y,
                        output.underline.width(), output.underline.height());
        cairo_fill(cr);
    }
}

// The section of ours that the DC's wrapper selected, when it is still the
// DC's bitmap.
const DibSection* selectedSection(HDC dc, Bitmap* selected) {
    const DibSection* section = selected ? selected->asDibSection() : nullptr;
    return section && GetCurrentObject(dc, OBJ_BITMAP) == section->getHandle() ? section : nullptr;
}

// Into a section of ours straight, into any other DC through a scratch one.
bool drawOutput(HDC dc, const DibSection* section, const TextOutput& output) {
    if (output.line->text().empty() && !output.opaque)
        return true;
    if (section) {
        GdiFlush();
        cairo_surface_t* surface = section->createSurface(section->getPixelSize());
        cairo_t* cr = cairo_create(surface);
        if (clipToRegion(cr, dc, Point()))
            paint(cr, dc, output, Point());
        bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        return ok;
    }
    // Any other DC: the box of the text through a scratch section.
    ShapedLine* line = output.line;
    Rect box(output.start.x + int(floor(line->inkLeft())) - 1, output.start.y + int(floor(line->inkTop())) - 1,
             output.start.x + roundUp(line->inkRight()) + 1, output.start.y + roundUp(line->inkBottom()) + 1);
    if (output.opaque)
        box.unite(output.cell);
    if (!output.underline.isEmpty())
        box.unite(output.underline);
    if (!output.clip.isEmpty())
        box = box.intersection(output.clip);
    RECT clipBox = {};
    if (GetClipBox(dc, &clipBox) != ERROR) {
        POINT corners[2] = {{clipBox.left, clipBox.top}, {clipBox.right, clipBox.bottom}};
        LPtoDP(dc, corners, 2);
        box = box.intersection(Rect(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
    }
    if (box.isEmpty())
        return true;
    static HDC scratchDC = CreateCompatibleDC(nullptr);
    static DibSection* scratch;
    if (!scratchDC)
        return false;
    Point have = scratch ? scratch->getPixelSize() : Point();
    if (have.x < box.width() || have.y < box.height()) {
        RefPtr<DibSection> grown = createDibSection(have.max(box.size()));
        if (!grown)
            return false;
        grown->retain();
        SelectObject(scratchDC, grown->getHandle());
        // Kept for the life of the process, as the canvases' bitmap.
        if (scratch)
            scratch->release();
        scratch = grown;
    }
    // Device to logical: the DC maps only by offsets.
    POINT origin = {0, 0};
    DPtoLP(dc, &origin, 1);
    int logicalLeft = box.left + origin.x;
    int logicalTop = box.top + origin.y;
    if (!BitBlt(scratchDC, 0, 0, box.width(), box.height(), dc, logicalLeft, logicalTop, SRCCOPY))
        return false;
    GdiFlush();
    cairo_surface_t* surface = scratch->createSurface(scratch->getPixelSize());
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 0, 0, box.width(), box.height());
    cairo_clip(cr);
    paint(cr, dc, output, box.origin());
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return BitBlt(dc, logicalLeft, logicalTop, box.width(), box.height(), scratchDC, 0, 0, SRCCOPY) && ok;
}

Point toDevice(HDC dc, int x, int y) {
    POINT point = {x, y};
    LPtoDP(dc, &point, 1);
    return Point(point.x, point.y);
}

Rect toDevice(HDC dc, const Rect& rect) {
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(dc, corners, 2);
    return Rect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// The text without its mnemonic marks ("&x" underlines x, "&&" is "&"),
// and the byte range of the underlined character (empty when none).
string withoutPrefix(const string& text, size_t* underlineFrom, size_t* underlineTo) {
    string plain;
    *underlineFrom = *underlineTo = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && *underlineTo == 0) {
                *underlineFrom = plain.size();
                size_t end = i + 1;
                while (end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80)
                    ++end;
                *underlineTo = plain.size() + (end - i);
            }
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace

bool DC::getTextMetrics(TEXTMETRICW* metrics) {
    return GetTextMetricsW(handle, metrics);
}

Point DC::getTextSize(const string& text) {
    const DCFont& font = fontOf(handle);
    return Point(text.empty() ? 0 : roundUp(font.font->width(text)), font.height);
}

Point DC::getTextExtents(const string& text, vector<int32_t>& widths) {
    const DCFont& font = fontOf(handle);
    WideString units(text);
    widths.clear();
    widths.resize(size_t(units.length), 0);
    if (units.length == 0)
        return Point();
    RefPtr<ShapedLine> line = font.font->shape(text);
    vector<uint32_t> offsets;
    displayOffsets(text, offsets);
    // Walk the characters: each gives one unit (two above U+FFFF; a bad
    // byte one, as the conversion replaces it).
    size_t unit = 0;
    for (size_t position = 0; position < text.size() && unit < widths.size();) {
        uint8_t first = uint8_t(text[position]);
        size_t step = first < 0x80             ? 1
                      : (first & 0xE0) == 0xC0 ? 2
                      : (first & 0xF0) == 0xE0 ? 3
                      : (first & 0xF8) == 0xF0 ? 4
                                               : 1;
        if (position + step > text.size())
            step = 1;
        for (size_t i = 1; i < step; ++i)
            if ((uint8_t(text[position + i]) & 0xC0) != 0x80)
                step = 1;
        int width = roundUp(line->prefixWidth(offsets[position + step]));
        widths[unit++] = width;
        if (step == 4 && unit < widths.size())
            widths[unit++] = width;
        position += step;
    }
    return Point(roundUp(line->width()), font.height);
}

Point DC::getWrappedTextSize(const string& text, int width) {
    const DCFont& font = fontOf(handle);
    vector<string> lines = wrapLines(font.font, text, width);
    int widest = 0;
    for (const string& line : lines)
        widest = widest > roundUp(font.font->width(line)) ? widest : roundUp(font.font->width(line));
    return Point(widest, int(lines.size()) * font.height);
}

int DC::getCharWidth(char character) {
    return roundUp(fontOf(handle).font->width(string(1, character)));
}

int DC::getFitCount(const string& text, int maxWidth) {
    vector<int32_t> widths;
    getTextExtents(text, widths);
    int fit = 0;
    while (size_t(fit) < widths.size() && widths[size_t(fit)] <= maxWidth)
        ++fit;
    return fit;
}

bool DC::textOut(int x, int y, const string& text) {
    const DCFont& font = fontOf(handle);
    RefPtr<ShapedLine> line = font.font->shape(text);
    int width = roundUp(line->width());
    UINT align = GetTextAlign(handle);
    if ((align & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (align & TA_RIGHT)
        x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= font.ascent;
    else if (align & TA_BOTTOM)
        y -= font.height;
    TextOutput output;
    output.line = line;
    output.start = toDevice(handle, x, y + font.ascent);
    output.cell = toDevice(handle, Rect(x, y, x + width, y + font.height));
    output.opaque = GetBkMode(handle) == OPAQUE;
    return drawOutput(handle, selectedSection(handle, getBitmap()), output);
}

bool DC::drawText(const Rect& rect, const string& text, uint32_t format) {
    if (format & DT_CALCRECT)
        return true;
    const DCFont& font = fontOf(handle);
    size_t underlineFrom = 0, underlineTo = 0;
    string plain = format & DT_NOPREFIX ? text : withoutPrefix(text, &underlineFrom, &underlineTo);
    vector<string> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(plain);
    } else if (format & DT_WORDBREAK) {
        lines = wrapLines(font.font, plain, rect.width());
        underlineTo = underlineFrom = 0;
    } else {
        lines = wrapLines(font.font, plain, 1e9);
        underlineTo = underlineFrom = 0;
    }
    int height = int(lines.size()) * font.height;
    int y = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.height() - height) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - height;
    }
    bool ok = true;
    for (const string& shown : lines) {
        string line = shown;
        if (format & DT_END_ELLIPSIS) {
            double width = 0;
            line = font.font->ellipsize(shown, rect.width(), &width);
        }
        RefPtr<ShapedLine> shaped = font.font->shape(line);
        int width = roundUp(shaped->width());
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.width() - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        TextOutput output;
        output.line = shaped;
        output.start = toDevice(handle, x, y + font.ascent);
        output.cell = toDevice(handle, Rect(x, y, x + width, y + font.height));
        output.opaque = GetBkMode(handle) == OPAQUE;
        if (!(format & DT_NOCLIP))
            output.clip = toDevice(handle, rect);
        if (underlineTo > underlineFrom && shaped->text() == line) {
            vector<uint32_t> offsets;
            displayOffsets(line, offsets);
            int from = int(floor(shaped->prefixWidth(offsets[underlineFrom])));
            int to = roundUp(shaped->prefixWidth(offsets[underlineTo]));
            output.underline = toDevice(handle, Rect(x + from, y + font.ascent + 1, x + to, y + font.ascent + 2));
        }
        ok = drawOutput(handle, selectedSection(handle, getBitmap()), output) && ok;
        y += font.height;
    }
    return ok;
}

string DC::ellipsize(const string& text, int maxWidth, int* width) {
    double drawn = 0;
    string result = fontOf(handle).font->ellipsize(text, maxWidth, &drawn);
    if (width)
        *width = roundUp(drawn);
    return result;
}

int DC::textOutEllipsized(int x, int y, const string& text, int maxWidth) {
    int width = 0;
    string shown = ellipsize(text, maxWidth, &width);
    if (shown.empty() || !textOut(x, y, shown))
        return 0;
    return width;
}
