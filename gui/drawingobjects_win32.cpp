#include "gui/win32.h"

#include "gui/drawingobjects.h"

#include "base/errortext.h"
#include "base/log.h"
#include "gui/iconimages.h"
#include "gui/palettebitmap.h"
#include "core/refptr.h"

namespace {

const wchar_t* resourceId(int id) {
    return MAKEINTRESOURCEW(id);
}

// The resource's bytes, or null (logged).
const uint8_t* findBitmapResource(HINSTANCE instance, int id, size_t& size) {
    HRSRC found = FindResourceW(instance, resourceId(id), reinterpret_cast<LPCWSTR>(RT_BITMAP));
    if (!found) {
        debugLog() << "ERROR: Bitmap not found id=" << id << ", error=" << getLastErrorText() << endl;
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded) {
        debugLog() << "ERROR: LoadResource failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    const void* bytes = LockResource(loaded);
    if (!bytes) {
        debugLog() << "ERROR: could not lock bitmap error=" << getLastErrorText() << endl;
        return nullptr;
    }
    size = SizeofResource(instance, found);
    return static_cast<const uint8_t*>(bytes);
}

bool readBitmapResource(HINSTANCE instance, int id, PaletteBitmap& bitmap) {
    size_t size = 0;
    const uint8_t* bytes = findBitmapResource(instance, id, size);
    if (!bytes)
        return false;
    if (!readPaletteBitmap(bytes, size, bitmap)) {
        debugLog() << "ERROR: bad bmp format id=" << id << endl;
        debugLog() << "biPlanes=" << unsigned(bitmap.planes) << ", biBitCount=" << unsigned(bitmap.bitCount)
                   << ", biCompression=" << unsigned(bitmap.compression) << endl;
        return false;
    }
    return true;
}

// A device-dependent bitmap of the image with the given palette.
HBITMAP createPaletteBitmap(HDC screen, const PaletteBitmap& bitmap, const vector<Color>& palette) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = bitmap.width;
    info.header.biHeight = bitmap.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = bitmap.bitCount;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = DWORD(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        info.colors[i] = {BYTE(palette[i].blue()), BYTE(palette[i].green()), BYTE(palette[i].red()), 0};
    HBITMAP result = CreateDIBitmap(screen, &info.header, CBM_INIT, bitmap.bits,
                                    reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    if (!result)
        debugLog() << "ERROR: CreateDIBitmap failed" << endl;
    return result;
}

IconColors currentIconColors() {
    return IconColors{Color(COLOR_WINDOWTEXT), Color(COLOR_3DDKSHADOW), Color(COLOR_BTNSHADOW), Color(COLOR_WINDOW),
                      Color(COLOR_3DLIGHT)};
}

}  // namespace

Icon::Icon(HICON handle, const IconArgs& args) : handle(handle), cursor(args.isCursor), owned(!args.isShared) {}

Icon::~Icon() {
    images.reset();
    if (!handle || !owned)
        return;
    if (cursor)
        DestroyCursor(handle);
    else
        DestroyIcon(handle);
}

Point Icon::getSize() const {
    ICONINFO info;
    if (!handle || !GetIconInfo(handle, &info))
        return Point();
    BITMAP bitmap = {};
    Point size;
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap))
        size = Point(bitmap.bmWidth, bitmap.bmHeight);
    else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bitmap, &bitmap))
        size = Point(bitmap.bmWidth, bitmap.bmHeight / 2);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return size;
}

IconImages& Icon::getImages() const {
    if (!images)
        images.reset(new IconImages);
    return *images;
}

Bitmap::~Bitmap() {
    if (handle)
        DeleteObject(handle);
}

HBITMAP Bitmap::detach() {
    HBITMAP detached = handle;
    handle = nullptr;
    return detached;
}

Point Bitmap::getSize() const {
    BITMAP bitmap = {};
    if (!handle || !GetObjectW(handle, sizeof bitmap, &bitmap))
        return Point();
    return Point(bitmap.bmWidth, bitmap.bmHeight < 0 ? -bitmap.bmHeight : bitmap.bmHeight);
}

Brush::~Brush() {
    if (handle && owned)
        DeleteObject(handle);
}

Pen::~Pen() {
    if (handle)
        DeleteObject(handle);
}

Font::~Font() {
    if (handle && owned)
        DeleteObject(handle);
}

Icon* loadIcon(HINSTANCE instance, int id) {
    HANDLE icon = LoadImageW(instance, resourceId(id), IMAGE_ICON, 32, 32, LR_CREATEDIBSECTION);
    if (!icon) {
        debugLog() << "Icon not found instance=" << static_cast<const void*>(instance) << ", id=" << hex << id << dec
                   << endl;
        return nullptr;
    }
    return new Icon(HICON(icon));
}

Icon* loadCursor(HINSTANCE instance, int id) {
    HANDLE cursor = LoadImageW(instance, resourceId(id), IMAGE_CURSOR, 32, 32, LR_VGACOLOR);
    if (!cursor) {
        debugLog() << "Cursor not found instance=" << static_cast<const void*>(instance) << ", id=" << hex << id
                   << dec << endl;
        return nullptr;
    }
    return new Icon(HICON(cursor), IconArgs().cursor());
}

Icon* loadSystemCursor(const void* id) {
    HCURSOR cursor = LoadCursorW(nullptr, static_cast<const wchar_t*>(id));
    return cursor ? new Icon(cursor, IconArgs().cursor().shared()) : nullptr;
}

Icon* loadIconFromBitmap(HINSTANCE instance, int id) {
    PaletteBitmap bitmap;
    if (!readBitmapResource(instance, id, bitmap))
        return nullptr;
    HDC screen = GetDC(nullptr);
    if (!screen) {
        debugLog() << "ERROR: loadIconFromBitmap could not get ScreenDC" << endl;
        return nullptr;
    }
    unsigned transparent = transparentIndex(bitmap.palette);
    IconColors colors = currentIconColors();
    vector<Color> palette;
    for (Color entry : bitmap.palette)
        palette.push_back(iconPaletteColor(entry, colors));
    HBITMAP color = createPaletteBitmap(screen, bitmap, palette);
    ReleaseDC(nullptr, screen);
    if (!color)
        return nullptr;
    vector<uint8_t> maskBits = buildIconMask(bitmap, transparent);
    HBITMAP mask = CreateBitmap(bitmap.width, bitmap.height, 1, 1, maskBits.data());
    if (!mask) {
        debugLog() << "ERROR: CreateMaskBitmap failed" << endl;
        DeleteObject(color);
        return nullptr;
    }
    ICONINFO info = {TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    if (!icon)
        debugLog() << "ERROR: CreateIconIndirect failed error=" << getLastErrorText() << endl;
    DeleteObject(mask);
    DeleteObject(color);
    return icon ? new Icon(icon) : nullptr;
}

Bitmap* wrapBitmap(HBITMAP handle) {
    return new Bitmap(handle);
}

Bitmap* loadBitmap(HINSTANCE instance, int id) {
    HBITMAP bitmap = LoadBitmapW(instance, resourceId(id));
    if (!bitmap) {
        debugLog() << "Bitmap not found id=" << id << endl;
        return nullptr;
    }
    return new Bitmap(bitmap);
}

Bitmap* loadMenuBitmap(HINSTANCE instance, int id) {
    PaletteBitmap bitmap;
    if (!readBitmapResource(instance, id, bitmap))
        return nullptr;
    HDC screen = GetDC(nullptr);
    if (!screen) {
        debugLog() << "ERROR: loadIconFromBitmap could not get ScreenDC" << endl;
        return nullptr;
    }
    Color menu(COLOR_MENU);
    vector<Color> palette;
    for (Color entry : bitmap.palette)
        palette.push_back(menuPaletteColor(entry, menu));
    HBITMAP result = createPaletteBitmap(screen, bitmap, palette);
    ReleaseDC(nullptr, screen);
    return result ? new Bitmap(result) : nullptr;
}

RefPtr<Brush> createSolidBrush(Color color) {
    HBRUSH brush = CreateSolidBrush(color.rgbValue());
    if (!brush) {
        debugLog() << "CreateSolidBrush failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new Brush(brush);
}

Brush* loadPatternBrush(HINSTANCE instance, int id) {
    HBITMAP bitmap = LoadBitmapW(instance, resourceId(id));
    if (!bitmap) {
        debugLog() << "Bitmap not found id=" << id << endl;
        return nullptr;
    }
    HBRUSH brush = CreatePatternBrush(bitmap);
    if (!brush)
        debugLog() << "CreatePatternBrush failed error=" << getLastErrorText() << endl;
    DeleteObject(bitmap);
    return brush ? new Brush(brush) : nullptr;
}

Brush* getSystemColorBrush(int index) {
    HBRUSH brush = GetSysColorBrush(index);
    return brush ? new Brush(brush, false) : nullptr;
}

RefPtr<Pen> createPen(int style, int width, Color color) {
    HPEN pen = CreatePen(style, width, color.rgbValue());
    if (!pen) {
        debugLog() << "CreatePen failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new Pen(pen);
}

RefPtr<Pen> createSolidPen(Color color) {
    return createPen(PS_SOLID, 1, color);
}

RefPtr<Font> createFont(const FontArgs& args) {
    HFONT font = CreateFontW(-args.height, 0, 0, 0, args.boldWeight ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DWORD(args.characterSet), OUT_STROKE_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY,
                             args.fixed ? FF_MODERN | FIXED_PITCH : FF_SWISS | VARIABLE_PITCH, nullptr);
    if (!font) {
        debugLog() << "CreateFont failed error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new Font(font, true);
}

Font* wrapFont(HFONT handle) {
    return new Font(handle, true);
}

Font* getStockFont(int index) {
    HGDIOBJ font = GetStockObject(index);
    if (!font) {
        debugLog() << "GetStockObject for Font error=" << getLastErrorText() << endl;
        return nullptr;
    }
    return new Font(HFONT(font), false);
}

Font* getDefaultGuiFont() {
    static RefPtr<Font> font = getStockFont(DEFAULT_GUI_FONT);
    return font;
}

Font* getFixedFont() {
    static RefPtr<Font> font = getStockFont(ANSI_FIXED_FONT);
    return font;
}
