#pragma once
// The fonts of everything the client draws with cairo, one manager per
// session. It resolves a family with bold and italic flags, or a stored
// Windows font description, to a cairo font face through fontconfig, makes
// scaled fonts of a size, and adds the font files of the server's file
// store as application fonts, so that maps can use the fonts the server
// provides. Faces and scaled fonts are cached, so repeated paints make
// none.

#include "base/listchange.h"
#include "base/object.h"
#include "common/typedmap.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"
#include "gui/fontstyle.h"

#include <stdint.h>

typedef struct _FcConfig FcConfig;

class CallbackConnection;
class FileStore;
class FileTypeCache;
class FontFace;
class IEnum;
class ScaledFont;
class ShapingContext;

// One family of the application fonts.
class FontFamily : public BaseObject {
public:
    enum : uint32_t { regular = 1, bold = 2, italic = 4, boldItalic = 8 };

    FontFamily();
    const char* getTypeName() const override;

    // The "File" object that provides the family; -1 when none is known.
    uint32_t fileId;
    // The styles it has (the bits above).
    uint32_t styleMask;
};

struct FaceKey {
    string family;
    bool bold;
    bool italic;
};
template <>
struct KeyOrder<FaceKey> {
    static bool less(const FaceKey& a, const FaceKey& b) {
        int order = a.family.compare(b.family);
        if (order != 0)
            return order < 0;
        if (a.bold != b.bold)
            return b.bold;
        return !a.italic && b.italic;
    }
};

class FontManager : public RefCounted {
public:
    // The face of a description without a face name.
    static const char* const defaultFamily;

    // Only the fonts of the machine.
    FontManager();
    // With the font files that the cache keeps downloaded as application
    // fonts; the store gives their local paths again after a drop.
    FontManager(FileTypeCache* fontFiles, FileStore* store);
    ~FontManager() override;

    // The best match of the family (any family when it is empty or
    // unknown), cached: the same face for the same question.
    virtual FontFace* getFace(const string& family, const FontStyle& style = FontStyle());
    // The face of a stored Windows font description (60 bytes): its face
    // name (defaultFamily when empty), bold at weight 700 or more, italic
    // from its italic byte.
    virtual FontFace* getFaceFor(const unsigned char* description);
    // A new face (count 0) of the first application font whose file is the
    // local copy of that "File" object; null when none is.
    virtual RefPtr<FontFace> getFaceForFile(uint32_t fileId);
    // Null for a null face.
    virtual ScaledFont* getScaledFont(FontFace* face, unsigned size);
    // The description padded with zero bytes or cut to 60 bytes; the size
    // is the absolute value of its height.
    virtual ScaledFont* getScaledFontFor(const vector<unsigned char>& description);
    // "Arial Black" at 20.
    virtual ScaledFont* getIconFont();
    // The families of the application fonts, with add, change and reset
    // notifications.
    virtual IEnum* getFamilies();

    // A font file has arrived locally: adds it and rescans the families.
    void addFontFile(uint32_t fileId, const string& localPath);
    // The font files changed under the manager: every family goes, the
    // configuration is rebuilt from the files still held, and the caches
    // are emptied (faces held elsewhere stay valid).
    void resetFontFiles();

private:
    void makeConfig();
    // A configuration of its own in place of the shared one, for the
    // server's fonts.
    void makeOwnConfig();
    void addToConfig(const string& localPath);
    void rescan();
    uint32_t fileIdOf(const string& unixFile) const;
    FontFace* matchFace(const string& family, const FontStyle& style);
    void onFontFile(ListChange code, BaseObject* object);

    RefPtr<FileStore> store;
    RefPtr<FileTypeCache> fontFiles;
    RefPtr<CallbackConnection> fontFilesConnection;
    // The application fonts: "File" id -> local path.
    map<uint32_t, string> files;
    RefPtr<TypedMap<FontFamily>> families;
    FcConfig* config;
    // Whether config is this manager's own (else the machine's, shared).
    bool ownConfig = false;
    // The shaping of the faces' text, over the configuration.
    RefPtr<ShapingContext> shaping;
    RefPtr<FontFace> fallback;
    map<FaceKey, RefPtr<FontFace>> faces;
    map<FontFace*, map<unsigned, RefPtr<ScaledFont>>> scaledFonts;
};
