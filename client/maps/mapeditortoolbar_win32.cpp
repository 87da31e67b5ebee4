// The map editor's toolbar: its row of buttons and choices, what they show,
// and their clicks and choices handed to the editor.

#include "gui/win32.h"

#include "client/maps/mapeditortoolbar.h"

#include "base/enum.h"
#include "base/membercallback.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/mapeditorservices.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/window.h"

namespace {

bool toolbarModeHasItem(NetworkMapEditor::Mode mode) {
    return mode == NetworkMapEditor::modeGrab || mode == NetworkMapEditor::modeSelect ||
           mode == NetworkMapEditor::modeAlignInLine || mode == NetworkMapEditor::modeAlignInArc;
}

}  // namespace

MapEditorToolbar::MapEditorToolbar(NetworkMapEditor* editor, BorderPane* pane, int zoom, bool locked)
    : editor(editor), pane(pane), initialZoom(zoom), initiallyLocked(locked) {}

void MapEditorToolbar::setUp() {
    typedef NetworkMapEditor Editor;
    row = createFlowPane(pane, FlowPaneArgs().spacing(6).noStretch());
    bar = createButtonBar(row);
    bar->setMargins(Rect(2, 2, 2, 2));
    ResourceCache* pictures = getResourceCache();
    struct Item {
        int id;
        const char* text;
        int icon;
        bool iconOnly;
    };
    const Item items[] = {
        {Editor::itemAdd, "Add", 2003, true},
        {Editor::itemRemove, "Remove", 2004, true},
        {Editor::itemCopy, "Copy", 2121, true},
        {Editor::itemPaste, "Paste", 2122, true},
        {500, nullptr, 0, false},
        {Editor::itemLock, "Lock", 2109, true},
        {Editor::modeGrab, "Grab", 2082, true},
        {Editor::modeSelect, "Select", 2050, true},
        {510, nullptr, 0, false},
        {Editor::itemSettings, "Settings", 0, false},
        {512, nullptr, 0, false},
        {Editor::itemDiscover, "Discover", 0, false},
        {Editor::itemTools, "Tools", 0, false},
        {517, nullptr, 0, false},
        {Editor::itemFind, "Find", 2110, true},
        {519, nullptr, 0, false},
        {Editor::modeAlignInLine, "Align In Line", 2080, true},
        {Editor::modeAlignInArc, "Align In Arc", 2081, true},
    };
    RefPtr<EventListener> clicked = listenerOf(this, &MapEditorToolbar::onClick);
    for (const Item& item : items) {
        if (!item.text) {
            bar->addSpacer(item.id);
            continue;
        }
        if (item.iconOnly)
            bar->addIconItem(item.id, item.text, pictures->getIcon(item.icon), nullptr);
        else
            bar->addItem(item.id, item.text, nullptr, nullptr, string());
        subscriptions->subscribe(bar->getClickEvent(item.id), clicked);
    }
    bar->setItemDropDown(Editor::itemAdd, true);
    bar->setItemDropDown(Editor::itemTools, true);
    bar->setItemEnabled(Editor::itemRemove, false);
    bar->setItemEnabled(Editor::itemCopy, false);
    bar->setItemEnabled(Editor::itemPaste, false);
    bar->setItemEnabled(Editor::itemDiscover, mapEditorOffers(MapEditorServices::discover));
    bar->setItemDown(Editor::itemLock, initiallyLocked);
    bar->setItemDown(Editor::modeSelect, true);

    layerLabel = createLabel(row, string("Layer:"));
    layerBox = createComboBox(row, ComboBoxArgs(getEnum(mapLayerChoices)));
    layerBox->setValue(uint32_t(MapLayer::links));
    zoomLabel = createLabel(row, string("Zoom:"));
    zoomBox = createComboBox(row, ComboBoxArgs(getEnum(mapZoomChoices)));
    zoomBox->setValue(uint32_t(initialZoom));
    subscriptions->subscribe(layerBox->getSelectEvent(), this, &MapEditorToolbar::onLayerChosen);
    subscriptions->subscribe(zoomBox->getSelectEvent(), this, &MapEditorToolbar::onZoomChosen);
    pane->setTop(row);
}

void MapEditorToolbar::forgetEditor() {
    subscriptions->clear();
    editor = nullptr;
}

void MapEditorToolbar::showLocked(bool locked) {
    bar->setItemDown(NetworkMapEditor::itemLock, locked);
}

void MapEditorToolbar::showSelection(bool any) {
    bar->setItemEnabled(NetworkMapEditor::itemRemove, any);
    bar->setItemEnabled(NetworkMapEditor::itemCopy, any);
}

void MapEditorToolbar::showPaste(bool allowed) {
    bar->setItemEnabled(NetworkMapEditor::itemPaste, allowed);
}

void MapEditorToolbar::showMode(Mode mode, bool down) {
    if (toolbarModeHasItem(mode))
        bar->setItemDown(int(mode), down);
}

void MapEditorToolbar::showZoom(int value) {
    zoomBox->setValue(uint32_t(value));
}

void MapEditorToolbar::showLayer(MapLayer layer) {
    layerBox->setValue(uint32_t(layer));
}

Point MapEditorToolbar::below(int item) const {
    if (!bar->getWindow())
        return Point();
    Rect rect = bar->getItemRect(item);
    return bar->getWindow()->clientToScreen(Point(rect.left, rect.bottom));
}

void MapEditorToolbar::onClick(ButtonBarClick* click) {
    if (editor)
        editor->clickItem(click->getId(), click->getPoint());
}

void MapEditorToolbar::onZoomChosen(IEvent*) {
    uint32_t value = 0;
    if (editor && zoomBox->getValue(&value))
        editor->chooseZoom(int(value));
}

void MapEditorToolbar::onLayerChosen(IEvent*) {
    uint32_t value = 0;
    if (editor && layerBox->getValue(&value))
        editor->chooseLayer(MapLayer(value));
}
