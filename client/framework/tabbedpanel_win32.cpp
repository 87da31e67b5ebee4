#include "gui/win32.h"

#include "client/framework/tabbedpanel.h"

#include "gui/persistent.h"
#include "core/indexedkey.h"

TabbedPanel::TabbedPanel(IWindow* parent) : PaneContent(parent), visible(0) {
    changeListener = listenerOf(this, &TabbedPanel::onChange);
    if (!bodyPane) return;
    pane = createTabbedPane(bodyPane, false);
    bodyPane->setCenter(pane);
    changeSubscription = subscribe(pane->getChangeEvent(), changeListener);
}

TabbedPanel::~TabbedPanel() {
    for (RefPtr<IPaneContent>& content : contents) content->setStateCallback(nullptr);
    contents.clear();
    changeSubscription = nullptr;
    pane = nullptr;
}

void TabbedPanel::addTab(const string& title, const RefPtr<IPaneContent>& content) {
    if (!content || !pane) return;
    content->setVisible(shown && int(contents.size()) == visible);
    contents.push_back(RefPtr<IPaneContent>(content));
    pane->addTab(title.c_str(), contentWindow(content));
    content->setStateCallback(changeListener);
}

void TabbedPanel::setVisible(bool value) {
    shown = value;
    if (!pane) return;
    int selected = pane->getActive();
    if (isTab(selected)) contents[size_t(selected)]->setVisible(value);
}

void TabbedPanel::setDragCallback(EventListener* callback) {
    for (RefPtr<IPaneContent>& content : contents) content->setDragCallback(callback);
}

void TabbedPanel::setOpenCallback(EventListener* callback) {
    for (RefPtr<IPaneContent>& content : contents) content->setOpenCallback(callback);
}

void TabbedPanel::setReplaceCallback(EventListener* callback) {
    for (RefPtr<IPaneContent>& content : contents) content->setReplaceCallback(callback);
}

void TabbedPanel::onChange(IEvent*) {
    RefPtr<IPaneContent> self(this);
    callState();
    if (!pane) return;
    int selected = pane->getActive();
    if (isTab(visible)) contents[size_t(visible)]->setVisible(false);
    visible = selected;
    if (isTab(visible)) contents[size_t(visible)]->setVisible(shown);
}

void TabbedPanel::loadState(const Message& state) {
    if (!pane) return;
    pane->loadState(state);
    visible = pane->getActive();
    for (size_t index = 0; index < contents.size(); ++index) {
        Message saved = state.getCompactMessage(indexedKey("tab", unsigned(index)));
        if (saved.empty()) continue;
        if (IPersistent* persistent = getPersistent(contents[index])) persistent->loadState(saved);
    }
    for (size_t index = 0; index < contents.size(); ++index)
        contents[index]->setVisible(shown && int(index) == visible);
}

void TabbedPanel::saveState(Message& state) {
    if (pane) pane->saveState(state);
    for (size_t index = 0; index < contents.size(); ++index) {
        Message saved;
        if (IPersistent* persistent = getPersistent(contents[index])) persistent->saveState(saved);
        state.setCompactMessage(indexedKey("tab", unsigned(index)), saved);
    }
    PaneContent::saveState(state);
}
