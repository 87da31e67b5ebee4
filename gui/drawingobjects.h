#pragma once
// The GDI objects the GUI draws with, each held by a small counted wrapper
// that deletes its handle when the last reference goes (a new wrapper starts
// at 0; the caller takes the first reference). Wrappers of handles they do
// not own (stock objects, system cursors, a window's font) never delete.
// Loaders log their failure and answer null.

#include "base/color.h"
#include "base/geometry.h"
#include "gui/win32.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

#include <memory>

class IconImages;

// What an Icon's handle is (an icon unless `cursor`) and whether the Icon
// destroys it (unless `shared`, as the system's cursors are).
struct IconArgs {
    IconArgs& cursor(bool on = true) {
        isCursor = on;
        return *this;
    }
    IconArgs& shared(bool on = true) {
        isShared = on;
        return *this;
    }

    bool isCursor = false;
    bool isShared = false;
};

// An icon or a cursor.
class Icon : public RefCounted {
public:
    explicit Icon(HICON handle, const IconArgs& args = IconArgs());
    // DestroyCursor or DestroyIcon when owned; its images go with it.
    ~Icon() override;

    HICON getHandle() const { return handle; }
    bool isCursor() const { return cursor; }
    // The icon's own size (from its colour or mask bitmap).
    Point getSize() const;
    // Its images at the sizes DC::drawIcon drew it at (gui/iconimages.h).
    IconImages& getImages() const;

private:
    HICON handle;
    bool cursor;
    bool owned;
    mutable std::unique_ptr<IconImages> images;
};

class DibSection;

class Bitmap : public RefCounted {
public:
    explicit Bitmap(HBITMAP handle) : handle(handle) {}
    ~Bitmap() override;

    HBITMAP getHandle() const { return handle; }
    // The bitmap as a section of createDibSection, else null. The platform
    // does not tell a section's row order back, so only these are known to
    // be top-down.
    virtual const DibSection* asDibSection() const { return nullptr; }
    // Forgets the handle without deleting it.
    HBITMAP detach();
    // Width and height.
    Point getSize() const;

protected:
    HBITMAP handle;
};

class Brush : public RefCounted {
public:
    explicit Brush(HBRUSH handle, bool owned = true) : handle(handle), owned(owned) {}
    ~Brush() override;
    HBRUSH getHandle() const { return handle; }

private:
    HBRUSH handle;
    bool owned;
};

class Pen : public RefCounted {
public:
    explicit Pen(HPEN handle) : handle(handle) {}
    ~Pen() override;
    HPEN getHandle() const { return handle; }

private:
    HPEN handle;
};

class Font : public RefCounted {
public:
    Font(HFONT handle, bool owned) : handle(handle), owned(owned) {}
    ~Font() override;
    HFONT getHandle() const { return handle; }

private:
    HFONT handle;
    bool owned;
};

// IMAGE_ICON at 32 x 32 (the toolkit's program icons).
Icon* loadIcon(HINSTANCE instance, int id);
// An icon made from a 4- or 8-bit palette bitmap resource, recoloured to the
// current system colours: black -> COLOR_WINDOWTEXT, grey 64 ->
// COLOR_3DDKSHADOW, grey 128 -> COLOR_BTNSHADOW, white -> COLOR_WINDOW,
// other colours scaled by COLOR_3DLIGHT / 192; the key colour (255, 192, 192)
// (or palette index 0 when the palette lacks it) is transparent.
Icon* loadIconFromBitmap(HINSTANCE instance, int id);
Icon* loadCursor(HINSTANCE instance, int id);
// A shared system cursor (IDC_ARROW, IDC_SIZEWE...), never destroyed.
Icon* loadSystemCursor(const void* id);

Bitmap* wrapBitmap(HBITMAP handle);
Bitmap* loadBitmap(HINSTANCE instance, int id);
// A palette bitmap resource with its key colour (255, 192, 192) turned into
// COLOR_MENU as it is now (callers cache it).
Bitmap* loadMenuBitmap(HINSTANCE instance, int id);

RefPtr<Brush> createSolidBrush(Color color);
Brush* loadPatternBrush(HINSTANCE instance, int id);
// A system colour brush (GetSysColorBrush), not owned.
Brush* getSystemColorBrush(int index);

RefPtr<Pen> createPen(int style, int width, Color color);
RefPtr<Pen> createSolidPen(Color color);

// A font of no face name: the swiss (or, fixed pitch, the modern) family at
// a character height of `height` pixels: FontArgs(10).bold().
struct FontArgs {
    explicit FontArgs(int height) : height(height) {}
    FontArgs& bold() {
        boldWeight = true;
        return *this;
    }
    FontArgs& fixedPitch() {
        fixed = true;
        return *this;
    }
    FontArgs& charset(int set) {
        characterSet = set;
        return *this;
    }

    int height;
    bool boldWeight = false;
    bool fixed = false;
    int characterSet = DEFAULT_CHARSET;
};
RefPtr<Font> createFont(const FontArgs& args);
Font* wrapFont(HFONT handle);
// A stock font (not owned).
Font* getStockFont(int index);
// DEFAULT_GUI_FONT, the same object on every call; kept by the module (not
// retained for the caller).
Font* getDefaultGuiFont();
// ANSI_FIXED_FONT, kept for the life of the process (the terminal view).
Font* getFixedFont();
