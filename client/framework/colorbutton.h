#pragma once
// The simple controls of form rows: the colour button (a swatch that opens
// the colour dialog; the custom colours the user left there are kept in the
// server configuration's "customColors", and only that setting is sent) and
// the progress bar. The members are a COLORREF (uint32_t, 0x00BBGGRR) and a
// u32 value.

#include "base/request.h"
#include "client/framework/commondialogs.h"
#include "client/framework/fieldcanvas.h"

class DialogResult;
class Session;

// The custom colours the session's configuration keeps for the colour
// dialog (none without a session or configuration).
vector<uint32_t> sessionCustomColors(Session* session);
// Sends the dialog's custom colours as a change of "customColors" alone:
// the rest of the configuration as this client last saw it is not sent
// back. The request is kept in `request`.
void keepCustomColors(Session* session, const vector<uint32_t>& chosen, RefPtr<Request>& request);

class ColorButton : public FieldCanvasControl {
public:
    // Without a session the dialog starts with no custom colours and the
    // chosen ones are kept nowhere.
    ColorButton(IBase* parent, Session* session);
    // Cancels a colour dialog still open.
    ~ColorButton() override;

    void setEnabled(bool enabled) override;
    void load(const void* value) override;
    void store(void* value) override;

    uint32_t getColor() const { return color; }
    // The open dialog's request, CommonDialogs::noRequest for none.
    uint32_t getDialog() const { return dialogId; }

protected:
    bool onMouseUp(const MouseInput& mouse) override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    void onDialog(DialogResult* outcome);
    void onPaint(HDC given) override;

    RefPtr<Session> session;
    bool enabled;
    uint32_t color;
    uint32_t dialogId;
    RefPtr<EventListener> dialogListener;
    RefPtr<Request> changeRequest;
};

class ProgressControl : public FieldCanvasControl {
public:
    ProgressControl(IBase* parent, uint32_t maximum);

    void setEnabled(bool enabled) override {}
    void load(const void* value) override;
    void store(void* value) override;

protected:
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    void onPaint(HDC given) override;

    uint32_t maximum;
    uint32_t value;
};
