#include <winsock2.h>
#include <windows.h>

#include "client/shell/preferencesdialog.h"

#include "base/functionlistener.h"
#include "base/subscriptionlist.h"
#include "gui/buttonbar.h"
#include "gui/checkbox.h"
#include "gui/panes.h"
#include "gui/topwindow.h"

namespace {

enum : int { okItem = 1, cancelItem = 2 };

struct PreferencesForm : RefCounted {
    ClientPreferences* preferences = nullptr;
    RefPtr<CheckBox> boxes[6];
    RefPtr<SubscriptionList> subscriptions = new SubscriptionList;
};

}  // namespace

TopWindow* createPreferencesDialog(IBase* owner, ClientPreferences* preferences) {
    TopWindow* frame = createTopWindow(owner, "Preferences", nullptr, 0, 0, false, Point());
    if (!frame->getWindow())
        return frame;
    RefPtr<PreferencesForm> state = new PreferencesForm;
    state->preferences = preferences;
    // The check boxes first: the focus goes to the first of them. A grid,
    // not a form: a form would bring back the boxes of the last closing,
    // which a Cancel left unstored.
    RefPtr<GridPane> grid = createGridPane(frame, 0, 4, false);
    for (size_t i = 0; i < 6; ++i) {
        const PreferenceFlag& flag = preferenceFlags[i];
        state->boxes[i] = createCheckBox(grid, flag.label);
        state->boxes[i]->setChecked(preferences->*flag.member);
    }
    frame->setCenter(grid);
    frame->setMargins(Rect(12, 12, 0, 8));
    RefPtr<ButtonBar> buttons = createButtonBar(frame, true);
    buttons->setMargins(Rect(5, 4, 3, 3));
    buttons->addItem(okItem, "Ok", nullptr, nullptr, "");
    buttons->addItem(cancelItem, "Cancel", nullptr, nullptr, "");
    buttons->setDefaultId(okItem);
    buttons->setCancelId(cancelItem);
    frame->setRight(buttons);
    IWindow* window = frame->getWindow();
    PreferencesForm* raw = state;
    state->subscriptions->subscribe(buttons->getClickEvent(okItem), new FunctionListener([raw, window](IEvent*) {
        for (size_t i = 0; i < 6; ++i)
            raw->preferences->*preferenceFlags[i].member = raw->boxes[i]->isChecked();
        // Closed from the loop: the listener that runs here goes with the window.
        window->post(WM_CLOSE, 0, 0);
    }));
    state->subscriptions->subscribe(buttons->getClickEvent(cancelItem),
                                    new FunctionListener([window](IEvent*) { window->post(WM_CLOSE, 0, 0); }));
    // The hook holds the form's state for as long as the frame lives.
    frame->setMessageHook([state](UINT, WPARAM, LPARAM, LRESULT*) { return false; });
    return frame;
}
