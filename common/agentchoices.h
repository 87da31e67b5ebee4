#pragma once
// The choice lists of agents: two fixed entries ("default" and "server" for
// settings, "server" and "local" for tools), then the session's agents by
// name, following the Agent mirror. An agent whose name is that of a fixed
// entry or of another agent shows its address too ("server (agent
// 10.0.0.9)"), so that no two entries of a list read alike.

#include "core/refptr.h"

#include <stdint.h>

class IEnum;
class Session;

// A new enumeration.
RefPtr<IEnum> createAgentChoiceEnum(Session* session, int32_t firstId, const char* first, int32_t secondId,
                             const char* second);
