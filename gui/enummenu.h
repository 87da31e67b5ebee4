#pragma once

#include "core/refptr.h"
// Popup menus of an enumeration's items (the tools for a device, the
// choices of a setting, the panels of a tree): the command id of each entry
// is its item's id. An item with a bitmap becomes a bitmap item, one without
// shows its checked state. The tree follows the items' parent ids
// (gui/enummenutree.h says how, also for parents listed after their
// children).

class IEnum;
class IMenu;

// A new popup menu with one entry per item, in order.
RefPtr<IMenu> createEnumMenu(const RefPtr<IEnum>& items);
// A new popup menu tree; with replaceParents a parent's submenu
// takes the place of its plain entry.
RefPtr<IMenu> createTreeEnumMenu(const RefPtr<IEnum>& items, bool replaceParents);
