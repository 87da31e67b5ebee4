#pragma once
// The panel the server names at login, as the main window's centre shows it
// until the panel contents of their own are in: the panel's name over the
// session's devices, with their addresses and how many of their services
// are down. The table reads the device mirror itself, so pushes show at
// once.

#include "ibase.h"
#include "refcounted.h"
#include "refptr.h"

class BaseObject;
class BorderPane;
class ClientSession;
class IWindow;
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
    Table* getTable() const { return table; }

private:
    RefPtr<BorderPane> pane;
    RefPtr<TextLabel> heading;
    RefPtr<Table> table;
};
