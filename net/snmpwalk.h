#pragma once
// `SnmpWalk`: reads the variables of one agent one after another with
// get-next requests (or one variable with a get), as the SNMP walk tool
// does, and hands them on in order.
//
// A walk of version 1 or 2c runs on the native I/O loop's own thread
// (net/ioloop.h): each answer is read, matched and checked there and the
// next request goes out at once, so that no step waits for the GUI thread;
// the variables reach the GUI thread in batches, gathered there for up to
// 10 ms each (or as set by setBatchMicros). A walk of version 3 steps
// through calls of the process's SNMP handler, which keeps the agent's
// engine, keys and clock. Both follow the same rules (`SnmpWalkRules`) and
// send the same requests: one binding, the current OID, `tries` times
// `tryTimeout` apart; the replies are matched as the SNMP handler matches
// them (request id, agent address and port, version, community).
//
// Where the version has it (2c, 3), a walk from this process asks by
// GetBulkRequest, `snmpBulkRepetitions` variables a request, and reads the
// same variables as get-next would in fewer round trips. A bulk answer
// that get-next would not have given (an error status, more variables than
// asked, OIDs that do not increase) is not trusted: the walk asks that step
// again by get-next and keeps to get-next. Version 1, a walk that the server
// or an agent runs and a get of one variable ask as before.
//
// The handlers run on the GUI thread, never inside start, and not after
// stop; the end handler runs once per started walk.

#include "base/valueset.h"
#include "base/function.h"
#include "base/timerslot.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/ioloop.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class SnmpProfile;

// The walk types of the tool.
#define SNMP_WALK_TYPE_VALUES(row) row(all, 0, "all") row(subtree, 1, "subtree") row(specific, 2, "specific oid")
VALUE_SET(SnmpWalkType, snmpWalkTypeChoices, SNMP_WALK_TYPE_VALUES)

// The variables a bulk request of a walk asks for: about 1 KB of answer
// for the usual variables, within any datagram.
const uint32_t snmpBulkRepetitions = 25;

// What each reply means for a walk.
class SnmpWalkRules {
public:
    // Type 0 walks from the empty OID; the others from `oid`, which is
    // also the subtree's root. The OID asked for is padded with 0
    // components to at least two. With repetitions (not for a specific
    // OID) the requests are bulks of that many.
    SnmpWalkRules(SnmpWalkType type, const vector<uint32_t>& oid, uint32_t bulkRepetitions = 0);

    SnmpWalkType type() const { return walkType; }
    // The OID the next request asks for.
    const vector<uint32_t>& current() const { return currentOid; }
    bool getNext() const { return walkType != SnmpWalkType::specific; }
    // The repetitions of the next request: 0 for a get-next (or a get).
    uint32_t repetitions() const { return bulkRepetitions; }

    // One reply (its error code and text and its variables). `deliver` is
    // the variable to hand on, null for none; false when the walk ends,
    // with the status ("end of mib", "done", "no response" or the reply's
    // error text) and the error code to end with (0 for the normal ends).
    // A get-next answer before the OID asked (an agent that loops or goes
    // back) ends with CALL_FAILED and "oid not increasing: ...".
    bool onReply(uint32_t error, const string& errorText, const vector<RefPtr<SnmpOidReply>>& replies,
        RefPtr<SnmpOidReply>& deliver, uint32_t& endError, string& status);
    // The reply to a bulk request: its variables in order, appended to
    // `delivered` up to the first outside the subtree ("done") or the
    // first endOfMibView ("end of mib"). An answer that is not trusted
    // delivers nothing and turns the walk to get-next (repetitions() 0),
    // which asks the same step again.
    bool onBulkReply(uint32_t error, const vector<RefPtr<SnmpOidReply>>& replies,
        vector<RefPtr<SnmpOidReply>>& delivered, string& status);

private:
    SnmpWalkType walkType;
    uint32_t bulkRepetitions;
    vector<uint32_t> startOid;
    vector<uint32_t> currentOid;
};

class SnmpWalk : public RefCounted {
public:
    // A batch of variables, in the order walked.
    typedef function<void(const vector<RefPtr<SnmpOidReply>>&)> VariablesHandler;
    // The end: the error code (0 for "end of mib", "done", "no response"
    // and a stop) and the status text.
    typedef function<void(uint32_t, const string&)> EndHandler;
    // How a version 3 walk runs one request: NetState::call by default.
    typedef function<RefPtr<CallReply>(CallRequest*, function<void(CallReply*)>)> Caller;

    SnmpWalk();
    ~SnmpWalk() override;

    void setHandlers(const VariablesHandler& variables, const EndHandler& end);
    void setCaller(const Caller& caller);
    // Every step through the caller, whatever the version: a walk that the
    // server or an agent runs, one request at a time.
    void setStepping(bool value) { stepping = value; }
    // How long the loop's thread gathers variables before it hands them on
    // (microseconds, from the next start). 10 ms unless set; the first
    // batch of a walk waits no longer than that.
    void setBatchMicros(uint32_t micros) { batchMicros = micros; }
    // Stops a walk under way, then walks the agent of the request (its
    // address and profile; its tries and try time-out, 0 for the
    // profile's) from the OID by the type's rules. A request the SNMP
    // handler would refuse ends the walk with its text ("no profile",
    // "bad profile version", "bad oid in request").
    void start(SnmpCallRequest* request, SnmpWalkType type, const vector<uint32_t>& oid);
    // Ends the walk without a word: no handler runs any more.
    void stop();

    bool walking() const { return isWalking; }
    // Whether the steps of this walk run on the loop's thread.
    bool onLoopThread() const { return inLoop; }
    uint32_t variableCount() const { return variables; }

private:
    void startInLoop(SnmpProfile* profile);
    void sendStep();
    void onStepReply(CallReply* reply);
    void onEvent(IoEvent& event);
    void hand(const vector<RefPtr<SnmpOidReply>>& batch);
    void end(uint32_t error, const string& status);
    void endLater(uint32_t error, const string& status);

    VariablesHandler variablesHandler;
    EndHandler endHandler;
    Caller caller;
    bool isWalking;
    bool inLoop;
    bool stepping = false;
    uint32_t batchMicros;
    uint32_t variables;
    uint32_t tries;
    uint32_t tryTimeout;
    SnmpWalkRules rules;
    RefPtr<SnmpCallRequest> request;
    RefPtr<CallReply> outstanding;
    TimerSlot endTimer;
    IoEndpoint endpoint;
};
