#include "gui/win32.h"

#include "client/tools/pingwindow.h"

#include "base/ipaddress.h"
#include "base/objectinterface.h"
#include "client/framework/addressactionview.h"
#include "client/framework/clientcells.h"
#include "client/framework/formfields.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "client/tools/devicelookups.h"
#include "client/tools/hostnames.h"
#include "common/netcaller.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/calltypes.h"

namespace {

const vector<uint32_t> ttlPresets = {0, 1, 2, 4, 32, 64, 128, 255};
const vector<uint32_t> timeoutPresets = {1000, 2000, 5000, 10000, 30000, 60000};

}  // namespace

PingWindow::PingWindow(ClientSession* session, uint32_t address)
    : ProbeWindow(session, "Ping", 2), request(new PingCallRequest), rows(new TypedMap<PingRow>) {
    request->requestType = CALL_PING;
    request->agentID = uint32_t(-1);
    request->timeout = 10000;
    request->host = address;
    request->size = 32;
    request->ttl = 64;
    request->acceptAll = false;

    ObjectForm* first = addForm(request.get());
    if (session)
        first->addView(createComboView("From", &from, createToolAgentChoiceList(session)));
    first->addView(createAddressActionView("To", &request->host, session, false));
    first->addView(createNumberSelectField("Interval", &interval, session, 10, 10000, false, vector<uint32_t>()),
                   "ms");
    first->addView(createNumberSelectField("Timeout", &timeout, session, minimumTimeout, 60000, false, timeoutPresets),
                   "ms");
    ObjectForm* second = addForm(request.get());
    second->addView(
        createNumberSelectField("Packet Size", &request->size, session, 28, 65535, false, pingSizePresets()),
        "bytes");
    second->addView(createNumberSelectField("TTL", &request->ttl, session, 0, 255, false, ttlPresets));

    ObjectTable* table = addTable(rows->enumeration(), "Ping", 5);
    table->addColumn(createIpAddressCell(uint32_t(memberOffset(&PingRow::host)), session), "Host", ColumnArgs(100));
    table->addColumn(createMemberCell(uint32_t(memberOffset(&PingRow::host)),
                                      createHostNamesConvertor(session)),
                     "Name", ColumnArgs(200));
    // Shown as text, sorted as the number it is.
    table->addColumn(createOrderedCell(createTextCell(uint32_t(memberOffset(&PingRow::time))),
                                       createNumberCell(uint32_t(memberOffset(&PingRow::duration)), 10)),
                     "Time", ColumnArgs(50));
    table->addColumn(createOptionalNumberCell(uint32_t(memberOffset(&PingRow::size)), 10), "Reply Size",
                     ColumnArgs(60));
    table->addColumn(createOptionalNumberCell(uint32_t(memberOffset(&PingRow::ttl)), 10), "TTL", ColumnArgs(35));
    table->addColumn(createTextCell(uint32_t(memberOffset(&PingRow::status))), "Status", ColumnArgs(120));
    table->addAddressMember(memberOffset(&PingRow::host));
    finish();
}

PingWindow::~PingWindow() {
    outstanding.clear();
}

void PingWindow::loadState(const Message& state) {
    ProbeWindow::loadState(state);
    rowLimit = state.getU32("rowLimit", rowLimit);
    if (rowLimit < 1)
        rowLimit = 1;
}

void PingWindow::saveState(Message& state) {
    ProbeWindow::saveState(state);
    state.setU32("rowLimit", rowLimit);
}

void PingWindow::start() {
    RefPtr<PingWindow> hold(this);
    stop();
    statistics.reset();
    if (!getForm(0)->apply(false) || !getForm(1)->apply(false))
        return;
    getFrame()->getWindow()->setText(string("Ping") + " " + ipToString(request->host));
    setRunningButtons(true);
    running = true;
    rows->reset();
    sendProbe();
}

void PingWindow::stop() {
    intervalTimer.stop();
    running = false;
    if (!isDestroyed())
        setRunningButtons(false);
    outstanding.clear();
}

void PingWindow::sendProbe() {
    request->agentID = from;
    request->timeout = timeout < minimumTimeout ? minimumTimeout : timeout;
    statistics.sent();
    NetCaller* caller = session ? session->netCaller() : nullptr;
    RefPtr<CallReply> reply;
    if (caller) {
        RefPtr<PingWindow> self(this);
        reply = caller->call(request.get(), [self](CallReply* done) { self->onReply(done); });
    }
    if (reply)
        outstanding.push_back(reply);
    intervalTimer.start(interval, [this] {
        RefPtr<PingWindow> hold(this);
        if (running)
            sendProbe();
        showStatistics();
    });
}

void PingWindow::onReply(CallReply* reply) {
    RefPtr<CallReply> held(reply);
    for (size_t at = 0; at < outstanding.size(); ++at) {
        if (outstanding[at].get() == reply) {
            outstanding.erase(outstanding.begin() + at);
            break;
        }
    }
    // A reply of the ping type carries the answer's address, size and TTL.
    PingCallReply* ping =
        reply->getObjectInterface() == PingCallReply::descriptor() ? static_cast<PingCallReply*>(reply) : nullptr;
    RefPtr<PingRow> row = new PingRow;
    // A time-out names no address: the row is the probed host's.
    row->host = ping && ping->address ? ping->address : request->host;
    if (reply->error != CALL_SUCCESS) {
        row->status = reply->errorString;
    } else {
        row->time = pingTimeText(reply->duration);
        row->duration = reply->duration;
        row->size = ping ? ping->size : 0;
        row->ttl = ping ? ping->ttl : 0;
        statistics.answered(reply->duration);
    }
    addRow(row);
    showStatistics();
}

void PingWindow::addRow(PingRow* row) {
    rows->add(row);
    while (rows->size() > rowLimit)
        rows->remove(static_cast<PingRow*>(rows->next(nullptr)));
    getTable()->getTable()->showItem(row->id);
}

void PingWindow::showStatistics() {
    if (!isDestroyed())
        setStatus(statistics.line());
}

void openPingWindow(ClientSession* session, uint32_t address, const ToolRunArgs& args) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows)
        return;
    if (windows->activate("ping", int(address), true))
        return;
    RefPtr<PingWindow> window = new PingWindow(session, address);
    windows->addWindow(window.get(), "ping", int(address), 0);
    if (args.hasAgent())
        window->setFrom(args.agent());
    if (address != 0)
        window->start();
}
