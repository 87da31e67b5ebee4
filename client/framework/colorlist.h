#pragma once
// The colour list field's control: a row of colour swatches in order, the
// selected one framed, and an add cell after them while the list is below
// its maximum. A click or Space on a swatch opens the colour dialog for it,
// the add cell or Insert opens it for a new colour at the end, Delete
// removes the selected colour (never below the minimum), Ctrl+Left and
// Ctrl+Right move it. The member is a vector<uint32_t> of COLORREFs.

#include "base/request.h"
#include "client/framework/commondialogs.h"
#include "client/framework/fieldcanvas.h"
#include "core/vector.h"

#include <stddef.h>

class DialogResult;
class Session;

class ColorListControl : public FieldCanvasControl {
public:
    // Without a session the dialog starts with no custom colours and the
    // chosen ones are kept nowhere.
    ColorListControl(IBase* parent, Session* session, size_t minimum, size_t maximum);
    // Cancels a colour dialog still open.
    ~ColorListControl() override;

    void setEnabled(bool enabled) override;
    void load(const void* value) override;
    void store(void* value) override;
    // A list loaded with fewer or more colours than allowed.
    bool isValid() override;
    string getErrorText() override;

    const vector<uint32_t>& getColors() const { return colors; }
    size_t getSelected() const { return selected; }
    // The open dialog's request, CommonDialogs::noRequest for none.
    uint32_t getDialog() const { return dialogId; }
    // The swatch of the colour at the index; at the list's size, the add
    // cell.
    Rect cellRect(size_t index) const;

protected:
    bool onMouseUp(const MouseInput& mouse) override;
    bool onKeyDown(const KeyInput& key) override;
    bool onWantKeys(const KeyInput* pending, DialogKeys* wants) override;
    bool onFocusChanged(bool focused) override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    void onPaint(HDC given) override;
    // Opens the dialog over the colour at the index, or for a new colour
    // at the list's size.
    void openDialog(size_t index);
    void onDialog(DialogResult* outcome);
    void select(size_t index);
    void changed();

    RefPtr<Session> session;
    size_t minimum;
    size_t maximum;
    bool enabled;
    vector<uint32_t> colors;
    size_t selected;
    uint32_t dialogId;
    // What the open dialog edits: a colour's index, or the size for a new one.
    size_t editing;
    RefPtr<EventListener> dialogListener;
    RefPtr<Request> changeRequest;
};
