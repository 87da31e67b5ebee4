#pragma once
// The map editor's toolbar: its buttons (Add, Remove, Copy, Paste, Lock, the
// modes Grab and Select, Settings, Discover, Tools, Find and the two
// alignments) and the Layer and Zoom choices, in a row above the canvas. It
// shows what its editor tells it and hands its clicks and choices to the
// editor (NetworkMapEditor::clickItem, chooseZoom, chooseLayer).

#include "base/subscriptionlist.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "core/make.h"
#include "core/refcounted.h"
#include "core/refptr.h"

class BorderPane;
class ButtonBar;
class ButtonBarClick;
class ComboBox;
class FlowPane;
class IEvent;
class TextLabel;

class MapEditorToolbar : public RefCounted {
    MADE_BY_MAKE;

public:
    typedef NetworkMapEditor::Mode Mode;

    // make<MapEditorToolbar>(editor, pane, zoom, locked): the row at the
    // top of the pane, with the zoom choice's value and Lock as given.

    // What the buttons and choices show.
    void showLocked(bool locked);
    // Remove and Copy: whether anything is selected.
    void showSelection(bool any);
    void showPaste(bool allowed);
    // The mode's button (Grab, Select, the alignments) pressed or not.
    void showMode(Mode mode, bool down);
    void showZoom(int value);
    void showLayer(MapLayer layer);
    // The screen point below the item's button, where its menu opens.
    Point below(int item) const;
    // The editor goes: clicks and choices reach nothing.
    void forgetEditor();

    // The buttons and the two choices, as the editor hands them out.
    ButtonBar* buttons() const { return bar; }
    ComboBox* zoomChoice() const { return zoomBox; }
    ComboBox* layerChoice() const { return layerBox; }

private:
    MapEditorToolbar(NetworkMapEditor* editor, BorderPane* pane, int zoom, bool locked);
    void setUp();
    void onClick(ButtonBarClick* click);
    void onZoomChosen(IEvent* event);
    void onLayerChosen(IEvent* event);

    NetworkMapEditor* editor;
    // The editor's body, which the row goes into (the editor keeps it).
    BorderPane* pane;
    int initialZoom;
    bool initiallyLocked;
    RefPtr<SubscriptionList> subscriptions = createSubscriptionList();
    RefPtr<FlowPane> row;
    RefPtr<ButtonBar> bar;
    RefPtr<TextLabel> layerLabel;
    RefPtr<ComboBox> layerBox;
    RefPtr<TextLabel> zoomLabel;
    RefPtr<ComboBox> zoomBox;
};
