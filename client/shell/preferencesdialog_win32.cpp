#include <winsock2.h>
#include <windows.h>

#include "client/shell/preferencesdialog.h"

#include "base/functionlistener.h"
#include "base/object.h"
#include "base/subscriptionlist.h"
#include "client/framework/objectform.h"
#include "gui/buttonbar.h"
#include "base/textconvertors.h"
#include "gui/checkview.h"
#include "gui/fieldview.h"
#include "gui/topwindow.h"

namespace {

enum : int { okItem = 1, cancelItem = 2 };

// The flags the form edits: a copy, so that Cancel leaves the record alone
// and each opening shows the record as it is.
struct PreferencesCopy : BaseObject {
    ClientPreferences values;
};

struct PreferencesState : RefCounted {
    ClientPreferences* preferences = nullptr;
    RefPtr<PreferencesCopy> copy = new PreferencesCopy;
    RefPtr<ObjectForm> form;
    function<void()> stored;
    RefPtr<SubscriptionList> subscriptions = new SubscriptionList;
};

}  // namespace

RefPtr<TopWindow> createPreferencesDialog(IBase* owner, ClientPreferences* preferences,
                                          const function<void()>& stored) {
    RefPtr<TopWindow> frame = createTopWindow(owner, "Preferences", nullptr, 0, 0, false, Point());
    if (!frame->getWindow())
        return frame;
    RefPtr<PreferencesState> state = new PreferencesState;
    state->preferences = preferences;
    state->stored = stored;
    state->copy->values = *preferences;
    // The form first: the focus goes to its first box.
    state->form = createObjectForm(frame, state->copy.get(), false);
    for (const PreferenceFlag& flag : preferenceFlags)
        state->form->addView(RefPtr<CheckView>(createCheckView(flag.label, &(state->copy->values.*flag.member))),
                             nullptr);
    state->form->addView(
        RefPtr<CheckView>(createCheckView("Run &Commands The Server Sends", &state->copy->values.remoteCommands)),
        nullptr);
    RefPtr<Convertor> lines = createTextConvertor(0, remoteCommandListLimit);
    state->form->addView(RefPtr<FieldView>(createFieldView("Allowed C&ommands", &state->copy->values.remoteCommandList,
                                                           lines.get(), 40, 4, false, nullptr)),
                         "One command line a line; only these run, and only over a secure connection");
    state->form->load();
    frame->setCenter(state->form);
    frame->setMargins(Rect(12, 12, 0, 8));
    RefPtr<ButtonBar> buttons = createButtonBar(frame, ButtonBarArgs().vertical());
    buttons->setMargins(Rect(5, 4, 3, 3));
    buttons->addItem(okItem, "Ok", nullptr, nullptr, "");
    buttons->addItem(cancelItem, "Cancel", nullptr, nullptr, "");
    buttons->setDefaultId(okItem);
    buttons->setCancelId(cancelItem);
    frame->setRight(buttons);
    IWindow* window = frame->getWindow();
    PreferencesState* raw = state;
    state->subscriptions->subscribe(buttons->getClickEvent(okItem), new FunctionListener([raw, window](IEvent*) {
        if (!raw->form->apply(false))
            return;
        *raw->preferences = raw->copy->values;
        if (raw->stored)
            raw->stored();
        // Closed from the loop: the listener that runs here goes with the window.
        window->close();
    }));
    state->subscriptions->subscribe(buttons->getClickEvent(cancelItem),
                                    new FunctionListener([window](IEvent*) { window->close(); }));
    frame->holdUntilDestroyed(state);
    return frame;
}
