#pragma once
// The frame the address tools share (ping, traceroute, address scan): a
// resizable top-level window with its forms side by side at the top, the
// button row "Start", "Stop" and "Close" under them, the table of results
// and a one-field status line; the focus goes to the first form. Enter
// presses the default button (Start, or Stop while running); in a field of
// the forms it starts the tool again with what they show. The
// window's remembered state is its table's (column layout and order).
// The tool is started and stopped by the derived class; closing or
// destroying the window stops it.

#include "base/event.h"
#include "gui/persistent.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ButtonBar;
class ButtonBarClick;
class ClientSession;
class GridPane;
class IEnum;
class IWindow;
class ObjectForm;
class ObjectTable;
class PersistentDependence;
class StatusBar;
class SubscriptionList;
class TopWindow;

// The packet sizes the ping window and the address scan offer.
const vector<uint32_t>& pingSizePresets();

class ProbeWindow : public RefCounted, public IPersistent {
public:
    enum : int { buttonStart = 0, buttonStop = 1, buttonClose = 2 };

    ~ProbeWindow() override;

    // Answers as the top-level window does.
    IBase* getIface(uint32_t number) override;
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    virtual void start() = 0;
    virtual void stop() = 0;
    // "From": where the tool's calls run from the next start on (the
    // agentID: 0 this client, -1 the server), shown in its form.
    void setFrom(uint32_t agent);
    uint32_t getFrom() const { return from; }
    // Stops, then destroys the window.
    void close();

    TopWindow* getFrame() const { return frame.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }
    ObjectTable* getTable() const { return table.get(); }
    StatusBar* getStatusBar() const { return status.get(); }
    const string& getStatusText() const { return statusText; }
    ObjectForm* getForm(size_t index) const { return index < forms.size() ? forms[index].get() : nullptr; }
    bool isDestroyed() const { return destroyed; }

protected:
    ProbeWindow(ClientSession* session, const char* title, int formColumns);

    // A form in the next cell of the grid, over the object.
    ObjectForm* addForm(IBase* object);
    // The table of the rows, after the forms: named, with its columns to
    // come; `rows` high and wide enough for every column at first.
    ObjectTable* addTable(IEnum* source, const char* name, int rows);
    // Sizes and shows the window (the tracker places it).
    void finish();
    void setStatus(const string& text);
    // Start or Stop is what Enter presses.
    void setRunningButtons(bool running);
    // Until releasePaint, what setStatus and setRunningButtons change is
    // not painted (it holds at once: the status reads back, Enter presses
    // Stop): a run that ends within a frame paints its end alone, and its
    // start's paints do not compete with the run.
    void holdPaint();
    void releasePaint();

    RefPtr<ClientSession> session;
    RefPtr<SubscriptionList> subscriptions;
    // The form's "From".
    uint32_t from = uint32_t(-1);

private:
    void onButton(ButtonBarClick* click);
    // The keyboard focus is in one of the forms.
    bool formHasFocus() const;
    // The status line's or the buttons' pending paint dropped while held.
    void dropHeldPaint(IWindow* window);
    void onDestroyed(IEvent* event);
    void onFocus(IEvent* event);

    RefPtr<TopWindow> frame;
    RefPtr<GridPane> grid;
    RefPtr<ButtonBar> buttons;
    RefPtr<ObjectTable> table;
    RefPtr<StatusBar> status;
    vector<RefPtr<ObjectForm>> forms;
    RefPtr<PersistentDependence> persistence;
    string statusText;
    bool destroyed = false;
    bool paintHeld = false;
};
