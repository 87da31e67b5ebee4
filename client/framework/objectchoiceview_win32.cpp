#include "gui/win32.h"

#include "client/framework/objectchoiceview.h"

#include "base/membercallback.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/framework/panelwindow.h"
#include "client/session/clientsession.h"
#include "client/session/enumviews.h"
#include "common/amirror.h"
#include "gui/buttonbar.h"
#include "gui/mainwindow.h"
#include "gui/choiceview.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/viewlabel.h"

ObjectChoiceView::ObjectChoiceView(const string& caption, uint32_t* member, ClientSession* session, AMirror* mirror,
                                   IEnum* items, bool readOnly)
    : caption(caption), member(member), working(member ? *member : BaseObject::noId), session(session),
      mirror(mirror), items(items), readOnly(readOnly), editEnabled(true), choice(nullptr) {
    if (readOnly) {
        inner = createEnumInfoView(caption, &working, items);
    } else {
        RefPtr<ComboView> combo = createComboView(caption, &working, items, ComboViewArgs().sortedByName());
        inner = combo;
        choice = combo;
    }
}

ObjectChoiceView::~ObjectChoiceView() {
    choiceSubscription = nullptr;
    editSubscription = nullptr;
    editListSubscription = nullptr;
}

RefPtr<IBase> ObjectChoiceView::createLabel(IBase* parent) {
    return createViewLabel(parent, caption + ":");
}

RefPtr<IBase> ObjectChoiceView::createWidget(IBase* parent, IBase* label) {
    pane = createBorderPane(parent);
    flow = createFlowPane(pane, FlowPaneArgs().noStretch());
    pane->setCenter(flow);
    inner->createWidget(flow, label);
    if (choice)
        choiceSubscription = subscribe(choice->getChangeEvent(), this, &ObjectChoiceView::onChoiceChange);
    buttons = createButtonBar(pane);
    buttons->setMargins(Rect(2, 0, 0, 0));
    buttons->addIconItem(editItem, "Edit", getResourceCache()->getIcon(2018), nullptr);
    buttons->setItemHeight(editItem, 21);
    buttons->addIconItem(editListItem, "Edit List", getResourceCache()->getIcon(2014), nullptr);
    buttons->setItemHeight(editListItem, 21);
    pane->setRight(buttons);
    editSubscription =
        subscribe(buttons->getClickEvent(editItem), this, &ObjectChoiceView::onEdit);
    editListSubscription = subscribe(buttons->getClickEvent(editListItem), this, &ObjectChoiceView::onEditList);
    return pane;
}

void ObjectChoiceView::load() {
    if (member)
        working = *member;
    inner->load();
}

void ObjectChoiceView::refresh() {
    if (member && !inner->isChanged())
        working = *member;
    inner->refresh();
}

void ObjectChoiceView::store() {
    inner->store();
    if (member)
        *member = working;
}

void ObjectChoiceView::enable() {
    enabling.enable();
    inner->enable();
}

void ObjectChoiceView::disable() {
    enabling.disable();
    inner->disable();
}

IBase* ObjectChoiceView::getIface(uint32_t number) {
    if (number == choiceViewInterface)
        return choice;
    return nullptr;
}

uint32_t ObjectChoiceView::shownId() {
    return choice ? choice->getValue() : working;
}

void ObjectChoiceView::onChoiceChange(IEvent*) {
    if (!buttons || !choice)
        return;
    editEnabled = mirror && mirror->find(choice->getValue());
    buttons->setItemEnabled(editItem, editEnabled);
}

// The id shown is read without storing the row: the row stays changed, so
// the form still applies the pick later.
void ObjectChoiceView::onEdit(IEvent*) {
    uint32_t id = shownId();
    if (!readOnly)
        working = id;
    ObjectOpener* opener = getObjectOpener(session);
    if (opener && mirror)
        opener->openById(mirror, id, pane);
}

void ObjectChoiceView::onEditList(IEvent*) {
    if (!session || !mirror)
        return;
    openPanelWindow(session, session->windowSettings(), getMainWindow(), mirror->getId());
}

RefPtr<View> createObjectChoiceView(const string& caption, uint32_t* member, ClientSession* session, AMirror* mirror,
                             const RefPtr<IEnum>& items) {
    return new ObjectChoiceView(caption, member, session, mirror, items, false);
}

RefPtr<View> createReadOnlyObjectChoiceView(const string& caption, uint32_t* member, ClientSession* session,
                                     AMirror* mirror, IEnum* items) {
    return new ObjectChoiceView(caption, member, session, mirror, items, true);
}
