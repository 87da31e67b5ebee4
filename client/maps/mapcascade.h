#pragma once
// A map colour at its three levels: the element's own value when its flag is
// set, else the map's when the map's flag is set, else the server
// configuration's. The views describe each colour they use as one row of
// member pointers.

#include "common/config.h"
#include "common/networktypes.h"

#include <stdint.h>

struct MapColorLevels {
    bool NetworkMapElement::*elementFlag;
    uint32_t NetworkMapElement::*elementValue;
    bool NetworkMap::*mapFlag;
    uint32_t NetworkMap::*mapValue;
    uint32_t Config::*configValue;
};

// The map may be null (not found yet).
inline uint32_t cascadeColor(const MapColorLevels& levels, const NetworkMapElement* element, const NetworkMap* map,
                             const Config* config) {
    if (element->*levels.elementFlag)
        return element->*levels.elementValue;
    if (map && map->*levels.mapFlag)
        return map->*levels.mapValue;
    return config->*levels.configValue;
}
