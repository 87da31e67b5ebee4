#pragma once
// The active-hours field's controls: the grid of a week's hours
// (ActiveHoursControl: seven days across, 24 hours down, the active hours
// filled, a legend below) and the editor around it with a "Reset" button
// that makes every hour active. The member is a vector<uint32_t> of seven
// masks, Sunday first (client/framework/activehoursgrid.h).

#include "client/framework/activehoursgrid.h"
#include "client/framework/fieldcanvas.h"

class BorderPane;
class ButtonBar;
class Icon;
class Subscription;

class ActiveHoursControl : public FieldCanvasControl {
public:
    // The active hours' colour.
    static const uint32_t activeColor = 0xEAC09D;

    explicit ActiveHoursControl(IBase* parent);
    ~ActiveHoursControl() override;

    void setEnabled(bool enabled) override;
    void load(const void* value) override;
    void store(void* value) override;

    const vector<uint32_t>& getWeek() const { return grid.week(); }
    // The grid as last painted (no geometry before the first paint).
    const ActiveHoursGrid& getGrid() const { return grid; }

protected:
    bool onMouseDown(const MouseInput& mouse) override;
    bool onMouseMove(const MouseInput& mouse) override;
    bool onMouseUp(const MouseInput& mouse) override;
    bool onCaptureLost() override;
    bool onFocusChanged(bool focused) override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    void onPaint(HDC given) override;

    ActiveHoursGrid grid;
    bool enabled;
    RefPtr<Icon> dayCursor;
    RefPtr<Icon> hourCursor;
    RefPtr<Icon> arrowCursor;
};

class ActiveHoursEditor : public Counted<FieldControl> {
public:
    explicit ActiveHoursEditor(IBase* parent);
    ~ActiveHoursEditor() override;

    // Answers windowInterface with the pane's window.
    IBase* getIface(uint32_t number) override;

    void setEnabled(bool enabled) override;
    void load(const void* value) override;
    void store(void* value) override;
    Dependee* getChangeEvent() override;

    ActiveHoursControl* getControl() const { return control; }
    ButtonBar* getButtons() const { return buttons; }

private:
    void onReset(IEvent* event);

    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    RefPtr<ActiveHoursControl> control;
    RefPtr<Subscription> resetSubscription;
};
