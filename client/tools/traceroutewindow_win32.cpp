#include "gui/win32.h"

#include "client/tools/traceroutewindow.h"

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
#include "client/tools/probestatistics.h"
#include "common/netcaller.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/calltypes.h"

namespace {

const vector<uint32_t> traceSizePresets = {28, 32, 64, 128, 256, 512, 1024, 1500};

// The ping call's codes for a step that ends the trace.
bool unreachable(uint32_t error) {
    return error == 1 || error == 2 || error == 3;
}

}  // namespace

TracerouteWindow::TracerouteWindow(ClientSession* session, uint32_t address)
    : ProbeWindow(session, "Traceroute", 1), request(new PingCallRequest), rows(new TypedMap<HopRow>) {
    request->requestType = CALL_PING;
    request->agentID = uint32_t(-1);
    request->timeout = 10000;
    request->host = address;
    request->size = 64;
    request->ttl = 64;
    // Any router's answer (time exceeded on the way) belongs to the probe.
    request->acceptAll = true;

    ObjectForm* form = addForm(request.get());
    if (session)
        form->addView(createComboView("From", &from, createToolAgentChoiceList(session)));
    form->addView(createAddressActionView("To", &request->host, session, false));
    form->addView(createNumberSelectField("Packet Size", &request->size, session, 28, 1500, false, traceSizePresets));
    form->addView(createNumberSelectField("Timeout", &timeout, session, 10, 10000, false, vector<uint32_t>()), "ms");

    ObjectTable* table = addTable(rows->enumeration(), "Traceroute", 10);
    table->addColumn(createNumberCell(uint32_t(memberOffset(&HopRow::hop)), 10), "Hop", ColumnArgs(40));
    table->addColumn(createIpAddressCell(uint32_t(memberOffset(&HopRow::host)), session), "Host", ColumnArgs(120));
    table->addColumn(createMemberCell(uint32_t(memberOffset(&HopRow::host)),
                                      createHostNamesConvertor(session)),
                     "Name", ColumnArgs(200).takesFreeWidth());
    table->addColumn(createTextCell(uint32_t(memberOffset(&HopRow::text))), "Time", ColumnArgs(70));
    table->addAddressMember(memberOffset(&HopRow::host));
    ProbeWindow::finish();
}

TracerouteWindow::~TracerouteWindow() {
    outstanding = nullptr;
}

void TracerouteWindow::start() {
    RefPtr<TracerouteWindow> hold(this);
    stop();
    if (!getForm(0)->apply(false))
        return;
    getFrame()->getWindow()->setText(string("Traceroute") + " " + ipToString(request->host));
    setRunningButtons(true);
    rows->reset();
    hop = 0;
    setStatus("tracing...");
    nextStep();
}

void TracerouteWindow::stop() {
    outstanding = nullptr;
    if (hop != -1) {
        hop = -1;
        finish();
    }
}

void TracerouteWindow::nextStep() {
    ++hop;
    if (hop > int32_t(lastHop)) {
        finish();
        return;
    }
    request->ttl = uint32_t(hop);
    request->agentID = from;
    request->timeout = timeout;
    NetCaller* caller = session ? session->netCaller() : nullptr;
    RefPtr<TracerouteWindow> self(this);
    outstanding = caller ? caller->call(request.get(), [self](CallReply* done) { self->onReply(done); }) : nullptr;
    if (!outstanding) {
        // Nothing to wait for (no connection): the trace cannot go on.
        addRow(request->host, "not connected");
        finish();
    }
}

void TracerouteWindow::onReply(CallReply* reply) {
    RefPtr<TracerouteWindow> hold(this);
    RefPtr<CallReply> held(reply);
    outstanding = nullptr;
    if (hop == -1)
        return;
    PingCallReply* ping =
        reply->getObjectInterface() == PingCallReply::descriptor() ? static_cast<PingCallReply*>(reply) : nullptr;
    uint32_t address = ping ? ping->address : 0;
    uint32_t error = reply->error;
    if (error == CALL_SUCCESS) {
        addRow(address, traceTimeText(reply->duration));
        finish();
    } else if (error == 4) {
        addRow(address, traceTimeText(reply->duration));
        nextStep();
    } else if (unreachable(error)) {
        addRow(address, reply->errorString);
        finish();
    } else {
        addRow(address, reply->errorString);
        nextStep();
    }
}

void TracerouteWindow::addRow(uint32_t address, const string& text) {
    RefPtr<HopRow> row = new HopRow;
    row->hop = uint32_t(hop < 0 ? 0 : hop);
    row->host = address;
    row->text = text;
    rows->add(row);
    while (rows->size() > defaultRowLimit)
        rows->remove(static_cast<HopRow*>(rows->next(nullptr)));
    getTable()->getTable()->showItem(row->id);
}

void TracerouteWindow::finish() {
    if (isDestroyed())
        return;
    setStatus("done");
    setRunningButtons(false);
}

void openTracerouteWindow(ClientSession* session, uint32_t address, const ToolRunArgs& args) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows)
        return;
    if (windows->activate("traceroute", int(address), true))
        return;
    RefPtr<TracerouteWindow> window = new TracerouteWindow(session, address);
    windows->addWindow(window.get(), "traceroute", int(address), 0);
    if (args.hasAgent())
        window->setFrom(args.agent());
    if (address != 0)
        window->start();
}
