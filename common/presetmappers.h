#pragma once
// The fast mappers the template variables show: the notes of an object, the
// services of a device in one status, the devices of a map in one status.
// Each factory answers a new convertor in a RefPtr; the value is the id of
// the object, device or map.

#include "core/refptr.h"

#include <stdint.h>

class Convertor;
class IEnum;

// The texts of the "Note" objects whose "objID" is the id, each on one line.
RefPtr<Convertor> createNotesConvertor(IEnum* notes, bool multiline);
// The services of the device in the status, each shown as its probe's name.
RefPtr<Convertor> createServicesByStatusConvertor(IEnum* devices, IEnum* services, IEnum* probes, uint32_t status);
// The names of the devices in the status that are on the map.
RefPtr<Convertor> createDevicesByStatusConvertor(IEnum* maps, IEnum* devices, uint32_t status);
