// Grab: the map follows the pointer while the left button is held; the
// press also selects what lies under it.

#include "gui/win32.h"

#include "client/maps/mapeditormode.h"

#include "client/maps/netmapdrawer.h"

namespace {

class GrabMode : public MapEditorMode {
public:
    explicit GrabMode(MapEditorContext* editor) : MapEditorMode(editor, NetworkMapEditor::modeGrab) {}

    void onMouseDown(const MouseInput& input, const Point& p) override {
        editor->startPan(input.point);
        viewState().selectAt(p, SelectClick().ctrl(input.ctrl));
    }
    void onMouseMove(const MouseInput& input, const Point&) override { editor->pan(input.point); }
    bool runsOnce() const override { return false; }
    Cursor cursor(bool held) const override { return held ? Cursor::grabbing : Cursor::grab; }
};

}  // namespace

RefPtr<MapEditorMode> createGrabMode(MapEditorContext* editor) {
    return new GrabMode(editor);
}
