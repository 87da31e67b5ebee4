#pragma once
// Icons (loadIconFromBitmap) and menu bitmaps (loadMenuBitmap) made from the
// program's bitmap resources, loaded on first request and kept for the life
// of the process, so that every table row, flag, button and menu item that
// shows one shares one object.

#include "core/map.h"
#include "core/refptr.h"

#include <stdint.h>

class BaseObject;
class Bitmap;
class Icon;
class IEnum;

class ResourceCache {
public:
    ResourceCache();
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // The icon of the bitmap resource, or null (logged by the loader; a
    // missing resource is asked for again next time). Not retained for the
    // caller.
    Icon* getIcon(int bitmapId);
    // The bitmap with its key colour in the menu colour, or null, in the
    // same way.
    Bitmap* getMenuBitmap(int bitmapId);
    // Drops every icon (after a change of the system colours the next
    // request loads them in the new colours).
    void clear();

private:
    map<int, RefPtr<Icon>> icons;
    map<int, RefPtr<Bitmap>> menuBitmaps;
};

// The process-wide cache.
ResourceCache* getResourceCache();

// The rows of `rows` (retained) with the icon and menu bitmap of the
// resource that `picture` names for each (0: none), in place of their own.
RefPtr<IEnum> createPictureEnum(const RefPtr<IEnum>& rows, uint32_t (*picture)(BaseObject* row));
