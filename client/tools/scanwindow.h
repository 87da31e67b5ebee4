#pragma once
// The address scan window: each address of a range pinged once, in address
// order with a bounded number of pings in flight, on the server, in this
// client or on an agent ("From"), as the ping window's probes are. An
// address that answers gets its row at once with its time; its DNS, SNMP
// (with the profile chosen) and NetBIOS names fill in as their answers
// come, each asked once, with the same bound on the addresses being asked;
// a name cell says what became of its question when no name came. A silent
// address gets no row; a ping whose call failed is counted apart with its
// reason. Stop (and closing the window) lets go of every ping and look-up
// not yet answered; Start clears the table and scans again. The tools of a
// row's menu run from where the scan ran.
//
// The GUI thread's work of a scan goes in slices of its loop's turns
// (base/loopturn.h): the sends, the rows of the answers and the names
// asked for them, so that no burst of answers or time-outs, nor Start with
// a /24 at once, holds a turn long. The window remembers its From, SNMP
// profile, Timeout and At Once.

#include "base/loopturn.h"
#include "base/timerslot.h"
#include "client/tools/addressscan.h"
#include "client/tools/probewindow.h"
#include "common/typedmap.h"
#include "net/call.h"

#include <stdint.h>

#include <map>
#include <set>

class AddressNameLookup;
class IdleWork;
struct SliceSteps;
class PingCallRequest;
class ToolRunArgs;

class ScanRow : public BaseObject {
public:
    // IPv4, network order.
    uint32_t address = 0;
    // Milliseconds, by which the Time column sorts; shown as timeText.
    uint32_t time = 0;
    string timeText;
    // A name, or what became of its question ("(pending)", "(no answer)",
    // "(none)", "(failed: why)", "(stopped)").
    string dnsName;
    string snmpName;
    string netbiosName;
};

class ScanWindow : public ProbeWindow {
public:
    ScanWindow(ClientSession* session, uint32_t address);
    ~ScanWindow() override;

    void start() override;
    void stop() override;
    void loadState(const Message& state) override;
    void saveState(Message& state) override;
    // Fills the form as a person would (tests and benchmarks).
    void setScan(const string& first, const string& last, uint32_t agent, uint32_t milliseconds, uint32_t atOnce);

    TypedMap<ScanRow>* getRows() const { return rows.get(); }
    // Pinging or asking names.
    bool isRunning() const { return running; }
    // Every ping sent has its end.
    bool isSwept() const { return sweep.complete(); }
    const ScanSweep& getSweep() const { return sweep; }
    // Pings and name look-ups started and not yet answered.
    size_t outstandingCount() const;
    // Addresses whose names are being asked now.
    uint32_t namesInFlight() const { return lookups.inFlightCount(); }
    // Why the last Start was refused (shown in a message), or empty.
    const string& getRefusal() const { return refusal; }
    // Where the last Start's calls ran (the "From" it read).
    uint32_t getScanFrom() const { return scanFrom; }

private:
    // The form's working object: the range as typed.
    class Settings : public BaseObject {
    public:
        string first;
        string last;
    };

    // One slice of the scan's work in the loop's turn: the rows of the
    // answers come, the names asked, the next pings sent, each up to its
    // count. True while more may be done now.
    bool workSlice(const SliceSteps& steps);
    void onPing(uint32_t offset, CallReply* reply);
    void addRow(uint32_t offset, uint32_t time);
    // Asks the names of up to `most` answered addresses waiting, within
    // the turn.
    void askNames(unsigned most);
    // True when the address's names were being asked and now all came.
    bool namesCame(uint32_t address);
    RefPtr<CallReply> runLookup(CallRequest* request, const function<void(CallReply*)>& callback);
    void onLookup(uint32_t address, CallReply* reply, const function<void(CallReply*)>& callback);
    void showNames(uint32_t address);
    void dropLookups();
    void showProgress();
    void endWhenIdle();
    // What the status line says now the sweep is over.
    void showSwept();

    RefPtr<Settings> settings;
    RefPtr<PingCallRequest> request;
    RefPtr<TypedMap<ScanRow>> rows;
    RefPtr<IdleWork> worker;
    LoopTurnPiece turn;
    uint32_t profileId = uint32_t(-1);
    uint32_t timeout = 1000;
    uint32_t inFlight = scanDefaultInFlight;

    bool running = false;
    // Where this scan's calls run: the session's network caller, or here.
    CallRunner run;
    uint32_t scanFrom = uint32_t(-1);
    ScanSweep sweep;
    uint32_t startTick = 0;
    // From Start to the sweep's end, once it ended.
    bool swept = false;
    uint32_t sweepMillis = 0;
    // The pings in flight by their address's place in the range.
    std::map<uint32_t, RefPtr<CallReply>> pings;
    // The answers whose rows are still to come.
    struct Answer {
        uint32_t offset;
        uint32_t time;
    };
    vector<Answer> answers;
    size_t answersAt = 0;
    // One scan's look-ups (new at each Start, so each address is asked
    // once a scan); letting them go cancels what they still wait for.
    RefPtr<AddressNameLookup> dnsNames;
    RefPtr<AddressNameLookup> snmpNames;
    RefPtr<AddressNameLookup> netbiosNames;
    LookupQueue lookups;
    // The addresses whose names are being asked.
    std::set<uint32_t> namesAsked;
    TimerSlot statusTimer;
    string refusal;
};

// Brings the open scan window of the address forward, or opens one with the
// /24 around the address in its form (empty for 0.0.0.0); an agent in the
// arguments is where its calls run ("From") in place of the one remembered.
void openScanWindow(ClientSession* session, uint32_t address, const ToolRunArgs& args);
