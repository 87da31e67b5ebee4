#include "client/views/mapdefaults.h"

#include "common/config.h"
#include "common/networktypes.h"

void takeMapDefaults(NetworkMap* map, const Config* config) {
    if (!config)
        return;
    // Polled as the server polls what it makes: 0 is no value the map's
    // settings take.
    map->probeInterval = config->probeInterval;
    map->probeTimeout = config->probeTimeout;
    map->probeDownCount = config->probeDownCount;
    map->backgroundColor = config->mapBackgroundColor;
    uint32_t NetworkMap::*const colors[] = {
        &NetworkMap::upColor,          &NetworkMap::downPartialColor,        &NetworkMap::downCompleteColor,
        &NetworkMap::unknownColor,     &NetworkMap::ackedColor,              &NetworkMap::networkColor,
        &NetworkMap::submapColor,      &NetworkMap::submapUpColor,           &NetworkMap::submapDownPartialColor,
        &NetworkMap::submapDownCompleteColor, &NetworkMap::submapAckedColor, &NetworkMap::staticColor,
        &NetworkMap::linkColor,        &NetworkMap::linkLabelColor,          &NetworkMap::linkFullColor,
        &NetworkMap::linkFullLabelColor};
    const uint32_t Config::*const defaults[] = {
        &Config::mapUpColor,          &Config::mapDownPartialColor,        &Config::mapDownCompleteColor,
        &Config::mapUnknownColor,     &Config::mapAckedColor,              &Config::mapNetworkColor,
        &Config::mapSubmapColor,      &Config::mapSubmapUpColor,           &Config::mapSubmapDownPartialColor,
        &Config::mapSubmapDownCompleteColor, &Config::mapSubmapAckedColor, &Config::mapStaticColor,
        &Config::mapLinkColor,        &Config::mapLinkLabelColor,          &Config::mapLinkFullColor,
        &Config::mapLinkFullLabelColor};
    for (size_t at = 0; at < sizeof colors / sizeof colors[0]; ++at)
        map->*colors[at] = config->*defaults[at];
    map->deviceLabel = config->mapDeviceLabel;
    map->deviceShape = config->mapDeviceShape;
    map->deviceFont = config->mapDeviceFont;
    map->networkLabel = config->mapNetworkLabel;
    map->networkShape = config->mapNetworkShape;
    map->networkFont = config->mapNetworkFont;
    map->submapLabel = config->mapSubmapLabel;
    map->submapShape = config->mapSubmapShape;
    map->submapFont = config->mapSubmapFont;
    map->staticShape = config->mapStaticShape;
    map->staticFont = config->mapStaticFont;
    map->linkLabel = config->mapLinkLabel;
    map->linkFont = config->mapLinkFont;
    map->linkThickness = config->mapLinkThickness;
}
