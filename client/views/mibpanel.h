#pragma once
// The MIB browser: a tabbed panel ("Mibs") of the node tree ("Tree", every
// "Mib Node" under its parent), the modules ("Module") and the server's MIB
// files ("File"). A pane content; null without the session's
// "Mib Node" mirror.

#include "client/framework/tabbedpanel.h"
#include "core/refptr.h"

class ClientSession;
class IPaneContent;
class IWindow;
class ObjectList;

RefPtr<IPaneContent> createMibNodeList(ClientSession* session, IWindow* parent);
RefPtr<IPaneContent> createMibModuleList(ClientSession* session, IWindow* parent);
RefPtr<IPaneContent> createMibPanel(ClientSession* session, IWindow* parent);
// The contents registry's form, for "Mib Node".
RefPtr<IPaneContent> createMibPanelContent(ClientSession* session, IWindow* parent, ObjectList* list);

// The names of a node's "type", "access" and "status" values; empty for
// values without one.
const char* mibTypeName(uint32_t type);
const char* mibAccessName(uint32_t access);
const char* mibStatusName(uint32_t status);
