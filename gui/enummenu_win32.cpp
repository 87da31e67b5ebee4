#include "gui/win32.h"

#include "gui/enummenu.h"

#include "base/enum.h"
#include "gui/enummenutree.h"
#include "gui/menu.h"
#include "core/refptr.h"

namespace {

void addEntry(IMenu* menu, const EnumMenuEntry& entry, const vector<IMenu*>& menus) {
    int id = (int)entry.id;
    if (entry.submenu >= 0)
        menu->addSubmenu(id, entry.name.c_str(), menus[entry.submenu], entry.bitmap);
    else if (entry.bitmap)
        menu->addBitmapItem(id, entry.name.c_str(), entry.bitmap);
    else
        menu->addItem(id, entry.name.c_str(), entry.checked);
}

// The submenus live on in the menus that hold them.
RefPtr<IMenu> buildMenus(const EnumMenuLayout& layout) {
    RefPtr<IMenu> root = createPopupMenu();
    root->clear();
    vector<RefPtr<IMenu>> submenus;
    vector<IMenu*> menus;
    menus.push_back(root);
    for (size_t i = 1; i < layout.menus.size(); ++i) {
        submenus.push_back(RefPtr<IMenu>(createPopupMenu()));
        menus.push_back(submenus.back().get());
    }
    // Submenus come after their parents: filled from the last, each is
    // complete before it is hung in.
    for (size_t i = layout.menus.size(); i-- > 0;)
        for (const EnumMenuEntry& entry : layout.menus[i])
            addEntry(menus[i], entry, menus);
    return root;
}

} // namespace

RefPtr<IMenu> createEnumMenu(const RefPtr<IEnum>& items) {
    RefPtr<IEnum> held(items);
    return buildMenus(layoutEnumMenu(items));
}

RefPtr<IMenu> createTreeEnumMenu(const RefPtr<IEnum>& items, bool replaceParents) {
    RefPtr<IEnum> held(items);
    return buildMenus(layoutTreeEnumMenu(items, replaceParents));
}
