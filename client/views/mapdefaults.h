#pragma once
// What a new network map takes from the server's configuration: its polling
// (a map the server makes polls as the configuration says) and its
// appearance (colours, labels, shapes, fonts of its elements). The map
// settings of a new map and the Add Submap wizard both start from these.

class Config;
class NetworkMap;

// Without a configuration the map keeps what it has.
void takeMapDefaults(NetworkMap* map, const Config* config);
