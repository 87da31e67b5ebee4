#pragma once
// The view of one "Mib Node": the compiled MIB is the server's, so every
// row only shows (no Copy, Notes or Remove); "General" and "Advanced" tabs.

#include "client/framework/objectwindow.h"

class AMirror;
class ClientSession;
class ObjectArray;

class MibNodeWindow : public ObjectWindow {
public:
    MibNodeWindow(ClientSession* session, IBase* parent, AMirror* nodes, ObjectArray* objects);
};

// The editor factory of "Mib Node".
RefPtr<IBase> createMibNodeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
