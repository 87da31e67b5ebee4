#include "gui/textshaping.h"

#include "gui/displaytext.h"
#include "gui/linefeeds.h"

#include <math.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stdio.h>
#include <string.h>

namespace {

// Slots of the shaped-line cache (a power of two): many table pages and a
// busy map.
const size_t cacheSlots = 8192;

// FNV-1a over the font's address and the text.
size_t slotOf(const ShapingFont* font, const string& text) {
    uint64_t hash = 14695981039346656037ull ^ uint64_t(reinterpret_cast<uintptr_t>(font));
    for (char byte : text)
        hash = (hash ^ uint8_t(byte)) * 1099511628211ull;
    return size_t(hash ^ hash >> 29) & (cacheSlots - 1);
}

double fromPango(int units) {
    return double(units) / PANGO_SCALE;
}

cairo_user_data_key_t contextFontKey;

void releaseFont(void* font) {
    static_cast<ShapingFont*>(font)->release();
}

}  // namespace

struct ShapedLine::Run {
    ~Run() {
        if (font)
            cairo_scaled_font_destroy(font);
    }
    cairo_scaled_font_t* font = nullptr;
    // Positions from the line's start on the baseline.
    vector<cairo_glyph_t> glyphs;
    // The run's text in the line's: offset and length.
    uint32_t textOffset = 0;
    uint32_t textLength = 0;
    vector<cairo_text_cluster_t> clusters;
    cairo_text_cluster_flags_t flags = cairo_text_cluster_flags_t(0);
    // Boxes of the glyphs no font had: x, width.
    vector<double> boxes;
    double boxTop = 0, boxHeight = 0;
};

ShapedLine::ShapedLine(const string& shown)
    : shown(shown), advance(0), ink{0, 0, 0, 0}, inkMeasured(true), unknown(0) {}

const double* ShapedLine::inkExtents() {
    if (!inkMeasured) {
        inkMeasured = true;
        Run* run = runs.empty() ? nullptr : runs[0];
        if (run && run->font && !run->glyphs.empty()) {
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(run->font, run->glyphs.data(), int(run->glyphs.size()), &extents);
            if (extents.width > 0 && extents.height > 0) {
                ink[0] = extents.x_bearing;
                ink[1] = extents.x_bearing + extents.width;
                ink[2] = extents.y_bearing;
                ink[3] = extents.y_bearing + extents.height;
            }
        }
    }
    return ink;
}

ShapedLine::~ShapedLine() {
    for (Run* run : runs)
        delete run;
}

void ShapedLine::draw(cairo_t* cr, double x, double y) {
    if (runs.empty())
        return;
    static vector<cairo_glyph_t> placed;
    // The text behind the glyphs matters only to a target that keeps it (a
    // PDF); elsewhere cairo would check the clusters against it for nothing.
    bool keepsText = cairo_surface_has_show_text_glyphs(cairo_get_target(cr));
    for (Run* run : runs) {
        if (!run->glyphs.empty()) {
            placed.resize(run->glyphs.size());
            for (size_t i = 0; i < placed.size(); ++i) {
                placed[i].index = run->glyphs[i].index;
                placed[i].x = run->glyphs[i].x + x;
                placed[i].y = run->glyphs[i].y + y;
            }
            cairo_set_scaled_font(cr, run->font);
            if (run->clusters.empty() || !keepsText)
                cairo_show_glyphs(cr, placed.data(), int(placed.size()));
            else
                cairo_show_text_glyphs(cr, shown.c_str() + run->textOffset, int(run->textLength), placed.data(),
                                       int(placed.size()),
                                       run->clusters.data(), int(run->clusters.size()), run->flags);
        }
        if (!run->boxes.empty()) {
            // A hollow box where a glyph is missing.
            cairo_new_path(cr);
            for (size_t i = 0; i + 1 < run->boxes.size(); i += 2) {
                double left = x + run->boxes[i] + 1, width = run->boxes[i + 1] - 2;
                double top = y + run->boxTop;
                if (width < 2)
                    continue;
                cairo_rectangle(cr, left, top, width, run->boxHeight);
                cairo_rectangle(cr, left + width - 1, top + 1, -(width - 2), run->boxHeight - 2);
            }
            cairo_fill(cr);
        }
    }
}

void ShapedLine::collectAdvances() {
    if (glyphOffsets.empty() && runs.size() == 1 && !runs[0]->clusters.empty() && runs[0]->flags == 0) {
        // Set without shaping: the glyphs' clusters in text order.
        Run* run = runs[0];
        uint32_t offset = run->textOffset;
        size_t glyph = 0;
        for (const cairo_text_cluster_t& cluster : run->clusters) {
            for (int k = 0; k < cluster.num_glyphs && glyph < run->glyphs.size(); ++k, ++glyph) {
                double next = glyph + 1 < run->glyphs.size() ? run->glyphs[glyph + 1].x : advance;
                glyphOffsets.push_back(offset);
                glyphAdvances.push_back(next - run->glyphs[glyph].x);
            }
            offset += uint32_t(cluster.num_bytes);
        }
    }
    // Clusters in logical order with their advances.
    map<uint32_t, double> clusters;
    for (size_t i = 0; i < glyphOffsets.size(); ++i)
        clusters[glyphOffsets[i]] += glyphAdvances[i];
    for (auto& cluster : clusters) {
        starts.push_back(cluster.key);
        advances.push_back(cluster.value);
    }
}

const vector<uint32_t>& ShapedLine::clusterStarts() {
    if (starts.empty() && !runs.empty())
        collectAdvances();
    return starts;
}

double ShapedLine::prefixWidth(size_t bytes) {
    if (bytes >= shown.size())
        return advance;
    if (starts.empty() && !runs.empty())
        collectAdvances();
    double width = 0;
    for (size_t i = 0; i < starts.size() && starts[i] < bytes; ++i)
        width += advances[i];
    return width;
}

ShapingFont::ShapingFont(ShapingContext* context, const FontRequest& request, const string& key)
    : owner(context), primary(nullptr), primaryLoaded(false), key(key),
      description(pango_font_description_new()), metrics{0, 0, 0}, measured(false) {
    pango_font_description_set_family(description, request.family.empty() ? "sans-serif" : request.family.c_str());
    pango_font_description_set_absolute_size(description, (request.size > 0 ? request.size : 1) * PANGO_SCALE);
    pango_font_description_set_weight(description, request.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, request.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

ShapingFont::~ShapingFont() {
    if (primary)
        cairo_scaled_font_destroy(primary);
    pango_font_description_free(description);
}

cairo_scaled_font_t* ShapingFont::primaryFont() {
    if (primaryLoaded)
        return primary;
    primaryLoaded = true;
    ShapingContext* context = owner ? owner : defaultShaping();
    PangoFont* font = pango_font_map_load_font(context->fontMap, context->context, description);
    if (!font)
        return nullptr;
    if (PANGO_IS_CAIRO_FONT(font)) {
        primary = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        if (primary && cairo_scaled_font_status(primary) == CAIRO_STATUS_SUCCESS)
            cairo_scaled_font_reference(primary);
        else
            primary = nullptr;
    }
    g_object_unref(font);
    return primary;
}

void ShapingFont::measure() {
    if (measured)
        return;
    measured = true;
    ShapingContext* context = owner ? owner : defaultShaping();
    PangoFontMetrics* fontMetrics = pango_context_get_metrics(context->pango(), description, nullptr);
    if (!fontMetrics)
        return;
    metrics[0] = fromPango(pango_font_metrics_get_ascent(fontMetrics));
    metrics[1] = fromPango(pango_font_metrics_get_descent(fontMetrics));
    metrics[2] = fromPango(pango_font_metrics_get_height(fontMetrics));
    if (metrics[2] <= 0)
        metrics[2] = metrics[0] + metrics[1];
    pango_font_metrics_unref(fontMetrics);
}

double ShapingFont::ascent() {
    measure();
    return metrics[0];
}

double ShapingFont::descent() {
    measure();
    return metrics[1];
}

double ShapingFont::lineHeight() {
    measure();
    return metrics[2];
}

ShapedLine* ShapingFont::shape(const string& text) {
    // A font whose context has gone shapes with the process's.
    return (owner ? owner : defaultShaping())->shape(this, text);
}

string ShapingFont::ellipsize(const string& text, double maxWidth, double* width) {
    if (maxWidth > 0) {
        // As many characters as glyphs a tenth of the line high would need
        // to fill the width, then twice as many, until the prefix is wider
        // than the width: the rest of the text would be cut off anyway.
        double narrowest = lineHeight() / 10;
        size_t characters = size_t(maxWidth / (narrowest > 0.5 ? narrowest : 0.5)) + 16;
        while (characters < text.size()) {
            size_t end = 0;
            for (size_t counted = 0; end < text.size(); ++end) {
                if ((uint8_t(text[end]) & 0xC0) != 0x80 && counted++ == characters)
                    break;
            }
            if (end >= text.size())
                break;
            string prefix = text.substr(0, end);
            for (size_t open = openIsolates(prefix); open > 0; --open)
                prefix += popIsolateText;
            if (shape(prefix)->width() > maxWidth)
                return cutToWidth(prefix, maxWidth, width);
            characters *= 2;
        }
    }
    return cutToWidth(text, maxWidth, width);
}

string ShapingFont::cutToWidth(const string& text, double maxWidth, double* width) {
    double shownWidth = 0;
    string result;
    if (maxWidth > 0) {
        RefPtr<ShapedLine> line = shape(text);
        if (line->width() <= maxWidth) {
            result = line->text();
            shownWidth = line->width();
        } else {
            double dots = shape("...")->width();
            if (dots <= maxWidth) {
                // The cut goes at a cluster start: the longest prefix whose
                // width and the dots' stay under the width; shaped again,
                // since a cut can change the shapes (Arabic joins).
                const string& shown = line->text();
                vector<uint32_t> cuts = line->clusterStarts();
                size_t k = cuts.size();
                while (k > 0 && line->prefixWidth(cuts[k - 1]) + dots >= maxWidth)
                    --k;
                result = "...";
                shownWidth = dots;
                for (; k > 0; --k) {
                    string candidate = shown.substr(0, cuts[k - 1]);
                    while (!candidate.empty() && candidate.back() == ' ')
                        candidate.pop_back();
                    if (candidate.empty())
                        break;
                    // A cut inside an isolated name closes it before the dots.
                    for (size_t open = openIsolates(candidate); open > 0; --open)
                        candidate += popIsolateText;
                    candidate += "...";
                    ShapedLine* cut = shape(candidate);
                    if (cut->width() <= maxWidth) {
                        result = cut->text();
                        shownWidth = cut->width();
                        break;
                    }
                }
            }
        }
    }
    if (width)
        *width = shownWidth;
    return result;
}

ShapingContext::ShapingContext(FcConfig* config, Placement placement)
    : fontMap(nullptr), context(nullptr), cache(new CacheSlot[cacheSlots]), shaped(0),
      roundPositions(placement == pixelPlacement) {
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (config && fontMap)
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    context = pango_font_map_create_context(fontMap);
    // Grey antialiasing like the platform's; for the toolkit's screen text
    // fully hinted outlines and whole-pixel advances, for drawings the
    // font's own outlines and advances.
    bool pixels = placement == pixelPlacement;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, pixels ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, pixels ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    pango_context_set_round_glyph_positions(context, pixels);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

ShapingContext::~ShapingContext() {
    delete[] cache;
    for (auto& entry : fonts)
        entry.value->owner = nullptr;
    fonts.clear();
    g_object_unref(context);
    g_object_unref(fontMap);
}

ShapingFont* ShapingContext::font(const FontRequest& request) {
    char numbers[64];
    snprintf(numbers, sizeof numbers, "\x01%.3f\x01%d%d", request.size, request.bold ? 1 : 0, request.italic ? 1 : 0);
    string key = request.family + numbers;
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->value;
    RefPtr<ShapingFont> made = new ShapingFont(this, request, key);
    fonts.insert(key, made);
    return made;
}

namespace {

// The clusters of one run's glyphs (in visual order) for cairo: in text
// order, taken from the glyphs' end when the run is right-to-left.
void makeClusters(PangoGlyphString* glyphs, int textLength, bool backward, vector<cairo_text_cluster_t>& clusters) {
    int count = glyphs->num_glyphs;
    vector<int> clusterStarts;
    vector<int> glyphCounts;
    for (int k = 0; k < count; ++k) {
        int i = backward ? count - 1 - k : k;
        int offset = glyphs->log_clusters[i];
        if (!clusterStarts.empty() && clusterStarts.back() == offset) {
            ++glyphCounts.back();
            continue;
        }
        clusterStarts.push_back(offset);
        glyphCounts.push_back(1);
    }
    for (size_t c = 0; c < clusterStarts.size(); ++c) {
        int end = c + 1 < clusterStarts.size() ? clusterStarts[c + 1] : textLength;
        if (end < clusterStarts[c]) {
            // Not in text order (a reordering shaper): no clusters then.
            clusters.clear();
            return;
        }
        clusters.push_back(cairo_text_cluster_t{end - clusterStarts[c], glyphCounts[c]});
    }
}

// One paragraph, in the direction of its first strong character outside
// isolates (a name isolated inside other text does not turn the text);
// left to right when it has none.
PangoDirection baseDirection(const char* text, int length) {
    int isolated = 0;
    for (const char* at = text; at < text + length; at = g_utf8_next_char(at)) {
        gunichar character = g_utf8_get_char(at);
        if (character >= 0x2066 && character <= 0x2068) {
            ++isolated;
        } else if (character == 0x2069) {
            if (isolated)
                --isolated;
        } else if (!isolated) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            PangoDirection direction = pango_unichar_direction(character);
            G_GNUC_END_IGNORE_DEPRECATIONS
            if (direction == PANGO_DIRECTION_RTL)
                return PANGO_DIRECTION_RTL;
            if (direction == PANGO_DIRECTION_LTR)
                return PANGO_DIRECTION_LTR;
        }
    }
    return PANGO_DIRECTION_LTR;
}

}  // namespace

ShapedLine* ShapingContext::shape(ShapingFont* font, const string& text) {
    // Sets of two slots, the one used last first: a text looks in both, and
    // a new one pushes out the one used longer ago. Two texts of one repaint
    // that meet in a set both stay (with one slot each they pushed each
    // other out at every repaint, as the fonts' addresses fell).
    CacheSlot* set = cache + (slotOf(font, text) & ~size_t(1));
    for (size_t way = 0; way < 2; ++way) {
        CacheSlot& slot = set[way];
        if (!slot.line || slot.font != font || !(slot.text == text))
            continue;
        if (way == 1)
            swapSlots(set[0], set[1]);
        return set[0].line;
    }
    RefPtr<ShapedLine> line = new ShapedLine(displayText(text));
    build(line, font);
    ++shaped;
    swapSlots(set[0], set[1]);
    set[0].font = font;
    set[0].text = text;
    set[0].line = line;
    return line;
}

void ShapingContext::swapSlots(CacheSlot& first, CacheSlot& second) {
    ShapingFont* font = first.font;
    first.font = second.font;
    second.font = font;
    first.text.swap(second.text);
    RefPtr<ShapedLine> line = first.line;
    first.line = second.line;
    second.line = line;
}

bool ShapingContext::buildSimple(ShapedLine* line, ShapingFont* font) {
    const string& shown = line->shown;
    // Characters below U+0300: bytes below 0xCC that start or continue no
    // longer sequence (displayText made the text valid).
    for (char byte : shown)
        if (uint8_t(byte) >= 0xCC && (uint8_t(byte) & 0xC0) != 0x80)
            return false;
    cairo_scaled_font_t* scaled = font->primaryFont();
    if (!scaled)
        return false;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags;
    if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, shown.c_str(), int(shown.size()), &glyphs, &count, &clusters,
                                         &clusterCount, &flags) != CAIRO_STATUS_SUCCESS)
        return false;
    bool covered = count > 0;
    for (int i = 0; i < count && covered; ++i)
        covered = glyphs[i].index != 0;
    if (covered) {
        // The advance: where the next glyph would go (text_to_glyphs gave
        // the positions; the last glyph's own advance ends the line).
        cairo_text_extents_t last;
        cairo_scaled_font_glyph_extents(scaled, &glyphs[count - 1], 1, &last);
        line->advance = glyphs[count - 1].x + last.x_advance;
        line->inkMeasured = false;
        ShapedLine::Run* run = new ShapedLine::Run;
        run->font = cairo_scaled_font_reference(scaled);
        run->glyphs.resize(size_t(count));
        memcpy(run->glyphs.data(), glyphs, sizeof(cairo_glyph_t) * size_t(count));
        run->clusters.resize(size_t(clusterCount));
        memcpy(run->clusters.data(), clusters, sizeof(cairo_text_cluster_t) * size_t(clusterCount));
        run->textLength = uint32_t(shown.size());
        run->flags = flags;
        line->runs.push_back(run);
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    return covered;
}

void ShapingContext::build(ShapedLine* line, ShapingFont* font) {
    const string& shown = line->shown;
    if (shown.empty() || buildSimple(line, font))
        return;
    const char* text = shown.c_str();
    int length = int(shown.size());
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font->description));
    PangoDirection direction = baseDirection(text, length);
    GList* items = pango_itemize_with_base_dir(context, direction, text, 0, length, attributes, nullptr);
    pango_attr_list_unref(attributes);
    GList* visual = pango_reorder_items(items);
    double x = 0;
    bool inked = false;
    for (GList* node = visual; node; node = node->next) {
        PangoItem* item = static_cast<PangoItem*>(node->data);
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_with_flags(text + item->offset, item->length, text, length, &item->analysis, glyphs,
                               roundPositions ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE);
        PangoRectangle inkRect, logicalRect;
        pango_glyph_string_extents(glyphs, item->analysis.font, &inkRect, &logicalRect);
        if (inkRect.width > 0 && inkRect.height > 0) {
            double left = x + fromPango(inkRect.x), right = left + fromPango(inkRect.width);
            double top = fromPango(inkRect.y), bottom = top + fromPango(inkRect.height);
            if (!inked) {
                line->ink[0] = left;
                line->ink[1] = right;
                line->ink[2] = top;
                line->ink[3] = bottom;
                inked = true;
            } else {
                line->ink[0] = fmin(line->ink[0], left);
                line->ink[1] = fmax(line->ink[1], right);
                line->ink[2] = fmin(line->ink[2], top);
                line->ink[3] = fmax(line->ink[3], bottom);
            }
        }
        ShapedLine::Run* run = new ShapedLine::Run;
        if (item->analysis.font && PANGO_IS_CAIRO_FONT(item->analysis.font)) {
            run->font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font));
            if (run->font)
                cairo_scaled_font_reference(run->font);
        }
        PangoFontMetrics* metrics = nullptr;
        double glyphX = x;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            PangoGlyphInfo& glyph = glyphs->glyphs[i];
            double width = fromPango(glyph.geometry.width);
            line->glyphOffsets.push_back(uint32_t(item->offset + glyphs->log_clusters[i]));
            line->glyphAdvances.push_back(width);
            if (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                ++line->unknown;
                if (!metrics && item->analysis.font) {
                    metrics = pango_font_get_metrics(item->analysis.font, nullptr);
                    run->boxHeight = fromPango(pango_font_metrics_get_ascent(metrics)) * 0.75;
                    run->boxTop = -run->boxHeight;
                }
                run->boxes.push_back(glyphX);
                run->boxes.push_back(width);
            } else if (glyph.glyph != PANGO_GLYPH_EMPTY && run->font) {
                cairo_glyph_t placed;
                placed.index = glyph.glyph;
                placed.x = glyphX + fromPango(glyph.geometry.x_offset);
                placed.y = fromPango(glyph.geometry.y_offset);
                run->glyphs.push_back(placed);
            }
            glyphX += width;
        }
        if (metrics)
            pango_font_metrics_unref(metrics);
        // The run's text and clusters when every glyph was drawn (else
        // the glyphs alone: the clusters would not add up).
        if (run->font && run->glyphs.size() == size_t(glyphs->num_glyphs)) {
            bool backward = item->analysis.level % 2 == 1;
            makeClusters(glyphs, item->length, backward, run->clusters);
            if (!run->clusters.empty()) {
                run->textOffset = uint32_t(item->offset);
                run->textLength = uint32_t(item->length);
                run->flags = backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0);
            }
        }
        x += fromPango(logicalRect.width);
        line->runs.push_back(run);
        pango_glyph_string_free(glyphs);
    }
    line->advance = x;
    g_list_free(visual);
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
}

ShapingContext* defaultShaping() {
    // Kept for the life of the process.
    static ShapingContext* shared = nullptr;
    if (!shared) {
        shared = new ShapingContext;
        shared->retain();
    }
    return shared;
}

void setContextFont(cairo_t* cr, ShapingFont* font) {
    if (font)
        font->retain();
    if (cairo_set_user_data(cr, &contextFontKey, font, font ? releaseFont : nullptr) != CAIRO_STATUS_SUCCESS &&
        font)
        font->release();
}

namespace {

cairo_user_data_key_t faceShapingKey;

struct FaceShaping {
    RefPtr<ShapingContext> context;
    FontRequest request;
};

void releaseFaceShaping(void* shaping) {
    delete static_cast<FaceShaping*>(shaping);
}

}  // namespace

ShapingFont* contextFont(cairo_t* cr) {
    if (ShapingFont* font = static_cast<ShapingFont*>(cairo_get_user_data(cr, &contextFontKey)))
        return font;
    cairo_font_face_t* face = cairo_get_font_face(cr);
    FaceShaping* shaping =
        face ? static_cast<FaceShaping*>(cairo_font_face_get_user_data(face, &faceShapingKey)) : nullptr;
    if (!shaping)
        return nullptr;
    cairo_matrix_t matrix;
    cairo_get_font_matrix(cr, &matrix);
    FontRequest request = shaping->request;
    request.size = matrix.yy;
    return shaping->context->font(request);
}

void setFaceShaping(cairo_font_face_t* face, ShapingContext* context, const FontRequest& request) {
    if (!face || !context)
        return;
    FaceShaping* shaping = new FaceShaping{context, request};
    if (cairo_font_face_set_user_data(face, &faceShapingKey, shaping, releaseFaceShaping) != CAIRO_STATUS_SUCCESS)
        delete shaping;
}

vector<string> wrapLines(ShapingFont* font, const string& text, double maxWidth) {
    vector<string> lines;
    for (const string& paragraph : splitLines(text)) {
        string rest = displayText(paragraph);
        size_t reopened = 0;
        while (true) {
            RefPtr<ShapedLine> line = font->shape(rest);
            if (rest.empty() || line->width() <= maxWidth) {
                lines.push_back(rest);
                break;
            }
            // The longest run of whole clusters that fits.
            const vector<uint32_t>& cuts = line->clusterStarts();
            size_t count = 0;
            for (size_t k = 1; k < cuts.size() && line->prefixWidth(cuts[k]) <= maxWidth; ++k)
                count = k;
            // Shaped alone a prefix can come out a little wider (kerning,
            // joins): back off until it fits.
            while (count > 1 && font->width(rest.substr(0, cuts[count])) > maxWidth)
                --count;
            size_t fitting = count ? cuts[count] : 0;
            size_t cut, resume;
            size_t blank = fitting ? rest.rfind(' ', fitting) : string::npos;
            if (blank != string::npos && blank > 0) {
                cut = blank;
                resume = blank + 1;
            } else {
                cut = fitting ? fitting : (cuts.size() > 1 ? cuts[1] : rest.size());
                resume = cut;
            }
            // Past the isolates opened again at the line's start, so that
            // every line takes some of the text.
            if (cut <= reopened) {
                size_t k = 0;
                while (k < cuts.size() && cuts[k] <= reopened)
                    ++k;
                cut = resume = k < cuts.size() ? cuts[k] : rest.size();
            }
            // An isolated name cut in two is closed and opened again.
            string piece = rest.substr(0, cut);
            size_t open = openIsolates(piece);
            for (size_t i = 0; i < open; ++i)
                piece += popIsolateText;
            lines.push_back(piece);
            rest = rest.substr(resume);
            if (rest.empty())
                break;
            reopened = 0;
            for (size_t i = 0; i < open; ++i) {
                rest = firstStrongIsolateText + rest;
                reopened += strlen(firstStrongIsolateText);
            }
        }
    }
    return lines;
}
