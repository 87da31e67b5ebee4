#pragma once
// The panel the server names at login, as the main window's centre shows it:
// the panel's name over the panel itself (a PanelView) once its elements
// have loaded and one of its cells shows a network map; until then, and for
// panels of other contents, over the session's devices, with their
// addresses and how many of their services are down. Table and panel read
// the mirrors themselves, so pushes show at once.

#include "ibase.h"
#include "refcounted.h"
#include "refptr.h"

class AMirror;
class BaseObject;
class BorderPane;
class ClientSession;
class EventListener;
class IEvent;
class IWindow;
class Panel;
class PanelView;
class Table;
class TextLabel;

class LoginPanelView : public Counted<IBase> {
public:
    LoginPanelView(IBase* parent, ClientSession* session, BaseObject* panel);
    ~LoginPanelView() override;

    // windowInterface: the view's window.
    IBase* getIface(uint32_t number) override;

    IWindow* getWindow() const;
    TextLabel* getHeading() const { return heading; }
    // Null once the panel shows.
    Table* getTable() const { return table; }
    // Null until the panel shows.
    PanelView* getPanelView() const { return panelView; }

private:
    void onElementsLoaded(IEvent* event);
    // Whether an element of the panel shows a network map that a cell can
    // show.
    bool holdsMap() const;
    void showPanel();

    RefPtr<ClientSession> session;
    RefPtr<Panel> panel;
    RefPtr<AMirror> elements;
    RefPtr<EventListener> loadListener;
    RefPtr<BorderPane> pane;
    RefPtr<TextLabel> heading;
    RefPtr<Table> table;
    RefPtr<PanelView> panelView;
};
