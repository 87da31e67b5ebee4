#pragma once
// The choice lists that device and service settings share: the agent that
// polls ("default" -1, "server" 0, then the session's agents), a mirror's
// objects with a first entry of their own ("unknown" or "none" -1), and
// the id of a type's entry in the root list (what the "Edit List" buttons
// open).

#include "core/refptr.h"

#include <stdint.h>

class AMirror;
class IEnum;
class Session;

// New enumerations that follow their mirrors.
RefPtr<IEnum> createAgentChoices(Session* session);
RefPtr<IEnum> createMirrorChoices(AMirror* mirror, const char* firstName);
// The id of the type's root list entry, -1 when the server lists none.
uint32_t typeListId(Session* session, const char* typeName);
