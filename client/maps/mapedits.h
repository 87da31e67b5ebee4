#pragma once
// The map editor's changes of the server's objects, made from a drawer's
// selection and sent through the session's Confirmer or the mirrors: remove,
// copy, paste, new positions, lock, a new dependency and the device
// commands. The server's pushes then redraw the map; nothing here changes a
// mirrored object in place, so what the server refuses never shows.
//
// Free of windows: the editor decides when, these decide what is sent.

#include "base/function.h"
#include "base/geometry.h"
#include "base/request.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Device;
class IBase;
class IEnum;
class NetMapDrawer;
class NodeView;

namespace mapedits {

// The device commands of the context menu.
enum : uint32_t { commandReprobe = 0x80000003u, commandAck = 0x80000004u, commandUnack = 0x80000005u };

// One batch for the selection: each node and link as a removal of its
// element; the dependency arrows as one change of each dependent device
// that drops every parent an arrow into it names (two arrows into one
// device: one change without both). Removals are confirmed when the server
// asks for it, the question owned by `parent`.
void removeSelection(NetMapDrawer* drawer, IBase* parent);

// A copy batch of the selected nodes' and links' elements: the server
// answers with the objects, which go to the clipboard as an object
// document. The batch names them with change commands that carry their
// values, never with removals. typeList: the server's types.
void copySelection(NetMapDrawer* drawer, IEnum* typeList);

// Adds the objects of an object document (elements, devices, networks,
// links) to the map at once; false when it holds none the server knows.
bool paste(NetMapDrawer* drawer, IEnum* typeList, const string& document);

// Whether the object document's type (its type name without blanks) may
// be pasted on a map.
bool canPaste(const string& strippedTypeName);

// The local positions of the nodes (MapViewState::localPositions) as one
// batch of changes of their elements, confirmed by `parent`'s question when
// one is needed. `done` hears once whether the server took them (false with
// the server's error, or an empty one when nothing was sent). With no local
// position it is told true at once.
typedef function<void(bool taken, const string& error)> Done;
void commitPositions(NetMapDrawer* drawer, const vector<uint32_t>& elementIds, IBase* parent, const Done& done);

// The map with "locked" set as given, sent as an undoable change; `done`
// hears whether the server took it. The handle of the request: letting go
// of it before the reply cancels `done`.
RefPtr<Request> sendLock(NetMapDrawer* drawer, bool locked, const Done& done);

// Makes the child node's device depend on the parent node's device: a copy
// of the device as the mirror holds it now, with the parent appended to its
// "parentIDs", sent as one confirmed change. Answers why nothing was sent
// (empty when it was): a node that is not a device, a device gone from the
// mirror, a device depending on itself or on a device that depends on it,
// or a dependency already there.
string addDependency(NetMapDrawer* drawer, NodeView* parentNode, NodeView* childNode, IBase* parent);

// A device command (reprobe, ack, unack) for the device, undoable; false
// without a Device mirror.
bool sendDeviceCommand(NetMapDrawer* drawer, Device* device, uint32_t command);

}  // namespace mapedits
