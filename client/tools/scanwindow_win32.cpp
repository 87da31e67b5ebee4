#include "gui/win32.h"

#include "client/tools/scanwindow.h"

#include "base/clock.h"
#include "base/convertor.h"
#include "base/idlework.h"
#include "base/ipaddress.h"
#include "base/message.h"
#include "base/objectinterface.h"
#include "client/framework/clientcells.h"
#include "client/framework/deviceactions.h"
#include "client/framework/formfields.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "client/tools/devicelookups.h"
#include "client/tools/hostnames.h"
#include "client/tools/probestatistics.h"
#include "client/tools/toolframe.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/messagebox.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/calltypes.h"
#include "net/resolver.h"

// What one slice of the loop's turn does at most, beside the turn's own
// budget, which bounds a turn's time only between steps: a ping sent costs
// some 10-20 us of the GUI thread, a row 0.1 ms, an address's three names
// 0.6 ms. Start's own turn sends the first pings, so that a /24 goes out
// before the repaint that Start asks for.
struct SliceSteps {
    unsigned rows;
    unsigned names;
    unsigned sends;
};

namespace {

const vector<uint32_t> scanTimeoutPresets = {100, 200, 500, 1000, 2000, 5000, 10000};
const vector<uint32_t> scanInFlightPresets = {1, 8, 16, 32, 64, 128, 256, 512, 1024};
// The status line is rewritten at most this often while pings stream in.
const uint32_t scanStatusPause = 100;
const SliceSteps startSteps = {0, 0, 256};
const SliceSteps idleSteps = {16, 4, 64};
// While rows come, the table's scroll range grows at most this often: each
// new range has the platform paint the frame's themed bar again, 10 ms of
// the GUI thread and more.
const uint32_t scanRangePause = 500;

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

// A name cell: the name, or what became of its question.
string nameCell(AddressNameLookup* names, uint32_t address) {
    AddressNameState state = names->stateOf(address);
    switch (state.outcome) {
    case AddressNameState::Outcome::named:
        return names->toString(&address);
    case AddressNameState::Outcome::none:
        return state.note.empty() ? string("(none)") : "(none: " + state.note + ")";
    case AddressNameState::Outcome::noAnswer:
        return "(no answer)";
    case AddressNameState::Outcome::failed:
        return "(failed: " + state.note + ")";
    default:
        return "(pending)";
    }
}

const char* const stoppedCell = "(stopped)";

}  // namespace

ScanWindow::ScanWindow(ClientSession* session, uint32_t address)
    : ProbeWindow(session, "Scan", 2), settings(new Settings), request(new PingCallRequest),
      rows(new TypedMap<ScanRow>), worker(new IdleWork([this] { return workSlice(idleSteps); })) {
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
        first->addView(createComboView("From", &from, createToolAgentChoiceList(session)));
    first->addView(createTextFieldView("First", &settings->first, 0, 64), "address or network (10.0.0.0/24)");
    first->addView(createTextFieldView("Last", &settings->last, 0, 64), "address, or empty");
    if (session)
        first->addView(createComboView("SNMP Profile", &profileId, snmpProfileChoices(session)));
    ObjectForm* second = addForm(request.get());
    second->addView(createNumberSelectField("Timeout", &timeout, session, 100, 60000, false, scanTimeoutPresets),
                    "ms");
    second->addView(
        createNumberSelectField("Packet Size", &request->size, session, 28, 65535, false, pingSizePresets()),
        "bytes");
    second->addView(createNumberSelectField("At Once", &inFlight, session, 1, scanMaximumInFlight, false,
                                            scanInFlightPresets),
                    "pings out together (a /24 in one time-out: 254)");

    ObjectTable* table = addTable(rows->enumeration(), "Scan", 5);
    table->addColumn(createIpAddressCell(uint32_t(memberOffset(&ScanRow::address)), session), "Address",
                     ColumnArgs(100));
    // Shown as text ("<1 ms"), sorted as the number it is.
    table->addColumn(createOrderedCell(createTextCell(uint32_t(memberOffset(&ScanRow::timeText))),
                                       createNumberCell(uint32_t(memberOffset(&ScanRow::time)), 10)),
                     "Time", ColumnArgs(50));
    table->addColumn(createTextCell(uint32_t(memberOffset(&ScanRow::dnsName))), "DNS", ColumnArgs(100));
    table->addColumn(createTextCell(uint32_t(memberOffset(&ScanRow::snmpName))), "SNMP", ColumnArgs(100));
    table->addColumn(createTextCell(uint32_t(memberOffset(&ScanRow::netbiosName))), "Netbios", ColumnArgs(100));
    table->addAddressMember(memberOffset(&ScanRow::address));
    table->addPrintButtons();
    table->getTable()->keepVerticalBar();
    table->getTable()->paceScrollRange(scanRangePause);
    finish();
}

ScanWindow::~ScanWindow() {
    worker->stop();
    pings.clear();
}

void ScanWindow::loadState(const Message& state) {
    ProbeWindow::loadState(state);
    from = state.getU32("from", from);
    profileId = state.getU32("snmpProfile", profileId);
    timeout = state.getU32("timeout", timeout);
    inFlight = state.getU32("atOnce", inFlight);
    if (inFlight < 1 || inFlight > scanMaximumInFlight)
        inFlight = scanDefaultInFlight;
    getForm(0)->load();
    getForm(1)->load();
}

void ScanWindow::saveState(Message& state) {
    ProbeWindow::saveState(state);
    state.setU32("from", from);
    state.setU32("snmpProfile", profileId);
    state.setU32("timeout", timeout);
    state.setU32("atOnce", inFlight);
}

void ScanWindow::start() {
    RefPtr<ScanWindow> hold(this);
    stop();
    // Nothing of the last scan stays under a range that was not scanned.
    refusal = string();
    rows->reset();
    setStatus(string());
    getFrame()->getWindow()->setText("Scan");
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
    sweep = ScanSweep(range, inFlight);
    swept = false;
    answers.clear();
    answersAt = 0;
    scanFrom = from;
    getTable()->setToolArgs(ToolRunArgs().from(scanFrom));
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
    snmpNames = createSnmpNameLookupConvertor(from, sessionSnmpProfiles(session.get(), profileId), runner);
    netbiosNames = createNetbiosNameLookupConvertor(from, runner);
    // The names are asked with the bound of this Start's form.
    lookups = LookupQueue(inFlight);
    startTick = getTickMillis();
    setStatus(sweep.progressLine());
    // The first pings go in Start's own turn, not after the repaint that
    // Start's changes ask for; the rest in the loop's next turns.
    if (workSlice(startSteps))
        worker->start();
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
    worker->stop();
    statusTimer.stop();
    bool wasSweeping = running && !sweep.complete();
    // Letting go of the replies cancels their callbacks.
    pings.clear();
    // The answers not shown yet still get their rows: they came.
    while (running && answersAt < answers.size()) {
        addRow(answers[answersAt].offset, answers[answersAt].time);
        ++answersAt;
    }
    size_t namesCut = running && !wasSweeping ? namesAsked.size() + lookups.waitingCount() : 0;
    // The cells still waiting for a name say it will not come.
    if (running && dnsNames)
        for (BaseObject* at = rows->next(nullptr); at; at = rows->next(at)) {
            ScanRow* row = static_cast<ScanRow*>(at);
            bool changed = false;
            for (string* cell : {&row->dnsName, &row->snmpName, &row->netbiosName})
                if (*cell == "(pending)") {
                    *cell = stoppedCell;
                    changed = true;
                }
            if (changed)
                rows->changed(row);
        }
    dropLookups();
    if (!running)
        return;
    running = false;
    if (isDestroyed())
        return;
    setRunningButtons(false);
    if (wasSweeping)
        setStatus(sweep.stoppedLine(getTickMillis() - startTick));
    else if (namesCut)
        setStatus(sweep.stoppedLine(sweepMillis, namesCut));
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

bool ScanWindow::workSlice(const SliceSteps& steps) {
    RefPtr<ScanWindow> hold(this);
    if (!running)
        return false;
    // The answers' rows first: they are what a person waits for.
    for (unsigned row = 0; row < steps.rows && answersAt < answers.size() && turn.goOn(); ++row) {
        addRow(answers[answersAt].offset, answers[answersAt].time);
        lookups.add(byteSwap32(sweep.getRange().first + answers[answersAt].offset));
        ++answersAt;
    }
    if (answersAt == answers.size()) {
        answers.clear();
        answersAt = 0;
    }
    askNames(steps.names);
    request->agentID = scanFrom;
    request->timeout = timeout;
    for (unsigned sent = 0; sent < steps.sends && sweep.canSend() && turn.goOn(); ++sent) {
        uint32_t address = sweep.sendNext();
        uint32_t offset = address - sweep.getRange().first;
        request->host = byteSwap32(address);
        RefPtr<ScanWindow> self(this);
        RefPtr<CallReply> reply = run(request.get(), [self, offset](CallReply* done) { self->onPing(offset, done); });
        if (reply)
            pings[offset] = reply;
        else
            sweep.finished(ScanSweep::End::failed, "not sent");
    }
    // Nothing to wait for when no call could start.
    if (sweep.complete())
        showProgress();
    endWhenIdle();
    return running && (answersAt < answers.size() || sweep.canSend() || lookups.canTake());
}

void ScanWindow::onPing(uint32_t offset, CallReply* reply) {
    RefPtr<CallReply> held(reply);
    RefPtr<ScanWindow> hold(this);
    pings.erase(offset);
    // A failed call did not reach the address: the server or agent refused
    // it, or it could not be sent. Every other error is the address's
    // silence (a time-out, an ICMP error).
    if (reply->error == CALL_SUCCESS) {
        sweep.finished(ScanSweep::End::answered);
        answers.push_back(Answer{offset, reply->duration});
    } else if (reply->error == CALL_FAILED) {
        sweep.finished(ScanSweep::End::failed, reply->errorString);
    } else {
        sweep.finished(ScanSweep::End::silent);
    }
    // The rows, the names and the next pings go in the loop's turns.
    if (!worker->started())
        worker->start();
    showProgress();
}

void ScanWindow::addRow(uint32_t offset, uint32_t time) {
    RefPtr<ScanRow> row = new ScanRow;
    // The place in the range is the id, so the rows keep the addresses' order.
    row->id = offset;
    row->address = byteSwap32(sweep.getRange().first + offset);
    row->time = time;
    row->timeText = pingTimeText(time);
    row->dnsName = row->snmpName = row->netbiosName = "(pending)";
    rows->add(row.get());
}

void ScanWindow::askNames(unsigned most) {
    for (unsigned asked = 0; asked < most && lookups.canTake() && dnsNames && turn.goOn(); ++asked) {
        uint32_t address = lookups.take();
        namesAsked.insert(address);
        dnsNames->toString(&address);
        snmpNames->toString(&address);
        netbiosNames->toString(&address);
        // A look-up that could not start has its end already.
        showNames(address);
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
    if (namesCame(address) && !worker->started())
        worker->start();
    showProgress();
    endWhenIdle();
}

void ScanWindow::showNames(uint32_t address) {
    ScanRow* row = rows->get(byteSwap32(address) - sweep.getRange().first);
    if (!row || !dnsNames)
        return;
    string dns = nameCell(dnsNames.get(), address);
    string snmp = nameCell(snmpNames.get(), address);
    string netbios = nameCell(netbiosNames.get(), address);
    if (dns == row->dnsName && snmp == row->snmpName && netbios == row->netbiosName)
        return;
    row->dnsName = dns;
    row->snmpName = snmp;
    row->netbiosName = netbios;
    rows->changed(row);
}

void ScanWindow::showProgress() {
    if (sweep.complete() && !swept) {
        swept = true;
        sweepMillis = getTickMillis() - startTick;
        statusTimer.stop();
        showSwept();
        endWhenIdle();
        return;
    }
    if (statusTimer.pending())
        return;
    statusTimer.start(scanStatusPause, [this] {
        RefPtr<ScanWindow> hold(this);
        if (!running || isDestroyed())
            return;
        if (swept)
            showSwept();
        else
            setStatus(sweep.progressLine());
    });
}

void ScanWindow::showSwept() {
    if (!running || isDestroyed())
        return;
    if (sweep.allFailed()) {
        setStatus(sweep.failedLine(sweepMillis));
        return;
    }
    size_t asking = namesAsked.size() + lookups.waitingCount() + (answers.size() - answersAt);
    if (asking)
        setStatus(sweep.sweptLine(sweepMillis, asking));
}

void ScanWindow::endWhenIdle() {
    if (!running || !sweep.complete() || answersAt < answers.size() || !lookups.idle())
        return;
    running = false;
    worker->stop();
    if (isDestroyed())
        return;
    // Every row is in: the table's range now, not at its pace.
    getTable()->getTable()->giveScrollBars();
    setRunningButtons(false);
    if (sweep.allFailed()) {
        setStatus(sweep.failedLine(sweepMillis));
        showMessageBox(getFrame(), "Scan",
                       "No address of " + scanRangeText(sweep.getRange()) + " was pinged: every ping failed (" +
                           sweep.failureReason() + ").",
                       nullptr);
        return;
    }
    uint32_t total = getTickMillis() - startTick;
    // The names' time is said when they took longer than the sweep.
    setStatus(sweep.doneLine(sweepMillis, total > sweepMillis + 50 ? total : 0));
}

void openScanWindow(ClientSession* session, uint32_t address, const ToolRunArgs& args) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows)
        return;
    if (windows->activate("scan", int(address), true))
        return;
    RefPtr<ScanWindow> window = new ScanWindow(session, address);
    windows->addWindow(window.get(), "scan", int(address), 0);
    if (args.hasAgent())
        window->setFrom(args.agent());
}
