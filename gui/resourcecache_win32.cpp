#include "gui/win32.h"

#include "gui/resourcecache.h"

#include "base/enum.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"

ResourceCache::ResourceCache() {}

ResourceCache::~ResourceCache() {}

Icon* ResourceCache::getIcon(int bitmapId) {
    auto found = icons.find(bitmapId);
    if (found != icons.end())
        return found->value;
    RefPtr<Icon> icon = loadIconFromBitmap(getModuleInstance(), bitmapId);
    if (icon)
        icons.insert(bitmapId, icon);
    return icon;
}

Bitmap* ResourceCache::getMenuBitmap(int bitmapId) {
    auto found = menuBitmaps.find(bitmapId);
    if (found != menuBitmaps.end())
        return found->value;
    RefPtr<Bitmap> bitmap = loadMenuBitmap(getModuleInstance(), bitmapId);
    if (bitmap)
        menuBitmaps.insert(bitmapId, bitmap);
    return bitmap;
}

void ResourceCache::clear() {
    icons.clear();
    menuBitmaps.clear();
}

ResourceCache* getResourceCache() {
    // Never destroyed: icons outlive the static objects that might still
    // draw at exit, and the platform may be gone before them.
    static ResourceCache* cache = new ResourceCache;
    return cache;
}

namespace {

class PictureEnum : public ForwardingEnum {
public:
    PictureEnum(IEnum* rows, uint32_t (*picture)(BaseObject*)) : ForwardingEnum(rows), picture(picture) {}
    Icon* getIcon(BaseObject* item) override {
        uint32_t id = item ? picture(item) : 0;
        return id ? getResourceCache()->getIcon(int(id)) : nullptr;
    }
    Bitmap* getBitmap(BaseObject* item) override {
        uint32_t id = item ? picture(item) : 0;
        return id ? getResourceCache()->getMenuBitmap(int(id)) : nullptr;
    }

private:
    uint32_t (*picture)(BaseObject*);
};

}  // namespace

RefPtr<IEnum> createPictureEnum(const RefPtr<IEnum>& rows, uint32_t (*picture)(BaseObject* row)) {
    return new PictureEnum(rows, picture);
}
