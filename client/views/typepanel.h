#pragma once
// The "Contents" panel: the pane content of the server's root list ("Object
// List"). It lists the root list's entries of the listed types and, under
// the entries "Panel", "Network Map", "Address List" and "Chart", the
// objects of those kinds, as one live tree; above it the session's Undo,
// Redo (their states and tooltips from the server's history) and Settings.
// A click (server setting "contentsPaneBehavior" "single click open") or an
// activation (otherwise) reports the object to open to the owner, a drag
// the object dragged; "Open Separately" opens it in a panel window of its
// own.

#include "client/framework/typelistwindow.h"
#include "client/views/historybuttons.h"
#include "core/refptr.h"

class AMirror;
class ClientSession;
class IEnum;
class MenuChoice;
class MenuEvent;
class MirrorRefresher;
class ObjectList;
class RowEvent;

class TypePanel : public TypeListWindow {
public:
    enum : int { buttonUndo = 500, buttonRedo = 501, buttonSettings = 503, commandOpenSeparately = 505 };

    TypePanel(ClientSession* session, IWindow* parent);
    ~TypePanel() override;

    unsigned getFlags() override { return flagNoFlagColumn; }
    void onSettings(IEvent* event);

    // The contents: proxies of the listed objects, each naming its source
    // object (contentsSource).
    IEnum* contents() const { return contentsList.get(); }
    const HistoryButtons& historyButtons() const { return history; }

private:
    void onHistoryChanged(ListChange code, BaseObject* action);
    void onLoaded(IEvent* event);
    void applyButtons();
    void onUndoButton(IEvent* event);
    void onRedoButton(IEvent* event);
    void onClick(RowEvent* event);
    void onActivate(RowEvent* event);
    void onDrag(RowEvent* event);
    void onRowMenu(MenuEvent* menu);
    void onRowCommand(MenuChoice* choice);
    uint32_t behaviour();

    RefPtr<ClientSession> session;
    RefPtr<IEnum> contentsList;
    RefPtr<AMirror> configMirror;
    RefPtr<AMirror> historyMirror;
    RefPtr<MirrorRefresher> refresher;
    RefPtr<SubscriptionList> panelSubscriptions;
    HistoryButtons history;
    bool loaded = false;
};

// The object a row of the contents stands for (null for another object).
BaseObject* contentsSource(BaseObject* row);
// The factory registered for "Object List".
RefPtr<IPaneContent> createTypePanel(ClientSession* session, IWindow* parent, ObjectList* list);
