#pragma once
// Popup menus of an enumeration's items (the tools for a device, the
// choices of a setting, the panels of a tree): the command id of each entry
// is its item's id. An item with a bitmap becomes a bitmap item, one without
// shows its checked state. The tree follows the items' parent ids
// (gui/enummenutree.h says how, also for parents listed after their
// children).

class IEnum;
class IMenu;

// A new popup menu (count 0) with one entry per item, in order.
IMenu* createEnumMenu(IEnum* items);
// A new popup menu tree (count 0); with replaceParents a parent's submenu
// takes the place of its plain entry.
IMenu* createTreeEnumMenu(IEnum* items, bool replaceParents);
