#pragma once
// Icons made from the program's bitmap resources (loadIconFromBitmap),
// loaded on first request and kept for the life of the process, so that
// every table row, flag and button that shows one shares one icon.

#include "map.h"
#include "refptr.h"

class Icon;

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
    // Drops every icon (after a change of the system colours the next
    // request loads them in the new colours).
    void clear();

private:
    map<int, RefPtr<Icon>> icons;
};

// The process-wide cache.
ResourceCache* getResourceCache();
