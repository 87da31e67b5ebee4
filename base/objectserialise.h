#pragma once
// The base behaviour of the four serialising operations of `BaseObject`,
// driven by the descriptors of the object's type (getObjectInterface):
//
//   save    writes the selected properties into a `Message` as raw values
//           under their message keys, replacing earlier values. The low bits
//           of the mask select properties (a property whose mask shares a
//           bit); the high bits choose the mode:
//             SAVE_CHANGED alone  only values changed since the last save in
//                                 this mode ("sys-id" always). The first
//                                 such save takes a snapshot of every
//                                 property and writes all selected ones.
//             SAVE_NON_DEFAULT    only values that differ from the type's
//                                 defaults.
//             neither             every selected property.
//   load    reads every selected property whose key is present; other
//           fields are ignored, missing keys and raw values of the wrong
//           size leave members as they are; objects held by properties are
//           never read back.
//   toNv    writes every property that has a typed-field accessor.
//   fromNv  reads every such property whose typed key is present.

#include <stdint.h>

class BaseObject;
class Message;

namespace nv {
class message;
}

void saveProperties(BaseObject& object, Message& message, uint32_t mask);
void loadProperties(BaseObject& object, const Message& message, uint32_t mask);
void savePropertiesNv(BaseObject& object, nv::message& message);
void loadPropertiesNv(BaseObject& object, const nv::message& message);
