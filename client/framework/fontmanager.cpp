#include "client/framework/fontmanager.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/log.h"
#include "client/framework/drawingcounters.h"
#include "client/framework/fontface.h"
#include "client/framework/scaledfont.h"
#include "client/session/filestore.h"
#include "client/session/filetypecache.h"
#include "common/basetypes.h"
#include "common/filesystem.h"
#include "gui/textshaping.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <stdlib.h>
#include <string.h>

namespace {

const size_t descriptionSize = 60;
const size_t faceNameOffset = 28;
const size_t faceNameSize = 32;

int32_t readInt32(const unsigned char* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

// The first family name of a font pattern; empty without one.
string familyOf(FcPattern* pattern) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) != FcResultMatch || !name)
        return string();
    return string(reinterpret_cast<const char*>(name));
}

// A number property of a font, integer or not; the fallback without one.
double numberOf(FcPattern* pattern, const char* object, double fallback) {
    FcValue value;
    if (FcPatternGet(pattern, object, 0, &value) != FcResultMatch)
        return fallback;
    switch (value.type) {
    case FcTypeInteger:
        return value.u.i;
    case FcTypeDouble:
        return value.u.d;
    case FcTypeRange: {
        double begin, end;
        if (FcRangeGetDouble(value.u.r, &begin, &end))
            return begin;
        return fallback;
    }
    default:
        return fallback;
    }
}

// The machine's configuration (FONTCONFIG_FILE when set) with its fonts,
// loaded once for the process, and the shaping over it: managers without
// fonts of the server's share them. A configuration loaded for each session
// was not all given back when it went (about 250 KB a reconnect).
struct MachineFonts {
    FcConfig* config = nullptr;
    RefPtr<ShapingContext> shaping;
};

MachineFonts& machineFonts() {
    static MachineFonts* fonts = [] {
        MachineFonts* made = new MachineFonts;
        made->config = FcInitLoadConfigAndFonts();
        if (!made->config)
            debugLog() << "FcInitLoadConfigAndFonts failed" << endl;
        made->shaping = new ShapingContext(made->config, ShapingContext::exactPlacement);
        return made;
    }();
    return *fonts;
}

}  // namespace

FontFamily::FontFamily() : fileId(noId), styleMask(0) {}

const char* FontFamily::getTypeName() const {
    return "Font Family";
}

const char* const FontManager::defaultFamily = "Bistream Vera Sans";

FontManager::FontManager() : families(new TypedMap<FontFamily>), config(nullptr) {
    makeConfig();
}

FontManager::FontManager(FileTypeCache* fontFiles, FileStore* store)
    : store(store), fontFiles(fontFiles), families(new TypedMap<FontFamily>), config(nullptr) {
    makeConfig();
    if (fontFiles)
        fontFilesConnection = fontFiles->connect(EnumCallback(this, &FontManager::onFontFile));
}

FontManager::~FontManager() {
    fontFilesConnection = nullptr;
    scaledFonts.clear();
    faces.clear();
    fallback = nullptr;
    if (config)
        FcConfigDestroy(config);
}

void FontManager::makeConfig() {
    // Until a font file of the server's comes, the machine's, shared.
    MachineFonts& machine = machineFonts();
    config = machine.config;
    if (config)
        FcConfigReference(config);
    shaping = machine.shaping;
    ownConfig = false;
}

void FontManager::makeOwnConfig() {
    if (ownConfig)
        return;
    // The application fonts are added to a copy of the machine's
    // configuration of this manager's own.
    FcConfig* own = FcInitLoadConfigAndFonts();
    if (!own) {
        debugLog() << "FcInitLoadConfigAndFonts failed" << endl;
        return;
    }
    if (config)
        FcConfigDestroy(config);
    config = own;
    ownConfig = true;
    // Faces matched against the shared configuration go; those held
    // elsewhere stay valid.
    scaledFonts.clear();
    faces.clear();
    fallback = nullptr;
    // Text is shaped over the same configuration, so the server's fonts
    // draw text too; the font map keeps its own reference to it. Glyphs
    // go where the font puts them: the same drawing goes to the screen,
    // paper and files.
    shaping = new ShapingContext(config, ShapingContext::exactPlacement);
}

void FontManager::onFontFile(ListChange code, BaseObject* object) {
    if (code == ListChange::added && object)
        addFontFile(object->id, static_cast<File*>(object)->fileName);
    else if (code == ListChange::reset)
        resetFontFiles();
}

void FontManager::addToConfig(const string& localPath) {
    string file = filesystem::unixPath(localPath);
    if (file.empty())
        return;
    makeOwnConfig();
    if (!config)
        return;
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())))
        debugLog() << "FcConfigAppFontAddFile failed for " << localPath << endl;
}

void FontManager::addFontFile(uint32_t fileId, const string& localPath) {
    if (localPath.empty())
        return;
    files[fileId] = localPath;
    addToConfig(localPath);
    rescan();
}

void FontManager::resetFontFiles() {
    families->reset();
    if (config)
        FcConfigDestroy(config);
    config = nullptr;
    // The faces were matched against the old configuration, and may name
    // files the store has deleted since.
    scaledFonts.clear();
    faces.clear();
    makeConfig();
    map<uint32_t, string> held;
    for (auto& entry : files) {
        string path = store ? store->getCachedPath(entry.key) : entry.value;
        if (!path.empty())
            held.insert(entry.key, path);
    }
    files = held;
    for (auto& entry : files)
        addToConfig(entry.value);
    rescan();
}

uint32_t FontManager::fileIdOf(const string& unixFile) const {
    for (auto& entry : files)
        if (filesystem::unixPath(entry.value).compare(unixFile) == 0)
            return entry.key;
    return BaseObject::noId;
}

void FontManager::rescan() {
    if (!config)
        return;
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    if (!fonts)
        return;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* name = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch || !name)
            continue;
        string familyName(reinterpret_cast<const char*>(name));
        FontFamily* family = static_cast<FontFamily*>(families->findByName(familyName));
        if (!family) {
            RefPtr<FontFamily> made = new FontFamily;
            made->name = familyName;
            families->add(made);
            family = made;
        }
        if (family->fileId == BaseObject::noId) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file)
                family->fileId = fileIdOf(string(reinterpret_cast<const char*>(file)));
        }
        // Heavier than bold counts as bold, oblique as italic: a family of
        // a black and an oblique face offers bold and italic.
        bool bold = numberOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD;
        bool italic = numberOf(font, FC_SLANT, FC_SLANT_ROMAN) >= FC_SLANT_ITALIC;
        family->styleMask |= 1u << (int(bold) + 2 * int(italic));
        families->changed(family);
    }
}

FontFace* FontManager::matchFace(const string& family, const FontStyle& style) {
    bool bold = style.isBold, italic = style.isItalic;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        debugLog() << "FcPatternCreate failed" << endl;
        return nullptr;
    }
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = config ? FcFontMatch(config, pattern, &result) : nullptr;
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    string matched = familyOf(match);
    FcPatternDestroy(match);
    ++drawingCounters().faces;
    return new FontFace(face, shaping, matched, style);
}

FontFace* FontManager::getFace(const string& family, const FontStyle& style) {
    bool bold = style.isBold, italic = style.isItalic;
    FaceKey key{family, bold, italic};
    auto found = faces.find(key);
    if (found != faces.end())
        return found->value;
    RefPtr<FontFace> face = matchFace(family, style);
    if (!face && !family.empty())
        face = matchFace(string(), style);
    if (!face) {
        if (!fallback) {
            fallback = new FontFace(cairo_toy_font_face_create("", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL),
                                    shaping);
            ++drawingCounters().faces;
        }
        return fallback;
    }
    faces.insert(key, face);
    return face;
}

FontFace* FontManager::getFaceFor(const unsigned char* description) {
    char name[faceNameSize + 1];
    memcpy(name, description + faceNameOffset, faceNameSize);
    name[faceNameSize] = 0;
    string family(name);
    if (family.empty())
        family = defaultFamily;
    return getFace(family, FontStyle().bold(readInt32(description + 16) >= 700).italic(description[20] != 0));
}

RefPtr<FontFace> FontManager::getFaceForFile(uint32_t fileId) {
    auto known = files.find(fileId);
    string path = known != files.end() ? known->value : string();
    if (store) {
        string cached = store->getCachedPath(fileId);
        if (!cached.empty())
            path = cached;
    }
    if (path.empty() || !config)
        return nullptr;
    string file = filesystem::unixPath(path);
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* fontFile = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &fontFile) == FcResultMatch && fontFile &&
            file.compare(reinterpret_cast<const char*>(fontFile)) == 0) {
            ++drawingCounters().faces;
            FcPattern* font = fonts->fonts[i];
            return new FontFace(cairo_ft_font_face_create_for_pattern(font), shaping, familyOf(font),
                                FontStyle()
                                    .bold(numberOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD)
                                    .italic(numberOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN));
        }
    }
    return nullptr;
}

ScaledFont* FontManager::getScaledFont(FontFace* face, unsigned size) {
    if (!face)
        return nullptr;
    map<unsigned, RefPtr<ScaledFont>>& sizes = scaledFonts[face];
    auto found = sizes.find(size);
    if (found != sizes.end())
        return found->value;
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face->getCairoFace(), &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    RefPtr<ScaledFont> scaled = new ScaledFont(font, face, size);
    ++drawingCounters().scaledFonts;
    sizes.insert(size, scaled);
    return scaled;
}

ScaledFont* FontManager::getScaledFontFor(const vector<unsigned char>& description) {
    unsigned char record[descriptionSize] = {};
    memcpy(record, description.data(), description.size() < descriptionSize ? description.size() : descriptionSize);
    int64_t height = readInt32(record);
    return getScaledFont(getFaceFor(record), unsigned(height < 0 ? -height : height));
}

ScaledFont* FontManager::getIconFont() {
    return getScaledFont(getFace("Arial Black"), 20);
}

IEnum* FontManager::getFamilies() {
    return families->enumeration();
}
