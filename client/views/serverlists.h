#pragma once
// The lists of the objects of the server's own operation: agents, SNMP
// profiles, syslog and trap rules, and the history of actions. Each is a
// pane content of the session's mirror of its type, with the
// standard list toolbar, the actions its type allows and a Notes column;
// null without the mirror. The settings window embeds the first three.

#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class IPaneContent;
class IWindow;
class ObjectList;

RefPtr<IPaneContent> createAgentList(ClientSession* session, IWindow* parent);
RefPtr<IPaneContent> createSnmpProfileList(ClientSession* session, IWindow* parent);
RefPtr<IPaneContent> createSyslogRuleList(ClientSession* session, IWindow* parent);
RefPtr<IPaneContent> createSnmpTrapRuleList(ClientSession* session, IWindow* parent);
RefPtr<IPaneContent> createHistoryActionList(ClientSession* session, IWindow* parent);
// The list of a type by name, for the lists above; null for another type.
RefPtr<IPaneContent> createServerObjectList(ClientSession* session, IWindow* parent, const char* typeName);

// The pane contents registered for the types (the contents registry's
// factory form).
RefPtr<IPaneContent> createServerListContent(ClientSession* session, IWindow* parent, ObjectList* list);

// The names the lists and editors show for the values of these members.
const char* snmpVersionName(uint32_t version);
const char* ruleActionName(uint32_t action);
