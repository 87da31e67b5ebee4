#pragma once
// The address scan window: each address of a range pinged once, in address
// order with a bounded number of pings in flight, on the server, in this
// client or on an agent ("From"), as the ping window's probes are. An
// address that answers gets its row at once with its time; its DNS, SNMP
// and NetBIOS names fill in as their answers come, each asked once, with
// the same bound on the addresses being asked. A silent address gets no
// row. Stop (and closing the window) lets go of every ping and look-up not
// yet answered; Start clears the table and scans again.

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
class PingCallRequest;

class ScanRow : public BaseObject {
public:
    // IPv4, network order.
    uint32_t address = 0;
    // Milliseconds.
    uint32_t time = 0;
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
    // Why the last Start was refused (shown in a message), or empty.
    const string& getRefusal() const { return refusal; }

private:
    // The form's working object: the range as typed.
    class Settings : public BaseObject {
    public:
        string first;
        string last;
    };

    // Sends what the sweep lets go now, in idle slices of the loop.
    void sendPings();
    // Sends up to `most`; true while more may go now.
    bool sendSlice(unsigned most);
    void onPing(uint32_t offset, CallReply* reply);
    void addRow(uint32_t address, uint32_t time);
    void askNames();
    // True when the address's names were being asked and now all came.
    bool namesCame(uint32_t address);
    RefPtr<CallReply> runLookup(CallRequest* request, const function<void(CallReply*)>& callback);
    void onLookup(uint32_t address, CallReply* reply, const function<void(CallReply*)>& callback);
    void showNames(uint32_t address);
    void dropLookups();
    void showProgress();
    void endWhenIdle();

    RefPtr<Settings> settings;
    RefPtr<PingCallRequest> request;
    RefPtr<TypedMap<ScanRow>> rows;
    RefPtr<IdleWork> sender;
    uint32_t from = uint32_t(-1);
    uint32_t timeout = 1000;
    uint32_t inFlight = scanDefaultInFlight;

    bool running = false;
    // Where this scan's calls run: the session's network caller, or here.
    CallRunner run;
    ScanSweep sweep;
    uint32_t startTick = 0;
    // The pings in flight by their address's place in the range.
    std::map<uint32_t, RefPtr<CallReply>> pings;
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
// /24 around the address in its form (empty for 0.0.0.0).
void openScanWindow(ClientSession* session, uint32_t address);
