#include "gui/textshaping.h"

#include "gui/displaytext.h"

#include <math.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stdio.h>

namespace {

// Lines kept per generation: a few table pages and a busy map.
const size_t cacheGeneration = 4096;

double fromPango(int units) {
    return double(units) / PANGO_SCALE;
}

cairo_user_data_key_t contextFontKey;

void releaseFont(void* font) {
    static_cast<ShapingFont*>(font)->release();
}

}  // namespace

ShapedLine::ShapedLine(PangoLayout* layout, const string& shown)
    : layout(layout), shown(shown), advance(0), ink{0, 0, 0, 0}, unknown(0) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (line) {
        PangoRectangle inkRect, logicalRect;
        pango_layout_line_get_extents(line, &inkRect, &logicalRect);
        advance = fromPango(logicalRect.width);
        ink[0] = fromPango(inkRect.x);
        ink[1] = fromPango(inkRect.x + inkRect.width);
        ink[2] = fromPango(inkRect.y);
        ink[3] = fromPango(inkRect.y + inkRect.height);
    }
    unknown = pango_layout_get_unknown_glyphs_count(layout);
}

ShapedLine::~ShapedLine() {
    g_object_unref(layout);
}

void ShapedLine::draw(cairo_t* cr, double x, double y) {
    if (shown.empty())
        return;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line)
        return;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout_line(cr, line);
    cairo_new_path(cr);
}

void ShapedLine::collectAdvances() {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line)
        return;
    // Clusters in logical order with their advances; runs come in visual
    // order, so each run's clusters are merged in by byte offset.
    map<uint32_t, double> clusters;
    for (GSList* run = line->runs; run; run = run->next) {
        PangoGlyphItem* item = static_cast<PangoGlyphItem*>(run->data);
        PangoGlyphString* glyphs = item->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            uint32_t offset = uint32_t(item->item->offset + glyphs->log_clusters[i]);
            clusters[offset] += fromPango(glyphs->glyphs[i].geometry.width);
        }
    }
    for (auto& cluster : clusters) {
        starts.push_back(cluster.key);
        advances.push_back(cluster.value);
    }
}

const vector<uint32_t>& ShapedLine::clusterStarts() {
    if (starts.empty() && !shown.empty())
        collectAdvances();
    return starts;
}

double ShapedLine::prefixWidth(size_t bytes) {
    if (bytes >= shown.size())
        return advance;
    if (starts.empty())
        collectAdvances();
    double width = 0;
    for (size_t i = 0; i < starts.size() && starts[i] < bytes; ++i)
        width += advances[i];
    return width;
}

ShapingFont::ShapingFont(ShapingContext* context, const FontSpec& spec, const string& key)
    : owner(context), fontSpec(spec), key(key), description(pango_font_description_new()), metrics{0, 0, 0},
      measured(false) {
    pango_font_description_set_family(description, spec.family.empty() ? "sans-serif" : spec.family.c_str());
    pango_font_description_set_absolute_size(description, (spec.size > 0 ? spec.size : 1) * PANGO_SCALE);
    pango_font_description_set_weight(description, spec.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, spec.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

ShapingFont::~ShapingFont() {
    pango_font_description_free(description);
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
    : fontMap(nullptr), context(nullptr), shaped(0) {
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
    current.clear();
    previous.clear();
    for (auto& entry : fonts)
        entry.value->owner = nullptr;
    fonts.clear();
    g_object_unref(context);
    g_object_unref(fontMap);
}

ShapingFont* ShapingContext::font(const FontSpec& spec) {
    char numbers[64];
    snprintf(numbers, sizeof numbers, "\x01%.3f\x01%d%d", spec.size, spec.bold ? 1 : 0, spec.italic ? 1 : 0);
    string key = spec.family + numbers;
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->value;
    RefPtr<ShapingFont> made = new ShapingFont(this, spec, key);
    fonts.insert(key, made);
    return made;
}

ShapedLine* ShapingContext::shape(ShapingFont* font, const string& text) {
    string key = font->key + "\x02" + text;
    auto found = current.find(key);
    if (found != current.end())
        return found->value;
    RefPtr<ShapedLine> line;
    auto old = previous.find(key);
    if (old != previous.end()) {
        line = old->value;
    } else {
        string shown = displayText(text);
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_font_description(layout, font->description);
        pango_layout_set_text(layout, shown.c_str(), int(shown.size()));
        line = new ShapedLine(layout, shown);
        ++shaped;
    }
    if (current.size() >= cacheGeneration) {
        previous = static_cast<map<string, RefPtr<ShapedLine>>&&>(current);
        current.clear();
    }
    current.insert(key, line);
    return line;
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

ShapingFont* contextFont(cairo_t* cr) {
    return static_cast<ShapingFont*>(cairo_get_user_data(cr, &contextFontKey));
}

vector<string> wrapLines(ShapingFont* font, const string& text, double maxWidth) {
    vector<string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find("\n", start);
        size_t stop = end == string::npos ? text.size() : end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        string rest = displayText(text.substr(start, stop - start));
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
            lines.push_back(rest.substr(0, cut));
            rest = rest.substr(resume);
            if (rest.empty())
                break;
        }
        if (end == string::npos)
            return lines;
        start = end + 1;
    }
}
