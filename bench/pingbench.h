#pragma once
// Winelib only: what the ping benchmarks share, the pinger on the net state
// of a main loop of their own, and the reference's presence.

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "benchlog.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/pinger.h"

#include <stdio.h>
#include <stdlib.h>

struct PingBench {
    ProcessGlobals globals;
    HeldDebugLog quiet;
    HandleManager loop;
    NetState* state;
    RefPtr<Pinger> pinger;

    PingBench() : state(createNetState()) {
        registerCallTypes();
        pinger = createPinger();
        state->setHandler(CALL_PING, pinger);
    }
    ~PingBench() {
        pinger = nullptr;
        destroyNetState();
    }

    // Whether fping is there; says so for the benchmark `name` when not.
    static bool haveFping(const char* name) {
        if (system("command -v fping >/dev/null 2>&1") == 0)
            return true;
        printf("%s: fping is missing (package fping, tools/setup)\n", name);
        return false;
    }
};
