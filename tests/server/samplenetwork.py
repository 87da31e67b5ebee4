#!/usr/bin/env python3
"""A sample network for trying the client without a monitoring server: the
test server with a made-up network that lives (tools/run starts it).

  python3 tests/server/samplenetwork.py --write-scenario FILE [--seed 1]
      writes the scenario that serves it (plugins: sessionserver.py,
      databaseserver.py and this file); run it with testserver.py.

The network, made from the seed on each connection:
  - four networks ("Office LAN", "Server Room", "Branch Office", "DMZ"),
    each with a router and eight devices (36 devices), addresses 10.n.0.x;
  - two to four services a device (ping, HTTP, SSH, SNMP, DNS, SMTP) with
    their probes, device types and probe types;
  - the network map "Overview" with a node for every network and device
    and links from each router to its devices, and a submap per network;
    every device node has a "Label" (its name and its services that are
    down), and every device depends on its network's router;
  - the panel "Main": the map above, the chart "Router ping" below;
  - four data sources (the routers' ping times) with three days of chart
    values in the raw (every 10 seconds), 10-minute, 2-hour and 1-day tables
    (69 to 72), read with "bySourceID", and the chart "Router ping" with one
    line per source;
  - every few seconds a service changes its status (mostly back to up),
    and its device, the device's networks and the maps follow: pushed as
    changes;
  - every 10 seconds each source gets a new raw value (pushed as added),
    its current 10-minute average is added or changed, and the raw values
    older than three days are removed (pushed as removed).

The login is "admin" with an empty password (the test server's default).

Actions:
  {"sampleNetwork": {"seed": 1, "changeSeconds": 3}}
      builds the network on the connection and starts the status changes
      and the chart values.
  {"sampleRootList": {}}     the root list: every type of the network
  {"samplePage": {}}         a get-all ("sys-cmd" 2) of the request's type
  {"samplePanel": {}}        the panel query: "panelID" of "Main"
  {"sampleGet": {}}          a get ("sys-cmd" 1) of one object by "sys-id"
  {"sampleCommand": {}}      add, change, remove (3, 4, 5): applied, pushed
"""

import json
import math
import os
import random
import struct
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import databaseserver  # noqa: E402
import wire  # noqa: E402
from scenario import ACTIONS, action, reply_action  # noqa: E402

NO_ID = 0xFFFFFFFF
FIRST_OBJECT_ID = 1001

# Type numbers of the sample; the chart value tables are the server's own.
TYPES = [
    ("Object List", 1), ("Server Configuration", 2), ("Panel", 3), ("Panel Element", 4), ("Device", 5),
    ("Service", 6), ("Network", 7), ("Network Map", 8), ("Network Map Element", 9), ("Device Type", 10),
    ("Probe", 11), ("Probe Type", 12), ("Link", 13), ("Link Type", 14), ("Agent", 15), ("Notification Type", 16),
    ("Note", 17), ("Tool", 18), ("Version", 19), ("Architecture", 20), ("Mib Node", 21), ("Discover Info", 22),
    ("Mac Mapping", 23), ("File", 24), ("Zorvanix File", 25), ("Snmp Profile", 26), ("Data Source", 27),
    ("Label", 28), ("Chart", 29), ("Chart Line", 30),
]
ORDERED = ("Device Type", "Chart Line")
TYPE = {name: number for name, number in TYPES}
CHART_TABLES = {69: 10, 70: 600, 71: 7200, 72: 86400}
CHART_DAYS = 3
CHART_SECONDS = 10
# Line colours of the chart (0x00BBGGRR).
LINE_COLORS = [0xC06020, 0x2080E0, 0x30A030, 0xA030A0]

NETWORKS = ["Office LAN", "Server Room", "Branch Office", "DMZ"]
DEVICE_TYPES = ["Router", "Switch", "Server", "Workstation", "Printer", "Access Point"]
PROBES = [("ping", 1, 0), ("http", 2, 80), ("ssh", 2, 22), ("snmp", 3, 161), ("dns", 3, 53), ("smtp", 2, 25)]
PROBE_TYPES = ["icmp", "tcp", "udp"]
NAMES = {
    0: ["gw-office", "sw-floor1", "sw-floor2", "pc-anna", "pc-boris", "pc-carla", "printer-hall", "ap-lobby",
        "nas-office"],
    1: ["gw-servers", "sw-core", "srv-mail", "srv-web", "srv-db", "srv-backup", "srv-files", "srv-dns",
        "ups-rack1"],
    2: ["gw-branch", "sw-branch", "pc-dora", "pc-emil", "pc-frida", "printer-branch", "ap-branch", "cam-door",
        "pos-1"],
    3: ["fw-dmz", "sw-dmz", "proxy", "vpn", "web-public", "mail-relay", "ntp", "bastion", "ids"],
}
DEVICE_KIND = {0: 0, 1: 1, 2: 1}  # index within the network -> device type (others below)

# Device and map states: 0 unknown, 1 up, 2 partially down, 3 down, 4 acked;
# service states: 0 unknown, 1 up, 2 down, 3 acked, 4 unstable.


class Sample:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.tables = {number: {} for _, number in TYPES}
        # Object ids are unique across all types, as a server's are (fields such as a panel element's "objID" name
        # an object by id alone); they start above the root list's ids, which are the type numbers.
        self.next_id = FIRST_OBJECT_ID
        self.now = int(time.time())
        self.build()

    def add(self, type_name, fields):
        table = self.tables[TYPE[type_name]]
        ident = self.new_id()
        fields["sys-id"] = ident
        table[ident] = fields
        return ident

    def new_id(self):
        ident = self.next_id
        self.next_id += 1
        return ident

    def build(self):
        rng = self.rng
        self.config_id = self.add("Server Configuration", {"sys-name": "Server Configuration",
                                          "currentSeconds": self.now, "currentMSeconds": 0,
                                          "confirmRemove": True})
        self.add("Agent", {"sys-name": "server"})
        self.add("Snmp Profile", {"sys-name": "default"})
        self.add("Version", {"sys-name": "sample"})
        self.add("Architecture", {"sys-name": "x86_64"})
        self.add("Notification Type", {"sys-name": "popup"})
        self.link_type_id = self.add("Link Type", {"sys-name": "ethernet"})
        for index, name in enumerate(["ping", "traceroute", "snmpwalk", "terminal"]):
            self.add("Tool", {"sys-name": name, "builtin": True})
        device_types = [self.add("Device Type", {"sys-name": name}) for name in DEVICE_TYPES]
        probe_types = [self.add("Probe Type", {"sys-name": name}) for name in PROBE_TYPES]
        probe_ids = [self.add("Probe", {"sys-name": name, "typeID": probe_types[kind - 1], "defaultPort": port})
                     for name, kind, port in PROBES]

        overview = self.add("Network Map", {"sys-name": "Overview", "status": 1, "defaultZoom": 100,
                                            "useNetworkLabel": True, "networkLabel": "[Network.Name]"})
        self.maps = [overview]
        self.devices_of_network = {}
        self.network_of_device = {}
        self.services_of_device = {}
        self.elements_of_device = {}

        def new_element(fields):
            fields.setdefault("sys-name", "")
            return self.add("Network Map Element", fields)

        def device_label(device):
            # "expanded" travels under its compact key.
            return self.add("Label", {"sys-name": "", "deviceID": device,
                                      "\x01": "[Device.Name]\r\n[Device.ServicesDown]"})

        for net, net_name in enumerate(NETWORKS):
            submap = self.add("Network Map", {"sys-name": net_name, "status": 1, "defaultZoom": 100})
            self.maps.append(submap)
            # The router in the middle, its devices in a ring open at the top,
            # where the network stands.
            cx, cy = 210 + (net % 2) * 420, 170 + (net // 2) * 320
            net_id = self.add("Network", {"sys-name": net_name, "netMapID": overview})
            net_element = new_element({"mapID": overview, "type": 0, "itemType": 1, "itemID": net_id,
                                       "itemX": cx, "itemY": cy - 125})
            self.tables[TYPE["Network"]][net_id]["netMapElementID"] = net_element
            self.devices_of_network[net] = []
            router_element = None
            for slot, device_name in enumerate(NAMES[net]):
                kind = DEVICE_KIND.get(slot, 2 if net == 1 or net == 3 else rng.choice([3, 3, 4, 5]))
                address = bytes([10, net + 1, 0, 1 + slot])
                device = self.add("Device", {"sys-name": device_name, "addresses": {"hex": address.hex()},
                                             "typeID": device_types[kind], "status": 1, "probeEnabled": True,
                                             "user": "admin", "lookupInterval": 60, "macLookup": 1})
                self.devices_of_network[net].append(device)
                self.network_of_device[device] = net
                angle = math.radians(-50 + (slot - 1) * 280 / (len(NAMES[net]) - 2))
                x = int(cx + (0 if slot == 0 else 150 * math.cos(angle)))
                y = int(cy + (0 if slot == 0 else 115 * math.sin(angle)))
                overview_element = new_element({"mapID": overview, "type": 0, "itemType": 0, "itemID": device,
                                                "itemX": max(x, 10), "itemY": max(y, 10),
                                                "labelID": device_label(device)})
                sub_element = new_element({"mapID": submap, "type": 0, "itemType": 0, "itemID": device,
                                           "itemX": 80 + (slot % 3) * 180, "itemY": 80 + (slot // 3) * 140,
                                           "labelID": device_label(device)})
                self.elements_of_device[device] = [overview_element, sub_element]
                self.tables[TYPE["Device"]][device]["netMapIDs"] = {"u32s": [overview, submap]}
                self.tables[TYPE["Device"]][device]["netMapElementIDs"] = {"u32s": [overview_element, sub_element]}
                if slot == 0:
                    router_element = overview_element
                    router = device
                    new_element({"mapID": overview, "type": 1, "linkFrom": net_element, "linkTo": overview_element})
                else:
                    link = self.add("Link", {"sys-name": "%s - %s" % (NAMES[net][0], device_name),
                                             "typeID": self.link_type_id,
                                             "speed": {"u64": 1000000000}, "netMapID": overview})
                    link_element = new_element({"mapID": overview, "type": 1, "linkFrom": router_element,
                                                "linkTo": overview_element, "linkID": link})
                    self.tables[TYPE["Link"]][link]["netMapElementID"] = link_element
                    self.tables[TYPE["Device"]][device]["parentIDs"] = {"u32s": [router]}
                # Services: ping always, then one to three others.
                probes = [1] + rng.sample(range(2, len(PROBES) + 1), rng.randint(1, 3))  # indexes from 1
                self.services_of_device[device] = []
                for probe in probes:
                    name, _, port = PROBES[probe - 1]
                    since = self.now - rng.randint(600, 6 * 86400)
                    service = self.add("Service", {
                        "sys-name": name, "enabled": True, "deviceID": device, "agentID": NO_ID,
                        "probeID": probe_ids[probe - 1],
                        "probePort": port, "probeInterval": 30, "probeTimeout": 10, "probeDownCount": 5,
                        "status": 1, "value": {"u64": rng.randint(1, 40)},
                        "timeSinceChanged": since, "timeLastUp": self.now, "timeLastDown": since,
                        "timePrevUp": since - 86400, "timePrevDown": since - 600, "problemDescription": ""})
                    self.services_of_device[device].append(service)
        # A few problems to begin with.
        services = list(self.tables[TYPE["Service"]].keys())
        for service in rng.sample(services, 4):
            self.tables[TYPE["Service"]][service]["status"] = 2
            self.tables[TYPE["Service"]][service]["problemDescription"] = "connection refused"
        for device in self.services_of_device:
            self.recount_device(device)
        for map_id in self.maps:
            self.recount_map(map_id)

        # Chart values of four data sources (the routers' ping times).
        self.chart_rows = {number: [] for number in CHART_TABLES}
        self.sources = []
        routers = [self.devices_of_network[net][0] for net in range(len(NETWORKS))]
        for number_of_source, device in enumerate(routers, start=1):
            name = self.tables[TYPE["Device"]][device]["sys-name"]
            source = self.add("Data Source", {"sys-name": "%s ping" % name, "type": 0, "unit": "ms",
                                              "enabled": True})
            self.sources.append(source)
            for number, step in CHART_TABLES.items():
                first = self.now - CHART_DAYS * 86400
                first -= first % step
                for at in range(first, self.now - step + 1, step):
                    self.chart_rows[number].append(struct.pack(">IId", source, at,
                                                               self.chart_value(source, at, step)))
        # Where each source's raw values begin (they are removed from there).
        self.oldest_raw = {}
        for source in self.sources:
            first = self.now - CHART_DAYS * 86400
            self.oldest_raw[source] = first - first % CHART_TABLES[69]
        self.chart_id = self.add("Chart", {"sys-name": "Router ping"})
        previous_line = None
        for index, source in enumerate(self.sources):
            line = self.add("Chart Line", {"sys-name": "", "chartID": self.chart_id, "sourceID": source,
                                           "lineStyle": 1, "lineColor": LINE_COLORS[index], "lineOpacity": 90,
                                           "fillColor": LINE_COLORS[index], "fillOpacity": 6})
            if previous_line is not None:
                self.tables[TYPE["Chart Line"]][previous_line]["sys-nextID"] = line
            previous_line = line

        # The panel: the overview map above the chart.
        self.panel_id = self.add("Panel", {"sys-name": "Main", "type": "Panel Element", "titleBars": True})
        map_cell = self.add("Panel Element", {"sys-name": "", "panelID": self.panel_id, "objID": overview})
        chart_cell = self.add("Panel Element", {"sys-name": "", "panelID": self.panel_id, "objID": self.chart_id})
        top = self.add("Panel Element", {"sys-name": "", "panelID": self.panel_id, "split": True, "splitType": 1,
                                         "splitShare": 64000, "firstID": map_cell, "secondID": chart_cell})
        self.tables[TYPE["Panel"]][self.panel_id]["topElementID"] = top

    def chart_value(self, source, at, step):
        """A ping time of the source at a time, the same every time it is
        asked: a daily curve, noise, and the average of a step when the
        step is longer than the raw values'."""
        if step > CHART_TABLES[69]:
            samples = [self.chart_value(source, at + offset, CHART_TABLES[69])
                       for offset in range(0, step, max(CHART_TABLES[69], step // 12))]
            return sum(samples) / len(samples)
        base = 4.0 + (self.sources.index(source) + 1) * 3
        day = (at % 86400) / 86400.0
        noise = ((at * 2654435761 + source * 40503) & 0xFFFF) / 65536.0
        return base + 6 * max(0.0, 1 - abs(day - 0.55) * 4) + noise * 0.8

    def device_status(self, device):
        states = [self.tables[TYPE["Service"]][s]["status"] for s in self.services_of_device[device]]
        if states and states[0] == 2:
            return 3
        if any(state == 2 for state in states):
            return 2
        if any(state == 3 for state in states):
            return 4
        return 1

    def recount_device(self, device):
        row = self.tables[TYPE["Device"]][device]
        states = [self.tables[TYPE["Service"]][s]["status"] for s in self.services_of_device[device]]
        row["status"] = self.device_status(device)
        row["servicesCount"] = len(states)
        row["servicesUp"] = sum(1 for s in states if s == 1)
        row["servicesDown"] = sum(1 for s in states if s == 2)
        row["servicesAcked"] = sum(1 for s in states if s == 3)
        row["servicesUnstable"] = sum(1 for s in states if s == 4)
        row["servicesUnknown"] = sum(1 for s in states if s == 0)

    def recount_map(self, map_id):
        row = self.tables[TYPE["Network Map"]][map_id]
        devices = [d for d, r in self.tables[TYPE["Device"]].items()
                   if map_id in r.get("netMapIDs", {"u32s": []})["u32s"]]
        states = [self.tables[TYPE["Device"]][d]["status"] for d in devices]
        row["devicesCount"] = len(states)
        for key, state in (("devicesUp", 1), ("devicesPartiallyDown", 2), ("devicesDown", 3),
                           ("devicesAcked", 4), ("devicesUnknown", 0)):
            row[key] = sum(1 for s in states if s == state)
        if any(s == 3 for s in states) or any(s == 2 for s in states):
            row["status"] = 2 if any(s in (1, 4) for s in states) else 3
        elif any(s == 4 for s in states):
            row["status"] = 4
        else:
            row["status"] = 1 if states else 0


def sample_of(link):
    return link.sample


def push_row(link, type_name, ident):
    row = sample_of(link).tables[TYPE[type_name]][ident]
    message = wire.encode_fields(row)
    message[b"sys-cmd"] = wire.u32(4)
    message[b"sys-type"] = wire.u32(TYPE[type_name])
    link.send_fields(message)


def change_status(link):
    sample = sample_of(link)
    rng = sample.rng
    services = sample.tables[TYPE["Service"]]
    ident = rng.choice(list(services.keys()))
    row = services[ident]
    now = int(time.time())
    if row["status"] == 1:
        row["status"] = rng.choice([2, 2, 4])
        row["problemDescription"] = "timeout" if row["status"] == 2 else "slow replies"
        row["timePrevUp"] = row["timeSinceChanged"]
    else:
        row["status"] = 1
        row["problemDescription"] = ""
        row["timePrevDown"] = row["timeSinceChanged"]
    row["timeSinceChanged"] = now
    row["value"] = {"u64": rng.randint(1, 40)}
    # A down service comes back soon: keep most of the network up.
    down = [s for s, r in services.items() if r["status"] != 1]
    if len(down) > 6:
        back = services[rng.choice(down)]
        back["status"] = 1
        back["problemDescription"] = ""
    push_row(link, "Service", ident)
    device = row["deviceID"]
    sample.recount_device(device)
    push_row(link, "Device", device)
    for map_id in sample.maps:
        before = sample.tables[TYPE["Network Map"]][map_id]["status"]
        sample.recount_map(map_id)
        push_row(link, "Network Map", map_id)
    config = sample.tables[TYPE["Server Configuration"]][sample.config_id]
    config["currentSeconds"] = now


def push_chart_row(link, number, command, row):
    """A pushed change of a chart value table, applied to the table and sent
    to every subscription of the row's source."""
    databaseserver.apply_push(link.db_tables[number], command, row)
    source = struct.unpack(">I", row[:4])[0]
    for entry in link.db_subscriptions:
        if entry["type"] == number and entry["params"] and entry["params"][0] == source:
            link.send_fields({b"sys-type": wire.u32(number), b"sys-cmd": wire.u32(command),
                              b"subscriptionID": wire.u32(entry["id"]), b"data": row})


def chart_tick(link):
    """The newest raw value of every source, the current 10-minute average,
    and the raw values that have grown too old."""
    sample = sample_of(link)
    raw = CHART_TABLES[69]
    now = int(time.time())
    now -= now % raw
    start = now - now % 600
    for source in sample.sources:
        push_chart_row(link, 69, 3, struct.pack(">IId", source, now, sample.chart_value(source, now, raw)))
        values = [sample.chart_value(source, at, raw) for at in range(start, now + 1, raw)]
        average = struct.pack(">IId", source, start, sum(values) / len(values))
        known = average[:8] in link.db_tables[70].index if getattr(link.db_tables[70], "index", None) else False
        push_chart_row(link, 70, 4 if known else 3, average)
        # The raw values older than three days go.
        oldest = sample.oldest_raw[source]
        while oldest < now - CHART_DAYS * 86400:
            push_chart_row(link, 69, 5, struct.pack(">IId", source, oldest, 0.0))
            oldest += raw
        sample.oldest_raw[source] = oldest


@action("sampleNetwork")
def sample_network_action(link, request, argument):
    link.sample = Sample(int(argument.get("seed", 1)))
    for number, rows in link.sample.chart_rows.items():
        ACTIONS["dbTable"](link, None, {"type": number, "recordSize": 16, "rows": rows, "paging": "cursor"})
    link.every(float(argument.get("changeSeconds", 3)), change_status)
    if float(argument.get("chartSeconds", CHART_SECONDS)) > 0:
        link.every(float(argument.get("chartSeconds", CHART_SECONDS)), chart_tick)


@action("sampleRootList")
def sample_root_list_action(link, request, argument):
    objects = [{"sys-id": number, "sys-name": name, "type": name, "ordered": name in ORDERED}
               for name, number in TYPES]
    ACTIONS["pages"](link, request, {"objects": objects, "size": 100})


@action("samplePage")
def sample_page_action(link, request, argument):
    kind = wire.read_u32(request, b"sys-type")
    table = sample_of(link).tables.get(kind)
    if table is None:
        reply_action(link, request, {"error": "unknown type"})
        return
    first = wire.read_u32(request, b"sys-id", NO_ID)
    ids = sorted(table.keys())
    start = 0 if first == NO_ID else next((i for i, ident in enumerate(ids) if ident >= first), len(ids))
    fields = {b"sys-cmd": wire.u32(7), b"sys-nextID": wire.u32(NO_ID)}
    if b"sys-transID" in request:
        fields[b"sys-transID"] = request[b"sys-transID"]
    size = len(wire.flatten(fields))
    count = 0
    at = start
    while at < len(ids):
        fields_of_row = dict(table[ids[at]])
        row = wire.encode_fields(fields_of_row)
        if kind == TYPE["Device Type"]:
            following = ids[at + 1] if at + 1 < len(ids) else NO_ID
            row[b"sys-nextID"] = wire.u32(following)
        elif kind == TYPE["Chart Line"] and b"sys-nextID" not in row:
            row[b"sys-nextID"] = wire.u32(NO_ID)
        value = wire.flatten(row)
        name = b"message-%u" % count
        grown = size + 1 + len(name) + 2 + len(value)
        if grown > 61440:
            break
        fields[name] = value
        size = grown
        count += 1
        at += 1
    if at < len(ids):
        fields[b"sys-nextID"] = wire.u32(ids[at])
    link.send_fields(fields)


@action("samplePanel")
def sample_panel_action(link, request, argument):
    reply_action(link, request, {"panelID": sample_of(link).panel_id})


@action("sampleGet")
def sample_get_action(link, request, argument):
    kind = wire.read_u32(request, b"sys-type")
    ident = wire.read_u32(request, b"sys-id", NO_ID)
    table = sample_of(link).tables.get(kind, {})
    row = table.get(ident)
    if row is None:
        reply_action(link, request, {"error": "no such object"})
        return
    if kind == TYPE["Server Configuration"]:
        row["currentSeconds"] = int(time.time())
    reply_action(link, request, dict(row))


@action("sampleCommand")
def sample_command_action(link, request, argument):
    kind = wire.read_u32(request, b"sys-type")
    command = wire.read_u32(request, b"sys-cmd")
    table = sample_of(link).tables.get(kind)
    ident = wire.read_u32(request, b"sys-id", NO_ID)
    if table is None or (command in (4, 5) and ident not in table):
        reply_action(link, request, {"error": "no such object"})
        return
    control = (b"sys-cmd", b"sys-transID", b"sys-undoable", b"sys-type")
    fields = {name: value for name, value in request.items() if name not in control}
    if command == 3:
        ident = sample_of(link).new_id()
        fields[b"sys-id"] = wire.u32(ident)
    if command == 5:
        del table[ident]
        reply_action(link, request, {})
        link.send_fields({b"sys-cmd": wire.u32(5), b"sys-type": wire.u32(kind), b"sys-id": wire.u32(ident)})
        return
    row = table.setdefault(ident, {})
    row.update({name.decode("utf-8"): {"hex": value.hex()} for name, value in fields.items()})
    reply_action(link, request, {"sys-id": ident} if command == 3 else {})
    message = wire.encode_fields(row)
    message[b"sys-cmd"] = wire.u32(command)
    message[b"sys-type"] = wire.u32(kind)
    link.send_fields(message)


def scenario(seed=1):
    charts = [{"match": {"sys-cmd": 8, "sys-type": number}, "actions": [{"dbSubscribe": {}}]}
              for number in CHART_TABLES]
    charts += [{"match": {"sys-cmd": 2, "sys-type": number}, "actions": [{"dbPage": {}}]} for number in CHART_TABLES]
    charts += [{"match": {"sys-cmd": 9, "sys-type": number}, "actions": [{"dbUnsubscribe": {}}]}
               for number in CHART_TABLES]
    return {
        "plugins": ["sessionserver.py", "databaseserver.py", "samplenetwork.py"],
        "connections": 0,
        "onConnect": [{"sampleNetwork": {"seed": seed, "changeSeconds": 3}}],
        "handlers": [
            {"match": {"sys-cmd": 12}, "actions": [{"login": {"username": "admin", "password": "", "rootType": 1}}]},
            {"match": {"sys-cmd": 2, "sys-type": 1}, "actions": [{"sampleRootList": {}}]},
        ] + charts + [
            {"match": {"sys-cmd": 8}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 9}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 2}, "actions": [{"samplePage": {}}]},
            {"match": {"sys-cmd": 1}, "actions": [{"sampleGet": {}}]},
            {"match": {"sys-cmd": 0}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 65539}, "actions": [{"samplePanel": {}}]},
            {"match": {"sys-cmd": 3}, "actions": [{"sampleCommand": {}}]},
            {"match": {"sys-cmd": 4}, "actions": [{"sampleCommand": {}}]},
            {"match": {"sys-cmd": 5}, "actions": [{"sampleCommand": {}}]},
        ],
    }


if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--write-scenario", required=True, help="the scenario file to write ('-': standard output)")
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    if options.write_scenario == "-":
        json.dump(scenario(options.seed), sys.stdout)
    else:
        with open(options.write_scenario, "w") as out:
            json.dump(scenario(options.seed), out, indent=1)
