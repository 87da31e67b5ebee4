#include "gui/win32.h"

#include "client/tools/scanwindow.h"

#include "base/clock.h"
#include "base/convertor.h"
#include "base/idlework.h"
#include "base/ipaddress.h"
#include "base/objectinterface.h"
#include "client/framework/clientcells.h"
#include "client/framework/formfields.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "client/tools/devicelookups.h"
#include "client/tools/hostnames.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/messagebox.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/calltypes.h"
#include "net/resolver.h"

namespace {

const vector<uint32_t> scanTimeoutPresets = {100, 200, 500, 1000, 2000, 5000, 10000};
const vector<uint32_t> scanInFlightPresets = {1, 8, 16, 32, 64, 128, 256, 512, 1024};
// The status line is rewritten at most this often while pings stream in.
const uint32_t scanStatusPause = 100;
// Pings sent in one turn of the loop: a thousand at once would hold it 20 ms
// and more. The first go out in Start's own turn, the rest in idle slices
// of fewer, between the answers' bursts.
const unsigned scanFirstSends = 256;
const unsigned scanSendsPerSlice = 32;

// The address a name look-up asks about (network order).
uint32_t lookupAddress(CallRequest* request) {
    switch (request->requestType) {
    case CALL_DNS:
        return static_cast<DnsCallRequest*>(request)->host;
    case CALL_NETBIOS:
        return static_cast<NetbiosCallRequest*>(request)->address;
    case CALL_SNMP:
        return static_cast<SnmpCallRequest*>(request)->address;
    default:
        return 0;
    }
}

}  // namespace

ScanWindow::ScanWindow(ClientSession* session, uint32_t address)
    : ProbeWindow(session, "Scan", 2), settings(new Settings), request(new PingCallRequest),
      rows(new TypedMap<ScanRow>), sender(new IdleWork([this] { return sendSlice(scanSendsPerSlice); })) {
    request->requestType = CALL_PING;
    request->agentID = uint32_t(-1);
    request->timeout = timeout;
    request->size = 32;
    request->ttl = 64;
    request->acceptAll = false;
    if (address) {
        ScanRange around = deviceScanRange(address);
        settings->first = ipToString(byteSwap32(around.first));
        settings->last = ipToString(byteSwap32(around.last));
    }

    ObjectForm* first = addForm(settings.get());
    if (session)
        first->addView(createComboView("From", &from, createToolAgentChoiceList(session), false));
    first->addView(createTextFieldView("First", &settings->first, 0, 64));
    first->addView(createTextFieldView("Last", &settings->last, 0, 64));
    ObjectForm* second = addForm(request.get());
    second->addView(createNumberSelectField("Timeout", &timeout, session, 100, 60000, false, scanTimeoutPresets),
                    "ms");
    second->addView(
        createNumberSelectField("Packet Size", &request->size, session, 28, 65535, false, pingSizePresets()),
        "bytes");
    second->addView(createNumberSelectField("At Once", &inFlight, session, 1, scanMaximumInFlight, false,
                                            scanInFlightPresets));

    ObjectTable* table = addTable(rows->enumeration(), "Scan", 5);
    table->addColumn(createIpAddressCell(uint32_t(memberOffset(&ScanRow::address)), session), "Address",
                     ColumnArgs(100));
    table->addColumn(createNumberCell(uint32_t(memberOffset(&ScanRow::time)), 10), "Time", ColumnArgs(50));
    table->addColumn(createTextCell(uint32_t(memberOffset(&ScanRow::dnsName))), "DNS", ColumnArgs(100));
    table->addColumn(createTextCell(uint32_t(memberOffset(&ScanRow::snmpName))), "SNMP", ColumnArgs(100));
    table->addColumn(createTextCell(uint32_t(memberOffset(&ScanRow::netbiosName))), "Netbios", ColumnArgs(100));
    table->addAddressMember(memberOffset(&ScanRow::address));
    table->addPrintButtons();
    finish();
}

ScanWindow::~ScanWindow() {
    sender->stop();
    pings.clear();
}

void ScanWindow::start() {
    RefPtr<ScanWindow> hold(this);
    stop();
    refusal = string();
    if (!getForm(0)->apply(false) || !getForm(1)->apply(false))
        return;
    ScanRange range;
    if (!parseScanRange(settings->first, settings->last, range, refusal)) {
        showMessageBox(getFrame(), "Scan", refusal, nullptr);
        return;
    }
    getFrame()->getWindow()->setText(string("Scan") + " " + scanRangeText(range));
    setRunningButtons(true);
    running = true;
    rows->reset();
    sweep = ScanSweep(range, inFlight);
    // Without a session everything runs here.
    run = sessionCallRunner(session.get());
    if (!run)
        run = localCallRunner();
    CallRunner runner = [this](CallRequest* call, const function<void(CallReply*)>& callback) {
        return runLookup(call, callback);
    };
    // Read once a scan: asking the system costs a millisecond or more a time.
    uint32_t dnsServer = getDnsServer();
    dnsNames = createDnsNameLookupConvertor(from, [dnsServer] { return dnsServer; }, runner);
    snmpNames = createSnmpNameLookupConvertor(from, sessionSnmpProfiles(session.get()), runner);
    netbiosNames = createNetbiosNameLookupConvertor(from, runner);
    startTick = getTickMillis();
    setStatus(sweep.progressLine());
    // At once, not after the repaint that Start's changes ask for.
    if (sendSlice(scanFirstSends))
        sender->start();
    showProgress();
}

void ScanWindow::setScan(const string& first, const string& last, uint32_t agent, uint32_t milliseconds,
                         uint32_t atOnce) {
    settings->first = first;
    settings->last = last;
    from = agent;
    timeout = milliseconds;
    inFlight = atOnce;
    getForm(0)->load();
    getForm(1)->load();
}

void ScanWindow::stop() {
    sender->stop();
    statusTimer.stop();
    bool wasSweeping = running && !sweep.complete();
    // Letting go of the replies cancels their callbacks.
    pings.clear();
    dropLookups();
    if (!running)
        return;
    running = false;
    if (isDestroyed())
        return;
    setRunningButtons(false);
    // A finished sweep keeps its line; names not come yet stay empty.
    if (wasSweeping)
        setStatus(sweep.stoppedLine(getTickMillis() - startTick));
}

void ScanWindow::dropLookups() {
    dnsNames = nullptr;
    snmpNames = nullptr;
    netbiosNames = nullptr;
    namesAsked.clear();
    lookups = LookupQueue(inFlight);
}

size_t ScanWindow::outstandingCount() const {
    size_t count = pings.size();
    for (AddressNameLookup* names : {dnsNames.get(), snmpNames.get(), netbiosNames.get()})
        count += names ? names->askingCount() : 0;
    return count;
}

void ScanWindow::sendPings() {
    if (sweep.canSend())
        sender->start();
}

bool ScanWindow::sendSlice(unsigned most) {
    RefPtr<ScanWindow> hold(this);
    if (!running)
        return false;
    request->agentID = from;
    request->timeout = timeout;
    for (unsigned sent = 0; sent < most && sweep.canSend(); ++sent) {
        uint32_t address = sweep.sendNext();
        uint32_t offset = address - sweep.getRange().first;
        request->host = byteSwap32(address);
        RefPtr<ScanWindow> self(this);
        RefPtr<CallReply> reply = run(request.get(), [self, offset](CallReply* done) { self->onPing(offset, done); });
        if (reply)
            pings[offset] = reply;
        else
            sweep.finished(false);
    }
    // Nothing to wait for when no call could start.
    if (sweep.complete())
        showProgress();
    return sweep.canSend();
}

void ScanWindow::onPing(uint32_t offset, CallReply* reply) {
    RefPtr<CallReply> held(reply);
    RefPtr<ScanWindow> hold(this);
    pings.erase(offset);
    bool answered = reply->error == CALL_SUCCESS;
    sweep.finished(answered);
    if (answered) {
        addRow(offset, reply->duration);
        lookups.add(byteSwap32(sweep.getRange().first + offset));
        askNames();
    }
    sendPings();
    showProgress();
}

void ScanWindow::addRow(uint32_t offset, uint32_t time) {
    RefPtr<ScanRow> row = new ScanRow;
    // The place in the range is the id, so the rows keep the addresses' order.
    row->id = offset;
    row->address = byteSwap32(sweep.getRange().first + offset);
    row->time = time;
    rows->add(row.get());
}

void ScanWindow::askNames() {
    while (lookups.canTake() && dnsNames) {
        uint32_t address = lookups.take();
        namesAsked.insert(address);
        dnsNames->toString(&address);
        snmpNames->toString(&address);
        netbiosNames->toString(&address);
        namesCame(address);
    }
}

bool ScanWindow::namesCame(uint32_t address) {
    if (!namesAsked.count(address) || !dnsNames)
        return false;
    if (dnsNames->isAsking(address) || snmpNames->isAsking(address) || netbiosNames->isAsking(address))
        return false;
    namesAsked.erase(address);
    lookups.finished();
    return true;
}

RefPtr<CallReply> ScanWindow::runLookup(CallRequest* call, const function<void(CallReply*)>& callback) {
    uint32_t address = lookupAddress(call);
    RefPtr<ScanWindow> self(this);
    return run(call, [self, address, callback](CallReply* done) { self->onLookup(address, done, callback); });
}

void ScanWindow::onLookup(uint32_t address, CallReply* reply, const function<void(CallReply*)>& callback) {
    RefPtr<ScanWindow> hold(this);
    RefPtr<CallReply> held(reply);
    // The look-up stores its answer first.
    if (callback)
        callback(reply);
    showNames(address);
    if (namesCame(address))
        askNames();
    endWhenIdle();
}

void ScanWindow::showNames(uint32_t address) {
    ScanRow* row = rows->get(byteSwap32(address) - sweep.getRange().first);
    if (!row || !dnsNames)
        return;
    string dns = dnsNames->toString(&address);
    string snmp = snmpNames->toString(&address);
    string netbios = netbiosNames->toString(&address);
    if (dns == row->dnsName && snmp == row->snmpName && netbios == row->netbiosName)
        return;
    row->dnsName = dns;
    row->snmpName = snmp;
    row->netbiosName = netbios;
    rows->changed(row);
}

void ScanWindow::showProgress() {
    if (sweep.complete()) {
        statusTimer.stop();
        setStatus(sweep.doneLine(getTickMillis() - startTick));
        endWhenIdle();
        return;
    }
    if (statusTimer.pending())
        return;
    statusTimer.start(scanStatusPause, [this] {
        RefPtr<ScanWindow> hold(this);
        if (running && !sweep.complete() && !isDestroyed())
            setStatus(sweep.progressLine());
    });
}

void ScanWindow::endWhenIdle() {
    if (!running || !sweep.complete() || !lookups.idle())
        return;
    running = false;
    if (!isDestroyed())
        setRunningButtons(false);
}

void openScanWindow(ClientSession* session, uint32_t address) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows)
        return;
    if (windows->activate("scan", int(address), true))
        return;
    RefPtr<ScanWindow> window = new ScanWindow(session, address);
    windows->addWindow(window.get(), "scan", int(address), 0);
}
