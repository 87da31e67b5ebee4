#include "gui/win32.h"

#include "client/framework/findbar.h"

#include "base/enum.h"
#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "client/framework/objectform.h"
#include "common/choiceconvertors.h"
#include "gui/buttonbar.h"
#include "gui/checkview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/window.h"

FindBar::FindBar() = default;

FindBar::~FindBar() = default;

IBase* FindBar::getIface(uint32_t number) {
    return pane ? pane->getIface(number) : nullptr;
}

void FindBar::previous() {
    state->backwards = true;
    search();
}

void FindBar::next() {
    // Shift+Enter or a Shift-click (either Shift key) searches backwards.
    state->backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    search();
}

void FindBar::close() {
    RefPtr<FindBar> self(this);
    state->closed = true;
    FindEvent event(state.get());
    fire(&event);
}

void FindBar::search() {
    RefPtr<FindBar> self(this);
    if (!whatForm->apply(false) || !optionsForm->apply(false) || !statusForm->apply(false))
        return;
    state->status = uint32_t(FindStatus::searching);
    statusForm->load();
    FindEvent event(state.get());
    fire(&event);
    statusForm->load();
}

string FindBar::getStatusText() {
    return findStatusNames()->nameOf(state->status);
}

void FindBar::onButton(ButtonBarClick* event) {
    switch (event->getId()) {
    case buttonPrev:
        previous();
        break;
    case buttonNext:
        next();
        break;
    case buttonClose:
        close();
        break;
    default:
        break;
    }
}

RefPtr<FindBar> createFindBar(IBase* parent, bool showLabelOptions) {
    // Handed out with count 0: the caller takes the first reference.
    FindBar* bar = new FindBar;
    bar->state = new FindState;
    bar->pane = createBorderPane(parent);
    bar->row = createFlowPane(bar->pane.get(), FlowPaneArgs().noStretch());
    bar->pane->setCenter(bar->row.get());
    FindState* state = bar->state.get();
    bar->whatForm = createObjectForm(bar->row.get(), state, false);
    bar->optionsForm = createObjectForm(bar->row.get(), state, false);
    bar->statusForm = createObjectForm(bar->row.get(), state, false);
    if (!showLabelOptions) {
        // The single check box level with the text field.
        const int margins[4] = {0, 9, 0, 0};
        bar->optionsForm->setMargins(margins);
    }
    bar->subscriptions = createSubscriptionList();
    bar->buttons = createButtonBar(bar->pane.get());
    bar->buttons->setMargins(Rect(5, 4, 3, 3));
    bar->pane->setRight(bar->buttons.get());
    RefPtr<EventListener> clicks = listenerOf(bar, &FindBar::onButton);
    bar->buttons->addItem(FindBar::buttonPrev, "Prev", nullptr, nullptr, "");
    bar->buttons->addItem(FindBar::buttonNext, "Next", nullptr, nullptr, "");
    bar->buttons->setDefaultId(FindBar::buttonNext);
    bar->buttons->addItem(FindBar::buttonClose, "Close", nullptr, nullptr, "");
    bar->buttons->setCancelId(FindBar::buttonClose);
    for (int id : {int(FindBar::buttonPrev), int(FindBar::buttonNext), int(FindBar::buttonClose)})
        bar->subscriptions->subscribe(bar->buttons->getClickEvent(id), clicks);

    bar->whatView = createTextFieldView("What", &state->what, 1, uint32_t(-1));
    bar->whatForm->addView(bar->whatView.get());
    bar->optionsForm->addView(createCheckView("Case Sensitive", &state->caseSensitive));
    if (showLabelOptions) {
        bar->optionsForm->addView(createCheckView("Find In Labels", &state->findInLabels));
        bar->optionsForm->addView(createCheckView("Find In Tooltips", &state->findInTooltips));
    }
    RefPtr<Convertor> names = createSelectionConvertor(findStatusNames());
    bar->statusForm->addView(createInfoView("Status", &state->status, names.get(), 15, 1));
    bar->whatForm->load();
    bar->optionsForm->load();
    bar->statusForm->load();
    if (IWindow* what = queryInterface<IWindow>(bar->whatForm))
        what->setFocus();
    return bar;
}
