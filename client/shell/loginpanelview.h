#pragma once
// The panel the server names at login, as the main window's centre shows it:
// the panel's name over the panel itself (a PanelView) once its elements
// have loaded and one of its cells shows a network map, the panel in the
// main cell of the window's own layout (PanelView::createMainLayout), whose
// aside cell shows what a content of the panel asks for beside it (a map's
// overview); until then, and for
// panels of other contents, over the session's devices in an object table,
// with their addresses and how many of their services are down. Table and
// panel read the mirrors themselves, so pushes show at once; a double click
// or Enter on a device opens its editor through the session's opener, and
// its context menu is the object table's. A panel the server names but does
// not have is said so in the heading.

#include "base/subscription.h"
#include "base/message.h"
#include "core/ibase.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class BorderPane;
class ClientSession;
class ContentEvent;
class EventListener;
class IEvent;
class IWindow;
class ObjectTable;
class Panel;
class PanelView;
class RowEvent;
class SubscriptionList;
class Table;
class TextLabel;

class LoginPanelView : public Counted<IBase> {
public:
    // `panel` null: the server named `panelId`, which it does not have.
    LoginPanelView(IBase* parent, ClientSession* session, BaseObject* panel, uint32_t panelId);
    ~LoginPanelView() override;

    // windowInterface: the view's window.
    IBase* getIface(uint32_t number) override;

    IWindow* getWindow() const;
    TextLabel* getHeading() const { return heading; }
    // Null without a device mirror, and once the panel shows.
    ObjectTable* getObjectTable() const { return devices; }
    Table* getTable() const;
    // Null until the panel shows.
    PanelView* getPanelView() const { return panelView; }
    // The window's layout around the panel, null until the panel shows.
    PanelView* getLayout() const { return layout; }
    // The states its contents get in place of those the panel stores
    // (PanelView::restoreContentStates), now or once the panel shows.
    void keepViews(const map<uint32_t, Message>& states);

private:
    void onActivate(RowEvent* event);
    void onElementsLoaded(IEvent* event);
    // A content of the panel asks for its companion beside it.
    void onAside(ContentEvent* event);
    // Whether an element of the panel shows a network map that a cell can
    // show.
    bool holdsMap() const;
    void showPanel();

    RefPtr<ClientSession> session;
    RefPtr<Panel> panel;
    RefPtr<AMirror> elements;
    RefPtr<EventListener> loadListener;
    RefPtr<Subscription> loadSubscription;
    RefPtr<BorderPane> pane;
    RefPtr<TextLabel> heading;
    RefPtr<ObjectTable> devices;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<PanelView> layout;
    RefPtr<PanelView> panelView;
    RefPtr<EventListener> asideListener;
    map<uint32_t, Message> keptViews;
};

// The heading of the view: the panel's name, or what is missing.
string loginPanelHeading(BaseObject* panel, uint32_t panelId);
