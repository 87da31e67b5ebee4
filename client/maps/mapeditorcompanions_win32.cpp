// The windows opened from the map editor.

#include "gui/win32.h"

#include "client/maps/mapeditorcompanions.h"

#include "client/session/clientsession.h"
#include "gui/interfacenumbers.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

void MapEditorCompanions::track(ClientSession* session, IBase* opening, const char* kind, int key) {
    if (!opening)
        return;
    RefPtr<IBase> window(opening);
    if (WindowSettings* windows = session ? session->windowSettings() : nullptr)
        windows->addWindow(opening, kind, key, 0);
    opened = window;
    for (size_t at = open.size(); at-- > 0;) {
        IWindow* shown = queryInterface<IWindow>(open[at]);
        if (!shown || !shown->getHandle())
            open.erase(open.begin() + at);
    }
    open.push_back(window);
}

void MapEditorCompanions::closeAll() {
    vector<RefPtr<IBase>> closing;
    closing.swap(open);
    for (const RefPtr<IBase>& companion : closing)
        if (IWindow* shown = queryInterface<IWindow>(companion))
            shown->destroy();
    opened = nullptr;
}
