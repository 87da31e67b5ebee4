// The native build has no screen: cells draw nothing and make no tooltips.

#include "gui/celltext.h"

int drawCellText(DC*, const string&, const Rect&, bool) {
    return 0;
}

int drawCellBar(DC*, const string&, const Rect&, uint32_t, uint32_t) {
    return 0;
}

RefPtr<IWindow> createCellTextTooltip(DC*, const string&, const string&, const Rect&) {
    return nullptr;
}

RefPtr<IWindow> createTextTooltip(const string&) {
    return nullptr;
}

// Never called: no window is made here.
void retainReference(IWindow*) {}
void releaseReference(IWindow*) {}
