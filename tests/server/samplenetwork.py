#!/usr/bin/env python3
"""A sample network for trying the client without a monitoring server: the
test server with a made-up network that lives (tools/run starts it).

  python3 tests/server/samplenetwork.py --write-scenario FILE [--seed 1]
      writes the scenario that serves it (plugins: sessionserver.py,
      databaseserver.py and this file); run it with testserver.py.

The network, made from the seed by the server's first connection and the
same for every later one (a reconnect or a second client finds what was
built; what one client changes is pushed to all):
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
  - the network's routers are managed routers (connected but one, one in
    secure mode) of two architectures, with router software versions to
    upgrade to, a few packages (one inside a bundle) and a device group;
    the MAC addresses the routers saw; two days of outages of the services
    in the outage table (18), read with its four queries;
  - every few seconds a service changes its status (mostly back to up),
    and its device, the device's networks and the maps follow: pushed as
    changes; a service going down starts an outage, one coming back ends
    it, both pushed to the outage lists that show them.
  - the tools ping, traceroute, SNMP walk, terminal, bandwidth test, address
    scan, traffic monitor, spectral scan and remote connection; the server
    answers the client's ping and traceroute calls as the network would (its
    devices answer in a few milliseconds, through their network's router,
    other addresses time out), its SNMP calls from each device's system group and interface
    table (a walk through the server), and the routers (the first device of
    each network) offer a terminal that echoes what is typed and a bandwidth
    test of made-up rates (tests/server/toolserver.py).
  - the device commands (reprobe, ack, unack, reboot, reconnect, upgrade),
    the MAC mappings' refresh and the outage table's "Remove Resolved" are
    answered; a device's service discovery runs until it is cancelled (its
    reply waits for the cancel);
  - every 10 seconds each source gets a new raw value (pushed as added),
    its current 10-minute average is added or changed, and the raw values
    older than three days are removed (pushed as removed).

The login is "admin" with an empty password (the test server's default).

Actions:
  {"sampleNetwork": {"seed": 1, "changeSeconds": 3}}
      joins the connection to the network (made by the first), with its
      file store and outages, and starts the status changes (one every
      changeSeconds, whichever connection is due) and the chart values.
  {"sampleShared": {"run": "fileStoreCommand"}}
      another module's action on what the connections share, its pushes
      going to every client.
  {"sampleStatus": {}}       (sys-cmd 0x7F000F02) the service "sys-id" changes
                             to "status" as the network's own changes go
  {"sampleRemoveResolved": {}}
                             the outages' "Remove Resolved", pushed to every
                             client's lists
  {"sampleRootList": {}}     the root list: every type of the network
  {"samplePage": {}}         a get-all ("sys-cmd" 2) of the request's type
  {"samplePanel": {}}        the panel query: "panelID" of "Main"
  {"sampleGet": {}}          a get ("sys-cmd" 1) of one object by "sys-id"
  {"sampleCommand": {}}      add, change, remove (3, 4, 5): applied, pushed;
                             on "File", to the file store; a device's new map
                             node gets a label, devices follow their nodes
  {"sampleBatchOpen": {}}, {"sampleBatchContainer": {}}, {"sampleBatchClose": {}}
                             batches of those commands (15, 14, 16): applied
                             together or not at all; copies and pastes
  {"sampleObjectTest": {}}   a notification's "Test" (0x10001): recorded as
                             "objectTest" with its fields, answered (or
                             refused by an armed fault)
  {"sampleSnmpTable": {}}    a device's SNMP table refresh (0x10001 on the
                             "Snmp ..." types): answered, then the table
                             read from an agent on loopback and pushed
                             (tests/server/snmptables.py)
  {"sampleUndo": {}}         undo (10) and redo (11) of the last commands and
                             batches: the tables they touched put back, pushed
  {"sampleFault": {}}        (sys-cmd 0x7F000F01) arms a fault for the next
                             object command "failCmd" on its "sys-type":
                             with "error" it is refused with that text and
                             nothing is applied; with "delayMs" its reply
                             comes that much later. Answered at once.
"""

import json
import math
import os
import random
import struct
import sys
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import databaseserver  # noqa: E402
import wire  # noqa: E402
from databaseserver import push_matching  # noqa: E402
from scenario import ACTIONS, reply_action  # noqa: E402
from scenario import action as register_action  # noqa: E402

NO_ID = 0xFFFFFFFF
FIRST_OBJECT_ID = 1001
# The sample MIB's nodes.
MIB_FIRST_ID = 900001
# The office router's files, apart from the other objects' ids too.
ROUTER_FILE_FIRST_ID = 910001

# Type numbers of the sample; the chart value tables are the server's own.
TYPES = [
    ("Object List", 1), ("Server Configuration", 2), ("Panel", 3), ("Panel Element", 4), ("Device", 5),
    ("Service", 6), ("Network", 7), ("Network Map", 8), ("Network Map Element", 9), ("Device Type", 10),
    ("Probe", 11), ("Probe Type", 12), ("Link", 13), ("Link Type", 14), ("Agent", 15), ("Notification Type", 16),
    ("Note", 17), ("Tool", 31), ("Version", 19), ("Architecture", 20), ("Mib Node", 21), ("Discover Info", 22),
    ("Mac Mapping", 23), ("File", 24), ("Zorvanix File", 25), ("Snmp Profile", 26), ("Data Source", 27),
    ("Label", 28), ("Chart", 29), ("Chart Line", 30), ("Device Group", 33), ("Zorvanix Package", 34),

    # The SNMP tables the server polls from devices (no rows until asked).
    ("Snmp Interface", 501), ("Snmp Ip", 502), ("Snmp Route", 503), ("Snmp Arp", 504),
    ("Snmp Bridge Fdb Entry", 505), ("Snmp Storage", 506), ("Snmp Cpu", 507), ("Snmp Wireless Station", 508),
    ("Snmp Registration Table Entry", 509), ("Snmp Queue", 510), ("Snmp Dhcp Lease", 511),
    ("Notification", 150), ("Function", 850),
    # A managed router's own tables (rows in the interface table; the others
    # are filled by tests through object commands).
    ("Zorvanix Interface", 601), ("Zorvanix IP", 602), ("Zorvanix Route", 603), ("Zorvanix Arp", 604),
    ("Zorvanix Neighbor", 605), ("Zorvanix Wireless Registration", 606), ("Zorvanix Simple Queue", 607),
    ("Zorvanix Dhcp Lease", 608),
]
# The types the sample network serves beyond those the map tests' networks
# share (mapserver.py takes TYPES): the server's rules and address lists,
# which a client adds, changes and removes too, and the traffic monitor's
# flows.
SAMPLE_TYPES = TYPES + [("Syslog Rule", 40), ("Snmp Trap Rule", 41), ("Address List", 42),
                        ("Address List Entry", 43), ("Remote Action", 44), ("Zorvanix Torch", 780)]
ROUTER_TYPES = [number for _, number in TYPES if 601 <= number <= 649] + [25, 34]
ORDERED = ("Device Type", "Chart Line")
TYPE = {name: number for name, number in SAMPLE_TYPES}
# Router objects travel with compact keys: one byte per property in the
# order of registration ("oid", "sessionID", "name", "disabled", "version",
# "build", "verID", "bundle", ...).
PACKAGE_BUNDLE = chr(7)
ROUTER_OID = chr(0)
# "Zorvanix Interface": "type", "mtu", "answRxB", "answTxB" (u64).
INTERFACE_TYPE, INTERFACE_MTU, INTERFACE_RX_BPS, INTERFACE_TX_BPS = chr(3), chr(4), chr(22), chr(23)
# "Zorvanix File": "size", "type" (5: folder), "time", "container" (the
# folder's "oid").
FILE_SIZE, FILE_TYPE, FILE_TIME, FILE_CONTAINER = chr(3), chr(4), chr(5), chr(6)
CHART_TABLES = {69: 10, 70: 600, 71: 7200, 72: 86400}
CHART_DAYS = 3
CHART_SECONDS = 10
# Line colours of the chart (0x00BBGGRR).
LINE_COLORS = [0xC06020, 0x2080E0, 0x30A030, 0xA030A0]

# The traffic monitor's flows through a router, a few seconds apart.
TORCH = {"id": 1, "flows": [[
    {"key": "web", "ethProto": 2048, "ipProto": 6, "src": "10.1.0.4", "dst": "10.2.0.4", "sport": 51000,
     "dport": 80, "txBytes": 120000 + 9000 * step, "rxBytes": 2400000 + 150000 * step},
    {"key": "dns", "ethProto": 2048, "ipProto": 17, "src": "10.1.0.5", "dst": "10.2.0.8", "sport": 53000,
     "dport": 53, "txBytes": 800, "rxBytes": 1200 + 100 * step}] for step in range(4)]}

NETWORKS = ["Office LAN", "Server Room", "Branch Office", "DMZ"]
DEVICE_TYPES = ["Router", "Switch", "Server", "Workstation", "Printer", "Access Point"]
PROBES = [("ping", 1, 0), ("http", 2, 80), ("ssh", 2, 22), ("snmp", 3, 161), ("dns", 3, 53), ("smtp", 2, 25)]
PROBE_TYPES = ["icmp", "tcp", "udp"]
PROBE_KINDS = {1: "icmp", 2: "random", 3: "tcp", 4: "dns", 5: "snmp", 6: "udp", 7: "logic", 8: "function"}
NOTIFICATION_KINDS = ["e-mail", "syslog", "popup", "beep", "flash", "sound", "execute locally",
                      "execute on server", "group", "log", "speak"]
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


# One network for every connection of the server (a reconnect or a second
# client finds what the first built): its connections run on threads of
# their own, so whatever reads or changes it holds this lock.
LOCK = threading.RLock()
SHARED = {}


class Everyone:
    """A connection whose object pushes ("sys-cmd" 3 to 6) also go to every
    other client of the shared network, queued and sent from each one's own
    loop; replies and a subscription's pushes stay its own."""

    def __init__(self, link):
        object.__setattr__(self, "link", link)

    def __getattr__(self, name):
        return getattr(self.link, name)

    def __setattr__(self, name, value):
        setattr(self.link, name, value)

    def send_fields(self, fields):
        self.link.send_fields(fields)
        if wire.read_u32(fields, b"sys-cmd") in (3, 4, 5, 6) and b"subscriptionID" not in fields:
            post_others(self.link, lambda other: other.send_fields(fields))


def real_link(link):
    return link.link if isinstance(link, Everyone) else link


def everyone(link):
    return link if isinstance(link, Everyone) or not hasattr(link, "shared") else Everyone(link)


def post_others(link, work):
    """work(other) on every other open connection of the shared network,
    from that connection's own loop."""
    link = real_link(link)
    shared = getattr(link, "shared", None)
    if shared is None:
        return
    with LOCK:
        shared.links = [other for other in shared.links if not other.closed]
        for other in shared.links:
            if other is not link:
                other.sample_outbox.append(work)


def drain_outbox(link):
    with LOCK:
        work, link.sample_outbox = link.sample_outbox, []
    for step in work:
        step(link)


def locked(work):
    """work(link, ...) under the lock, its pushes reaching every client."""
    def run(link, *arguments):
        with LOCK:
            return work(everyone(link), *arguments)
    return run


def action(name):
    """Registers an action of the sample: run under the lock, with its
    object pushes going to every client."""
    def register(fn):
        register_action(name)(locked(fn))
        return fn
    return register


class Sample:
    def __init__(self, seed):
        self.seed = seed
        self.rng = random.Random(seed)
        self.tables = {number: {} for _, number in SAMPLE_TYPES}
        # Object ids are unique across all types, as a server's are (fields such as a panel element's "objID" name
        # an object by id alone); they start above the root list's ids, which are the type numbers.
        self.next_id = FIRST_OBJECT_ID
        self.now = int(time.time())
        self.build()
        # Last, so that the ids of everything before stay as they were.
        self.build_notifications()
        self.build_functions()
        self.build_router_interfaces()
        self.build_more_tools()
        self.learn_kinds()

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
        profile = self.add("Snmp Profile", {"sys-name": "default"})
        # The defaults a server names: its profile and itself as the agent.
        self.tables[TYPE["Server Configuration"]][self.config_id].update({"snmpProfileID": profile, "agentID": 0})
        self.architectures = [self.add("Architecture", {"sys-name": name}) for name in ("x86_64", "mipsbe")]
        # verIDs: one release of both architectures, one of each alone.
        for name, ver_id, arch in (("6.48.6", 0x06300600, 0), ("7.11.2", 0x070B0200, 0), ("7.11.2", 0x070B0200, 1),
                                   ("7.12", 0x070C0000, 1)):
            self.add("Version", {"sys-name": name, "verID": ver_id, "arch": self.architectures[arch]})
        # The server's notification kinds carry their fixed ids (the one id
        # taken keeps the ids of everything after as they were).
        self.new_id()
        for ident, name in enumerate(NOTIFICATION_KINDS, 1):
            self.tables[TYPE["Notification Type"]][ident] = {"sys-id": ident, "sys-name": name}
        self.link_type_id = self.add("Link Type", {"sys-name": "ethernet"})
        for name, kind in (("ping", 0), ("traceroute", 1), ("snmpwalk", 3), ("terminal", 5),
                           ("bandwidth test", 8)):
            self.add("Tool", {"sys-name": name, "builtin": True, "type": kind, "deviceID": NO_ID})
        device_types = [self.add("Device Type", {"sys-name": name}) for name in DEVICE_TYPES]
        # The probe kinds too, at the server's fixed ids.
        for _ in PROBE_TYPES:
            self.new_id()
        for ident, name in PROBE_KINDS.items():
            self.tables[TYPE["Probe Type"]][ident] = {"sys-id": ident, "sys-name": name}
        probe_types = [next(ident for ident, kind in PROBE_KINDS.items() if kind == name) for name in PROBE_TYPES]
        probe_ids = [self.add("Probe", {"sys-name": name, "typeID": probe_types[kind - 1], "defaultPort": port})
                     for name, kind, port in PROBES]

        # Maps poll as the server's configuration says, as the server makes them.
        polling = {"probeInterval": 30, "probeTimeout": 10, "probeDownCount": 5}
        overview = self.add("Network Map", {"sys-name": "Overview", "status": 1, "defaultZoom": 100,
                                            "useNetworkLabel": True, "networkLabel": "[Network.Name]", **polling})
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
            submap = self.add("Network Map", {"sys-name": net_name, "status": 1, "defaultZoom": 100, **polling})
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
                                             "user": "admin", "lookupInterval": 60, "macLookup": 1,
                                             "zorvanix": slot == 0})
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
        self.build_routers()
        # A few problems to begin with.
        services = list(self.tables[TYPE["Service"]].keys())
        for service in rng.sample(services, 4):
            self.tables[TYPE["Service"]][service]["status"] = 2
            self.tables[TYPE["Service"]][service]["problemDescription"] = "connection refused"
        for device in self.services_of_device:
            self.recount_device(device)
        for map_id in self.maps:
            self.recount_map(map_id)
        self.build_outages()
        self.build_mib()
        self.build_router_files()

        # Chart values of four data sources (the routers' ping times), made
        # for each connection up to its time (chart_rows).
        self.sources = []
        routers = [self.devices_of_network[net][0] for net in range(len(NETWORKS))]
        for device in routers:
            name = self.tables[TYPE["Device"]][device]["sys-name"]
            source = self.add("Data Source", {"sys-name": "%s ping" % name, "type": 0, "unit": "ms",
                                              "enabled": True})
            self.sources.append(source)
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

    def chart_rows(self, now):
        """The chart value tables of the last three days before `now`, and
        where each source's raw values begin (they are removed from there)."""
        rows = {number: [] for number in CHART_TABLES}
        for source in self.sources:
            for number, step in CHART_TABLES.items():
                first = now - CHART_DAYS * 86400
                first -= first % step
                for at in range(first, now - step + 1, step):
                    rows[number].append(struct.pack(">IId", source, at, self.chart_value(source, at, step)))
        first = now - CHART_DAYS * 86400
        return rows, {source: first - first % CHART_TABLES[69] for source in self.sources}

    def build_router_interfaces(self):
        """Two interfaces a router, whose rates the traffic poll changes."""
        for net in range(len(NETWORKS)):
            router = self.devices_of_network[net][0]
            for oid, (name, kind) in enumerate((("ether1", 1), ("wlan1", 35)), 1):
                self.add("Zorvanix Interface", {"sys-name": name, "deviceID": router, ROUTER_OID: 0x200 + oid,
                                                INTERFACE_TYPE: kind, INTERFACE_MTU: 1500,
                                                INTERFACE_RX_BPS: {"u64": 0}, INTERFACE_TX_BPS: {"u64": 0}})

    def build_notifications(self):
        self.add("Notification", {"sys-name": "ops mail", "typeID": 1, "enabled": True, "mailPort": 25,
                                  "mailTo": "ops@example.net", "statusList": {"u32s": [65538, 196612]}})
        self.add("Notification", {"sys-name": "console", "typeID": 3, "enabled": True,
                                  "textTemplate": "[Device.Name] changed"})
        self.add("Notification", {"sys-name": "everyone", "typeID": 9, "enabled": True})

    def build_functions(self):
        self.add("Function", {"sys-name": "ping", "builtin": True, "descr": "Round trip time of an address",
                              "minArguments": 1, "maxArguments": 2})
        self.add("Function", {"sys-name": "uptimeDays", "builtin": False, "code": "return uptime() / 86400",
                              "descr": "Days since the last start", "error": ""})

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

    def build_routers(self):
        """The networks' routers as managed routers, their group, packages
        and the MAC addresses they saw."""
        devices = self.tables[TYPE["Device"]]
        routers = [self.devices_of_network[net][0] for net in range(len(NETWORKS))]
        for index, router in enumerate(routers):
            devices[router].update({"zorvanix": True, "zorConnected": index != 3, "secureMode": index == 1,
                                    "zorStatus": "connected" if index != 3 else "connecting",
                                    "zorVersion": 0x06300600, "zorArch": self.architectures[index % 2],
                                    "zorBoard": ["RB450G", "CCR1009", "hAP ac", "RB4011"][index]})
            for oid, (name, bundle) in enumerate((("system", 0), ("wireless", 1), ("dhcp", 0xFFFFFFFF)), 1):
                self.add("Zorvanix Package", {"sys-name": name, "deviceID": router, PACKAGE_BUNDLE: bundle,
                                              ROUTER_OID: 0x100 + oid})
        self.add("Device Group", {"sys-name": "Gateways", "deviceIDs": {"u32s": routers}})
        for device, row in devices.items():
            mac = bytes([0x00, 0x0C, 0x42, 0x10, device >> 8 & 0xFF, device & 0xFF])
            row["macs"] = {"hex": mac.hex()}
            net = self.network_of_device[device]
            self.add("Mac Mapping", {"sys-name": "", "address": row["addresses"], "mac": {"hex": mac.hex()},
                                     "sourceDeviceID": self.devices_of_network[net][0], "sourceType": 6})

    def build_mib(self):
        """A small MIB: the path to mib-2 and a few of its nodes, with the
        condensed tree's names. Its ids stand apart from the other
        objects', so that the rest of the network keeps its ids."""
        nodes = self.tables[TYPE["Mib Node"]]
        # id, name, parent, arc, dense name, dense parent, type, access
        rows = [(MIB_FIRST_ID, "iso", NO_ID, 1, "iso", NO_ID, 0, 21),
                (MIB_FIRST_ID + 1, "org", MIB_FIRST_ID, 3, "", NO_ID, 0, 21),
                (MIB_FIRST_ID + 2, "dod", MIB_FIRST_ID + 1, 6, "", NO_ID, 0, 21),
                (MIB_FIRST_ID + 3, "internet", MIB_FIRST_ID + 2, 1, "", NO_ID, 0, 21),
                (MIB_FIRST_ID + 4, "mgmt", MIB_FIRST_ID + 3, 2, "", NO_ID, 0, 21),
                (MIB_FIRST_ID + 5, "mib-2", MIB_FIRST_ID + 4, 1, "mib-2", MIB_FIRST_ID, 0, 21),
                (MIB_FIRST_ID + 6, "system", MIB_FIRST_ID + 5, 1, "system", MIB_FIRST_ID + 5, 0, 21),
                (MIB_FIRST_ID + 7, "sysDescr", MIB_FIRST_ID + 6, 1, "sysDescr", MIB_FIRST_ID + 6, 2, 18),
                (MIB_FIRST_ID + 8, "sysUpTime", MIB_FIRST_ID + 6, 3, "sysUpTime", MIB_FIRST_ID + 6, 8, 18),
                (MIB_FIRST_ID + 9, "sysName", MIB_FIRST_ID + 6, 5, "sysName", MIB_FIRST_ID + 6, 2, 19),
                (MIB_FIRST_ID + 10, "interfaces", MIB_FIRST_ID + 5, 2, "interfaces", MIB_FIRST_ID + 5, 0, 21),
                (MIB_FIRST_ID + 11, "ifNumber", MIB_FIRST_ID + 10, 1, "ifNumber", MIB_FIRST_ID + 10, 3, 18)]
        for ident, name, parent, arc, dense, dense_parent, kind, access in rows:
            # "Mib Node" travels under its compact keys: its properties
            # numbered in order (parentID, childrenIDs, denseName,
            # denseParentID, oid, moduleIDs, type, access, status, ...).
            nodes[ident] = {"sys-id": ident, "sys-name": name, "\x00": parent,
                            "\x01": {"u32s": [row[0] for row in rows if row[2] == ident]}, "\x02": dense,
                            "\x03": dense_parent, "\x04": arc, "\x06": kind, "\x07": access,
                            "\x0d": NO_ID}

    def build_router_files(self):
        """The office router's files: a folder with a backup in it and a
        text at the top. A copy of one to the store serves these bytes."""
        router = self.devices_of_network[0][0]
        files = self.tables[TYPE["Zorvanix File"]]
        rows = [(0x381, "flash", NO_ID, 5), (0x382, "office.backup", 0x381, 2), (0x383, "notes.txt", NO_ID, 0)]
        # What the router really has: a file a client lists in addition is
        # not on it.
        self.router_files = set()
        for offset, (oid, name, container, kind) in enumerate(rows):
            ident = ROUTER_FILE_FIRST_ID + offset
            self.router_files.add(ident)
            content = b"" if kind == 5 else router_file_content(router, oid, name)
            files[ident] = {"sys-id": ident, "sys-name": name, "deviceID": router, ROUTER_OID: oid,
                            FILE_SIZE: len(content), FILE_TYPE: kind, FILE_TIME: 1700000000,
                            FILE_CONTAINER: container}

    def build_outages(self):
        """Resolved outages of the last two days, and one lasting outage for
        each service that is down."""
        # A generator of their own: the rest of the network stays as the
        # seed made it before there were outages.
        rng = random.Random(self.seed + 1000)
        self.outage_rows = []
        services = self.tables[TYPE["Service"]]
        for ident, row in services.items():
            device = row["deviceID"]
            map_id = self.maps[1 + self.network_of_device[device]]
            for _ in range(rng.randint(0, 3)):
                start = self.now - rng.randint(3600, 2 * 86400)
                self.outage_rows.append(struct.pack(">6I", ident, device, map_id, start, 0, rng.randint(30, 1800)))
            if row["status"] == 2:
                self.outage_rows.append(struct.pack(">6I", ident, device, map_id, row["timeSinceChanged"], 1, 0))

    def build_more_tools(self):
        """The tools of the other kinds a device's menu offers: the address
        scan, the traffic monitor, the spectral scan and the remote
        connection (the last three on the routers)."""
        for name, kind in (("scan", 9), ("traffic monitor", 7), ("spectral scan", 10), ("remote connection", 6)):
            self.add("Tool", {"sys-name": name, "builtin": True, "type": kind, "deviceID": NO_ID})

    def learn_kinds(self):
        """The kind of value of each field of each type, from the network's
        own rows: a client's add or change is kept as such values, so that
        the network's own work (statuses, outages, maps) reads them."""
        self.kinds = {}
        for kind, rows in self.tables.items():
            known = self.kinds.setdefault(kind, {})
            for row in rows.values():
                for name, value in row.items():
                    known.setdefault(name, value_kind(value))

    def typed(self, kind, name, raw):
        """A field as a client sent it (bytes), as the value of its kind, or
        as hex when its kind is unknown or the bytes are not of it."""
        shape = self.kinds.get(kind, {}).get(name.decode("utf-8", "replace"))
        value = decode_value(shape, raw) if shape else None
        return value if value is not None else {"hex": raw.hex()}

    def services_of(self, device):
        return sorted(ident for ident, row in self.tables[TYPE["Service"]].items() if row.get("deviceID") == device)

    def outage_map(self, device):
        """The map an outage of the device names: the first of its maps
        that is a network's submap, else its first map."""
        maps = id_list(self.tables[TYPE["Device"]].get(device, {}).get("netMapIDs"))
        submaps = [ident for ident in maps if ident in self.maps[1:]]
        return (submaps or maps or [NO_ID])[0]

    def device_status(self, device):
        services = self.tables[TYPE["Service"]]
        states = [services[s].get("status") for s in self.services_of(device)]
        if states and states[0] == 2:
            return 3
        if any(state == 2 for state in states):
            return 2
        if any(state == 3 for state in states):
            return 4
        return 1

    def recount_device(self, device):
        row = self.tables[TYPE["Device"]].get(device)
        if row is None:
            return
        services = self.tables[TYPE["Service"]]
        states = [services[s].get("status") for s in self.services_of(device)]
        row["status"] = self.device_status(device)
        row["servicesCount"] = len(states)
        row["servicesUp"] = sum(1 for s in states if s == 1)
        row["servicesDown"] = sum(1 for s in states if s == 2)
        row["servicesAcked"] = sum(1 for s in states if s == 3)
        row["servicesUnstable"] = sum(1 for s in states if s == 4)
        row["servicesUnknown"] = sum(1 for s in states if s == 0)

    def recount_map(self, map_id):
        row = self.tables[TYPE["Network Map"]][map_id]
        states = [r.get("status") for r in self.tables[TYPE["Device"]].values()
                  if map_id in id_list(r.get("netMapIDs"))]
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

    def place_device(self, device):
        """A device's maps and elements after an element of it came or went,
        as the server keeps them ("netMapIDs", "netMapElementIDs"). Answers
        whether they changed."""
        row = self.tables[TYPE["Device"]].get(device)
        if row is None:
            return False
        elements = sorted(ident for ident, element in self.tables[TYPE["Network Map Element"]].items()
                          if element.get("itemType") == 0 and element.get("itemID") == device)
        maps = []
        for ident in elements:
            map_id = self.tables[TYPE["Network Map Element"]][ident].get("mapID")
            if isinstance(map_id, int) and map_id not in maps:
                maps.append(map_id)
        before = (id_list(row.get("netMapIDs")), id_list(row.get("netMapElementIDs")))
        row["netMapIDs"] = {"u32s": maps}
        row["netMapElementIDs"] = {"u32s": elements}
        return before != (maps, elements)

    def label_new_element(self, link, command, kind, row):
        """A device's new map element gets a label (its name and its
        services that are down, as the network's own have), pushed before
        the element."""
        if command != 3 or kind != TYPE["Network Map Element"] or row.get("itemType") != 0:
            return
        if row.get("labelID", NO_ID) != NO_ID:
            return
        label = self.add("Label", {"sys-name": "", "deviceID": row.get("itemID", NO_ID),
                                   "\x01": "[Device.Name]\r\n[Device.ServicesDown]"})
        link.send_fields(row_message(self.tables[TYPE["Label"]][label], 3, TYPE["Label"]))
        row["labelID"] = label

    def after_command(self, link, command, kind, ident, before):
        """What the server does itself after a client's add, change or
        removal: a new device element gets a label (as every element of the
        network has), a device's maps follow its elements, and the maps
        count their devices again. `before` is the row as it was (None for
        an add)."""
        if kind == TYPE["Network Map Element"]:
            row = self.tables[kind].get(ident)
            if command == 5 and before and isinstance(before.get("labelID"), int) and \
                    before["labelID"] in self.tables[TYPE["Label"]]:
                del self.tables[TYPE["Label"]][before["labelID"]]
                link.send_fields({b"sys-cmd": wire.u32(5), b"sys-type": wire.u32(TYPE["Label"]),
                                  b"sys-id": wire.u32(before["labelID"])})
            devices = {r.get("itemID") for r in (row, before) if r and r.get("itemType") == 0}
            for device in devices:
                if self.place_device(device):
                    push_row(link, "Device", device)
            self.recount_maps(link)
        elif kind == TYPE["Service"]:
            for device in {r.get("deviceID") for r in (self.tables[kind].get(ident), before) if r}:
                if device in self.tables[TYPE["Device"]]:
                    self.recount_device(device)
                    push_row(link, "Device", device)
            self.recount_maps(link)
        elif kind == TYPE["Device"]:
            if command != 5:
                self.recount_device(ident)
            self.recount_maps(link)

    def recount_maps(self, link):
        for map_id, row in self.tables[TYPE["Network Map"]].items():
            counted = dict(row)
            self.recount_map(map_id)
            if row != counted:
                push_row(link, "Network Map", map_id)


def value_kind(value):
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, int):
        return "u32"
    if isinstance(value, str):
        return "str"
    if isinstance(value, dict) and len(value) == 1:
        return next(iter(value))
    return None


def decode_value(shape, raw):
    """The value of a kind whose bytes are raw, or None when they are not
    of that kind: the value written again gives the same bytes."""
    try:
        if shape == "bool" and len(raw) == 1:
            value = raw == b"\x01"
        elif shape == "u32" and len(raw) == 4:
            value = struct.unpack("<I", raw)[0]
        elif shape == "str":
            value = raw.decode("utf-8")
        elif shape == "u64" and len(raw) == 8:
            value = {"u64": struct.unpack("<Q", raw)[0]}
        elif shape == "u32s" and len(raw) % 4 == 0:
            value = {"u32s": [struct.unpack("<I", raw[at:at + 4])[0] for at in range(0, len(raw), 4)]}
        elif shape == "double" and len(raw) == 8:
            value = {"double": struct.unpack("<d", raw)[0]}
        else:
            return None
    except (UnicodeDecodeError, struct.error):
        return None
    return value if wire.encode_value(value) == raw else None


def id_list(value):
    """The ids of a list field (u32s, or the bytes of one)."""
    if isinstance(value, dict) and "u32s" in value:
        return list(value["u32s"])
    if isinstance(value, dict) and "hex" in value:
        raw = bytes.fromhex(value["hex"])
        return [struct.unpack("<I", raw[at:at + 4])[0] for at in range(0, len(raw) - len(raw) % 4, 4)]
    return []


def sample_of(link):
    return link.sample


def push_row(link, type_name, ident):
    row = sample_of(link).tables[TYPE[type_name]][ident]
    message = wire.encode_fields(row)
    message[b"sys-cmd"] = wire.u32(4)
    message[b"sys-type"] = wire.u32(TYPE[type_name])
    link.send_fields(message)


def change_status(link, ident=None, status=None):
    """A service's status changes (a random one to a random status unless
    told), and its device, the maps and the outages follow."""
    sample = sample_of(link)
    rng = sample.rng
    services = sample.tables[TYPE["Service"]]
    devices = sample.tables[TYPE["Device"]]
    if ident is None:
        # Of the services whose device is there (a client may have removed
        # it, or added a service without one).
        watched = [s for s, r in services.items() if r.get("deviceID") in devices]
        if not watched:
            return
        ident = rng.choice(watched)
    row = services[ident]
    now = int(time.time())
    if status is None:
        status = rng.choice([2, 2, 4]) if row.get("status") == 1 else 1
    if status == row.get("status"):
        return
    row["status"] = status
    if status != 1:
        row["problemDescription"] = "timeout" if status == 2 else "slow replies"
        row["timePrevUp"] = row.get("timeSinceChanged", now)
    else:
        row["problemDescription"] = ""
        row["timePrevDown"] = row.get("timeSinceChanged", now)
    row["timeSinceChanged"] = now
    row["value"] = {"u64": rng.randint(1, 40)}
    # A down service comes back soon: keep most of the network up.
    down = [s for s, r in services.items() if r.get("status") != 1 and s != ident]
    if len(down) > 6:
        back = services[rng.choice(down)]
        back["status"] = 1
        back["problemDescription"] = ""
    push_row(link, "Service", ident)
    follow_outage(link, ident, row, now)
    device = row.get("deviceID")
    if device in devices:
        sample.recount_device(device)
        push_row(link, "Device", device)
    sample.recount_maps(link)
    config = sample.tables[TYPE["Server Configuration"]][sample.config_id]
    config["currentSeconds"] = now


def ping_outcome(link, request):
    """How the sample network answers a ping: its devices in a few
    milliseconds (a traceroute's first hop is the network's router), any
    other address not at all."""
    import toolserver
    sample = sample_of(link)
    host = request.get(toolserver.HOST, b"")
    ttl = wire.read_u32(request, toolserver.TTL, 64)
    addresses = {bytes.fromhex(row["addresses"]["hex"])[:4]: ident
                 for ident, row in sample.tables[TYPE["Device"]].items() if "hex" in row.get("addresses", {})}
    if host not in addresses:
        # No answer within the probe's time-out (at most 2 s here).
        timeout = wire.read_u32(request, toolserver.TIMEOUT, 1000)
        return {"error": 1000, "text": "timeout", "delayMs": min(timeout, 2000)}
    router = bytes([host[0], host[1], host[2], 1])
    if ttl == 1 and host != router:
        return {"error": 4, "text": "ttl exceeded", "address": socket_text(router), "duration": 1}
    if ttl == 0:
        return {"error": 4, "text": "ttl exceeded", "address": socket_text(router)}
    return {"error": 0, "duration": sample.rng.randint(0, 6), "ttl": 64 - (0 if host == router else 1)}


def socket_text(address):
    return "%d.%d.%d.%d" % tuple(address)


def snmp_view(link, request):
    """What a sample device's agent shows to an SNMP call: its system group
    (sysName is the device's name) and its interface table (a router has a
    second interface towards the core); no variables for another address,
    which answers every get-next with the OID asked (an empty view)."""
    import toolserver
    sample = sample_of(link)
    host = request.get(toolserver.SNMP_ADDRESS, b"")
    for row in sample.tables[TYPE["Device"]].values():
        if bytes.fromhex(row.get("addresses", {}).get("hex", ""))[:4] != host:
            continue
        router = bool(row.get("zorvanix"))
        system = "1.3.6.1.2.1.1."
        variables = [
            {"oid": system + "1.0", "type": 4, "value": "Sample %s" % ("router" if router else "device")},
            {"oid": system + "2.0", "type": 6, "value": "1.3.6.1.4.1.8072.3.2.10"},
            {"oid": system + "3.0", "type": 67, "value": max(0, int(time.time()) - sample.now + 86400) * 100},
            {"oid": system + "4.0", "type": 4, "value": "admin"},
            {"oid": system + "5.0", "type": 4, "value": row.get("sys-name", "")},
            {"oid": system + "6.0", "type": 4, "value": "sample network"},
        ]
        interfaces = ["ether1", "ether2"] if router else ["eth0"]
        variables.append({"oid": "1.3.6.1.2.1.2.1.0", "type": 2, "value": len(interfaces)})
        columns = [(1, 2, lambda i, name: i), (2, 4, lambda i, name: name), (3, 2, lambda i, name: 6),
                   (4, 2, lambda i, name: 1500), (5, 66, lambda i, name: 1000000000),
                   (8, 2, lambda i, name: 1)]
        for column, kind, value in columns:
            for index, name in enumerate(interfaces, 1):
                variables.append({"oid": "1.3.6.1.2.1.2.2.1.%d.%d" % (column, index), "type": kind,
                                  "value": value(index, name)})
        return {"variables": variables}
    return {"variables": []}


@action("sampleAgentCall")
def sample_agent_call_action(link, request, argument):
    import toolserver
    kind = wire.read_u32(request, toolserver.REQUEST_TYPE, NO_ID)
    if kind == 1:
        toolserver.answer_snmp(link, request, snmp_view(link, request))
        return
    if kind != 0:
        reply_action(link, request, {"error": "the sample network runs ping and SNMP calls only"})
        return
    toolserver.answer_ping(link, request, ping_outcome(link, request))


def follow_outage(link, ident, row, now):
    """A service that went down starts an outage, one that came back ends
    its lasting one; the outage lists of every client that show it get the
    push."""
    table = getattr(link, "db_tables", {}).get(18)
    if table is None:
        return
    sample = sample_of(link)
    device = row.get("deviceID", NO_ID)
    if row["status"] == 2:
        outage = struct.pack(">6I", ident, device, sample.outage_map(device), now, 1, 0)
        table.rows.append(outage)
        table.version = getattr(table, "version", 0) + 1
        push_everywhere(link, 18, 3, [outage])
        return
    for at, outage in enumerate(table.rows):
        fields = struct.unpack(">6I", outage)
        if fields[0] == ident and fields[4] == 1:
            ended = struct.pack(">6I", ident, fields[1], fields[2], fields[3], 0, max(1, now - fields[3]))
            table.rows[at] = ended
            table.version = getattr(table, "version", 0) + 1
            push_everywhere(link, 18, 4, [ended])


def push_everywhere(link, kind, command, rows):
    """Rows of a table every client shares, pushed to the subscriptions
    that hold them, this connection's now, the others' from their loops."""
    def push(target):
        for row in rows:
            push_matching(target, kind, command, row)
    push(real_link(link))
    post_others(link, push)


@action("sampleRemoveResolved")
def sample_remove_resolved_action(link, request, argument):
    """The outages' "Remove Resolved" on the table every client shares:
    each removal pushed to every client's lists that hold it."""
    table = getattr(link, "db_tables", {}).get(18)
    scope = wire.read_u32(request, b"outageType", 3)
    ident = wire.read_u32(request, b"outageID", NO_ID)
    reply_action(link, request, {})
    if table is None:
        return
    field = {0: 0, 1: 1, 2: 2}.get(scope)
    gone = [row for row in table.rows
            if struct.unpack(">6I", row)[4] == 0 and (field is None or struct.unpack(">6I", row)[field] == ident)]
    table.rows[:] = [row for row in table.rows if row not in gone]
    table.version = getattr(table, "version", 0) + 1
    link.log("dbRemoveResolved", scope=scope, id=ident, removed=len(gone))
    push_everywhere(link, 18, 5, gone)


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
        oldest = link.oldest_raw[source]
        while oldest < now - CHART_DAYS * 86400:
            push_chart_row(link, 69, 5, struct.pack(">IId", source, oldest, 0.0))
            oldest += raw
        link.oldest_raw[source] = oldest


class Shared:
    """The network every connection of the server serves, its file store
    and its outages."""

    def __init__(self, seed, change_seconds):
        import filestoreserver
        self.sample = Sample(seed)
        self.links = []
        self.change_seconds = change_seconds
        self.next_change = time.monotonic() + change_seconds
        self.file_store = filestoreserver.Store({"type": TYPE["File"], "files": []})
        # Its files take ids of the network's, unique across the types.
        self.file_store.table.next_free = self.sample.new_id
        self.outages = databaseserver.DbTable({"type": 18, "recordSize": 24, "paging": "cursor",
                                               "rows": [row.hex() for row in self.sample.outage_rows]})


def shared_change(link):
    """The network's status change, once an interval whichever connection's
    loop comes first."""
    shared = link.shared
    if time.monotonic() < shared.next_change:
        return
    shared.next_change = time.monotonic() + shared.change_seconds
    change_status(link)


@action("sampleNetwork")
def sample_network_action(link, request, argument):
    """The connection joins the network of the server (made by its first
    connection): its objects, file store and outages are the same for every
    client, and what one changes is pushed to all. The chart values are
    made up to the connection's time."""
    seed = int(argument.get("seed", 1))
    change_seconds = float(argument.get("changeSeconds", 3))
    shared = SHARED.get(seed)
    if shared is None:
        shared = SHARED[seed] = Shared(seed, change_seconds)
    link.shared = shared
    link.sample = shared.sample
    link.sample_outbox = []
    shared.links = [other for other in shared.links if not other.closed] + [link]
    link.file_store = shared.file_store
    link.mirror_table = shared.file_store.table
    rows, link.oldest_raw = link.sample.chart_rows(int(time.time()))
    for number, table in rows.items():
        ACTIONS["dbTable"](link, None, {"type": number, "recordSize": 16, "rows": table, "paging": "cursor"})
    databaseserver.tables_of(link)[18] = shared.outages
    link.every(0.05, drain_outbox)
    link.every(min(change_seconds, 1.0), locked(shared_change))
    if float(argument.get("chartSeconds", CHART_SECONDS)) > 0:
        link.every(float(argument.get("chartSeconds", CHART_SECONDS)), locked(chart_tick))


@action("sampleShared")
def sample_shared_action(link, request, argument):
    """Another module's action ("run") on what every connection shares (the
    file store, the copies between it and the routers): its pushes go to
    every client."""
    ACTIONS[argument["run"]](link, request, argument.get("argument", {}))


@action("sampleStatus")
def sample_status_action(link, request, argument):
    """(0x7F000F02) the service "sys-id" changes to "status" as the
    network's own changes go (device, maps, outages follow). Answered
    first."""
    ident = wire.read_u32(request, b"sys-id", NO_ID)
    status = wire.read_u32(request, b"status", 1)
    if ident not in sample_of(link).tables[TYPE["Service"]]:
        reply_action(link, request, {"error": "no such service"})
        return
    reply_action(link, request, {})
    change_status(link, ident, status)


@action("sampleRootList")
def sample_root_list_action(link, request, argument):
    objects = [{"sys-id": number, "sys-name": name, "type": name, "ordered": name in ORDERED}
               for name, number in SAMPLE_TYPES]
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


@action("sampleRouterPoll")
def sample_router_poll_action(link, request, argument):
    """The traffic poll of a router's interfaces (0x10002): new rates for
    the device's interfaces, pushed, then the reply."""
    sample = sample_of(link)
    device = wire.read_u32(request, b"deviceID", NO_ID)
    for ident, row in sample.tables[TYPE["Zorvanix Interface"]].items():
        if row.get("deviceID") == device:
            row[INTERFACE_RX_BPS] = {"u64": sample.rng.randint(1000, 5000000)}
            row[INTERFACE_TX_BPS] = {"u64": sample.rng.randint(1000, 5000000)}
            push_row(link, "Zorvanix Interface", ident)
    reply_action(link, request, {})


def router_file_content(device, oid, name):
    """The bytes of a router's file: its name and place, then lines enough
    to take a few chunks."""
    head = "# %s on device %u (file %#x)\n" % (name, device, oid)
    lines = "".join("/interface set ether%u comment=\"line %u\"\n" % (n % 5 + 1, n) for n in range(4000))
    return (head + lines).encode("ascii")


@action("sampleDeviceJob")
def sample_device_job_action(link, request, argument):
    """A copy between a router and the store (0x10007 store to router,
    0x10008 router to store) as routerfileserver.py's job, with progress
    polled in steps; a router file copied to the store gets the file's own
    bytes. An unknown router file ends with an error."""
    import routerfileserver
    command = wire.read_u32(request, b"sys-cmd")
    if command != 0x10008:
        routerfileserver.device_job_action(link, request, {"steps": [50, 100]})
        return
    device = wire.read_u32(request, b"devid", NO_ID)
    oid = wire.read_u32(request, b"fileid", NO_ID)
    found = None
    sample = sample_of(link)
    for ident, row in sample.tables[TYPE["Zorvanix File"]].items():
        if ident in sample.router_files and row.get("deviceID") == device and row.get(ROUTER_OID) == oid:
            found = row
    if found is None:
        routerfileserver.device_job_action(link, request, {"error": "no such file on the router"})
        return
    content = router_file_content(device, oid, found["sys-name"])
    routerfileserver.device_job_action(link, request, {"steps": [50, 100], "storeFile": {
        "sys-name": found["sys-name"], "temporary": True, "content": {"hex": content.hex()}}})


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


CONTROL_FIELDS = (b"sys-cmd", b"sys-transID", b"sys-undoable", b"sys-type", b"sys-batchID")


def row_message(row, command, kind):
    message = wire.encode_fields(row)
    message[b"sys-cmd"] = wire.u32(command)
    message[b"sys-type"] = wire.u32(kind)
    return message


def apply_command(link, request):
    """Applies one object command (3 add, 4 change, 5 remove; a paste's
    nested object without "sys-cmd" is an add), pushes it and records it
    ("applied": cmd, type, id and the names of the fields sent). Answers
    (the new object's id or None, an error text or None). The types a
    scenario refuses (link.refused) answer "permission denied"."""
    request = getattr(link, "command_filter", lambda fields: fields)(request)
    kind = wire.read_u32(request, b"sys-type")
    command = wire.read_u32(request, b"sys-cmd")
    if command is None:
        command = 3
    store = getattr(link, "file_store", None)
    if store is not None and kind == store.table.type:
        return apply_file_command(link, store, command, request)
    table = sample_of(link).tables.get(kind)
    ident = wire.read_u32(request, b"sys-id", NO_ID)
    if table is None or (command in (4, 5) and ident not in table) or command not in (3, 4, 5):
        return None, "no such object"
    if kind in getattr(link, "refused", ()):
        return None, "permission denied"
    fields = {name: value for name, value in request.items() if name not in CONTROL_FIELDS}
    if command == 3:
        ident = sample_of(link).new_id()
        fields[b"sys-id"] = wire.u32(ident)
    link.log("applied", cmd=command, type=kind, id=ident,
             fields=sorted(name.decode("utf-8", "backslashreplace") for name in fields))
    sample = sample_of(link)
    before = dict(table[ident]) if ident in table else None
    if command == 5:
        del table[ident]
        link.send_fields({b"sys-cmd": wire.u32(5), b"sys-type": wire.u32(kind), b"sys-id": wire.u32(ident)})
    else:
        row = table.setdefault(ident, {})
        # The network's own values where it knows their kind, so that its
        # work reads what a client added as it reads its own.
        typed = getattr(sample, "typed", lambda kind, name, raw: {"hex": raw.hex()})
        row.update({name.decode("utf-8"): typed(kind, name, value) for name, value in fields.items()})
        if hasattr(sample, "label_new_element"):
            sample.label_new_element(link, command, kind, row)
        link.send_fields(row_message(row, command, kind))
    if hasattr(sample, "after_command"):
        sample.after_command(link, command, kind, ident, before)
    return ident, None


def apply_file_command(link, store, command, request):
    """An object command on the server's files: a rename or move (4) and a
    removal (5) of a file of the store; an add (3, a paste) makes an empty
    file. Pushed and recorded as apply_command does."""
    import mirrortable
    table = store.table
    ident = wire.read_u32(request, b"sys-id", NO_ID)
    if command in (4, 5) and table.position(ident) is None:
        return None, "no such file"
    fields = {name: value for name, value in request.items() if name not in CONTROL_FIELDS}
    if command == 3:
        ident = table.next_free()
        fields[b"sys-id"] = wire.u32(ident)
        fields.setdefault(b"size", wire.u32(0))
    link.log("applied", cmd=command, type=table.type, id=ident,
             fields=sorted(name.decode("utf-8", "backslashreplace") for name in fields))
    if command == 5:
        del table.rows[table.position(ident)]
        table.changed()
        store.contents.pop(ident, None)
        mirrortable.push(link, 5, {b"sys-id": wire.u32(ident)}, record=False)
    elif command == 4:
        row = table.rows[table.position(ident)]
        row.update(fields)
        mirrortable.push(link, 4, table.message(row), record=False)
    else:
        table.rows.append(fields)
        table.changed()
        store.contents[ident] = b""
        mirrortable.push(link, 3, table.message(fields), record=False)
    return ident, None


def faults_of(link):
    if not hasattr(link, "sample_faults"):
        link.sample_faults = []
    return link.sample_faults


@action("sampleFault")
def sample_fault_action(link, request, argument):
    fault = {"cmd": wire.read_u32(request, b"failCmd"), "type": wire.read_u32(request, b"sys-type"),
             "delayMs": wire.read_u32(request, b"delayMs", 0)}
    if b"error" in request:
        fault["error"] = request[b"error"].decode("utf-8", "replace")
    faults_of(link).append(fault)
    reply_action(link, request, {})


def take_fault(link, request):
    """The armed fault of this command, taken off the list, or None."""
    command = wire.read_u32(request, b"sys-cmd")
    kind = wire.read_u32(request, b"sys-type")
    for fault in faults_of(link):
        if fault["cmd"] == command and fault["type"] == kind:
            faults_of(link).remove(fault)
            return fault
    return None


@action("sampleSnmpTable")
def sample_snmp_table_action(link, request, argument):
    import snmptables
    reply_action(link, request, {})
    sample = sample_of(link)
    snmptables.poll(link, request, sample.tables, sample.config_id, sample.new_id)


@action("sampleObjectTest")
def sample_object_test_action(link, request, argument):
    """An object's "Test" (0x10001): recorded with what it carried, then
    refused by an armed fault or answered."""
    link.log("objectTest", type=wire.read_u32(request, b"sys-type"),
             fields={name.decode("utf-8", "backslashreplace"): value.hex() for name, value in request.items()
                     if name not in CONTROL_FIELDS})
    fault = take_fault(link, request)
    reply_action(link, request, {"error": fault["error"]} if fault and "error" in fault else {})


@action("sampleDiscovery")
def sample_discovery_action(link, request, argument):
    """A device's service discovery (0x80000001) runs until it is cancelled:
    its reply is held; a cancel (0x80000002) of that device is answered,
    then the held discovery with the error "cancelled". Both are recorded
    as "discovery" with the command and the device."""
    command = wire.read_u32(request, b"sys-cmd")
    device = wire.read_u32(request, b"sys-id")
    link.log("discovery", cmd=command, device=device)
    held = getattr(link, "held_discoveries", None)
    if held is None:
        held = link.held_discoveries = {}
    if command == 0x80000001:
        held[device] = request
        return
    reply_action(link, request, {})
    running = held.pop(device, None)
    if running is not None:
        reply_action(link, running, {"error": "cancelled"})


@action("sampleCommand")
def sample_command_action(link, request, argument):
    command = wire.read_u32(request, b"sys-cmd")
    fault = take_fault(link, request)
    if fault and "error" in fault:
        link.log("fault", cmd=command, type=wire.read_u32(request, b"sys-type"), error=fault["error"])
        reply_action(link, request, {"error": fault["error"]})
        return
    if fault and fault["delayMs"]:
        time.sleep(fault["delayMs"] / 1000.0)
    kinds = [wire.read_u32(request, b"sys-type")]
    before = snapshot_tables(link, kinds)
    ident, error = apply_command(link, request)
    if error:
        reply_action(link, request, {"error": error})
        return
    # Undoable unless the command says otherwise (the client's own
    # housekeeping does; a user's edits and batches do not say).
    if request.get(b"sys-undoable") != b"\x00":
        remember_undo(link, before)
    reply_action(link, request, {"sys-id": ident} if command == 3 else {})


# The last changes undo takes back, each the tables it touched as they were.
UNDO_DEPTH = 20


def history_of(link):
    if not hasattr(link, "sample_history"):
        link.sample_history = {"undo": [], "redo": []}
    return link.sample_history


def remember_undo(link, before):
    history = history_of(link)
    history["undo"] = (history["undo"] + [before])[-UNDO_DEPTH:]
    history["redo"] = []


@action("sampleUndo")
def sample_undo_action(link, request, argument):
    """Undo (10) or redo (11) of the last object command or batch: the
    tables it touched put back as they were (or as it left them), every
    difference pushed; "nothing to undo" (redo) when there is none.
    Recorded as "undo" (cmd)."""
    command = wire.read_u32(request, b"sys-cmd")
    history = history_of(link)
    take, give = ("undo", "redo") if command == 10 else ("redo", "undo")
    link.log("undo", cmd=command)
    if not history[take]:
        reply_action(link, request, {"error": "nothing to " + take})
        return
    state = history[take].pop()
    history[give].append(snapshot_tables(link, list(state)))
    restore_tables(link, state)
    reply_action(link, request, {})


def batches_of(link):
    if not hasattr(link, "sample_batches"):
        link.sample_batches = {"next": 700, "open": {}}
    return link.sample_batches


@action("sampleBatchOpen")
def sample_batch_open_action(link, request, argument):
    """An open-batch ("sys-cmd" 15): a new "sys-batchID"."""
    state = batches_of(link)
    ident = state["next"]
    state["next"] += 1
    state["open"][ident] = {"commands": [], "copies": None}
    reply_action(link, request, {"sys-batchID": ident})


@action("sampleBatchContainer")
def sample_batch_container_action(link, request, argument):
    """A command container (14): its "message-0", "message-1"... join the
    batch."""
    batch = batches_of(link)["open"].get(wire.read_u32(request, b"sys-batchID", NO_ID))
    if batch is None:
        reply_action(link, request, {"error": "no such batch"})
        return
    keys = sorted((name for name in request if name.startswith(b"message-")), key=lambda name: int(name[8:]))
    commands = [wire.unflatten(request[name]) for name in keys]
    if any(command is None for command in commands):
        reply_action(link, request, {"error": "malformed command"})
        return
    batch["commands"].extend(commands)
    reply_action(link, request, {})


def snapshot_tables(link, kinds=None):
    """The tables (those of the kinds given, else all) as they are now."""
    tables = sample_of(link).tables
    return {kind: {ident: dict(row) for ident, row in rows.items()} for kind, rows in tables.items()
            if kinds is None or kind in kinds}


def restore_tables(link, before):
    """Puts the tables back as they were, pushing every difference."""
    tables = sample_of(link).tables
    for kind, rows in before.items():
        table = tables[kind]
        for ident in list(table):
            if ident not in rows:
                del table[ident]
                link.send_fields({b"sys-cmd": wire.u32(5), b"sys-type": wire.u32(kind), b"sys-id": wire.u32(ident)})
        for ident, row in rows.items():
            if table.get(ident) != row:
                known = ident in table
                table[ident] = dict(row)
                link.send_fields(row_message(row, 4 if known else 3, kind))


@action("sampleBatchClose")
def sample_batch_close_action(link, request, argument):
    """A close-batch (16): the commands applied in order, or none when one
    fails (the tables put back and the error answered). With "sys-copy"
    nothing changes: the reply carries copies of the objects the commands
    name, as "message-0"... with "sys-last"; with "sys-paste" the nested
    objects are added. Recorded as "batchClose" (copy, paste, count)."""
    state = batches_of(link)
    ident = wire.read_u32(request, b"sys-batchID", NO_ID)
    batch = state["open"].get(ident)
    if batch is None:
        reply_action(link, request, {"error": "no such batch"})
        return
    copy = request.get(b"sys-copy") == b"\x01"
    paste = request.get(b"sys-paste") == b"\x01"
    link.log("batchClose", batch=ident, copy=copy, paste=paste, count=len(batch["commands"]))
    if copy:
        tables = sample_of(link).tables
        fields = {}
        for index, command in enumerate(batch["commands"]):
            kind = wire.read_u32(command, b"sys-type")
            row = tables.get(kind, {}).get(wire.read_u32(command, b"sys-id", NO_ID))
            if row is not None:
                copied = wire.encode_fields(row)
                copied[b"sys-type"] = wire.u32(kind)
                fields["message-%u" % len(fields)] = {"hex": wire.flatten(copied).hex()}
        fields["sys-last"] = True
        del state["open"][ident]
        reply_action(link, request, fields)
        return
    del state["open"][ident]
    before = snapshot_tables(link)
    for command in batch["commands"]:
        _, error = apply_command(link, command)
        if error:
            restore_tables(link, before)
            reply_action(link, request, {"error": error})
            return
    # Undo takes the whole batch back.
    kinds = {wire.read_u32(command, b"sys-type") for command in batch["commands"]}
    remember_undo(link, {kind: rows for kind, rows in before.items() if kind in kinds})
    reply_action(link, request, {})


def scenario(seed=1):
    charts = [{"match": {"sys-cmd": 8, "sys-type": number}, "actions": [{"dbSubscribe": {}}]}
              for number in CHART_TABLES]
    charts += [{"match": {"sys-cmd": 2, "sys-type": number}, "actions": [{"dbPage": {}}]} for number in CHART_TABLES]
    charts += [{"match": {"sys-cmd": 9, "sys-type": number}, "actions": [{"dbUnsubscribe": {}}]}
               for number in CHART_TABLES]
    # The outage table (18, a number no object type has): its queries,
    # "Remove Resolved".
    query = {"present": True}
    charts += [{"match": {"sys-cmd": 8, "sys-type": 18, "queryType": query}, "actions": [{"dbSubscribe": {}}]},
               {"match": {"sys-cmd": 2, "sys-type": 18, "queryType": query}, "actions": [{"dbPage": {}}]},
               {"match": {"sys-cmd": 9, "sys-type": 18, "queryType": query}, "actions": [{"dbUnsubscribe": {}}]},
               {"match": {"sys-cmd": 0x10001, "sys-type": 18}, "actions": [{"sampleRemoveResolved": {}}]}]
    # Device and service commands (discovery, reprobe, ack, unack, upgrade,
    # reboot, reconnect) and the MAC mappings' refresh: answered.
    commands = [{"match": {"sys-cmd": code}, "actions": [{"reply": {}}]}
                for code in (0x80000001, 0x80000002, 0x80000003, 0x80000004, 0x80000005, 0x80000008, 0x80000009,
                             0x8000000A, 0x10001)]
    commands.insert(0, {"match": {"sys-cmd": 0x10001, "sys-type": TYPE["Notification"]},
                        "actions": [{"sampleObjectTest": {}}]})
    commands[0:0] = [{"match": {"sys-cmd": 0x10001, "sys-type": number}, "actions": [{"sampleSnmpTable": {}}]}
                     for name, number in TYPES if name.startswith("Snmp ") and 501 <= number <= 511]
    # The router tables' fetches (0x10001, above), traffic polls and package
    # commands: answered; the polls also push new interface rates.
    commands += [{"match": {"sys-cmd": 0x10002, "sys-type": TYPE["Zorvanix Interface"]},
                  "actions": [{"sampleRouterPoll": {}}]}]
    commands += [{"match": {"sys-cmd": code, "sys-type": kind}, "actions": [{"reply": {}}]}
                 for kind in ROUTER_TYPES for code in (0x10002, 0x1000A, 0x1000C, 0x1000D, 0x1000E)]
    commands[0:0] = [{"match": {"sys-cmd": code, "sys-type": TYPE["Device"]}, "actions": [{"sampleDiscovery": {}}]}
                     for code in (0x80000001, 0x80000002)]
    # The file store's table and commands, and the copies between it and a
    # router, all on the type "File".
    files = [{"match": {"sys-cmd": 2, "sys-type": TYPE["File"]}, "actions": [{"sampleShared": {"run": "tablePage"}}]}]
    files += [{"match": {"sys-cmd": code, "sys-type": TYPE["File"]},
               "actions": [{"sampleShared": {"run": "fileStoreCommand"}}]}
              for code in range(0x10001, 0x10007)]
    files += [{"match": {"sys-cmd": code, "sys-type": TYPE["File"]}, "actions": [{"sampleDeviceJob": {}}]}
              for code in (0x10007, 0x10008)]
    files += [{"match": {"sys-cmd": code, "sys-type": TYPE["File"]}, "actions": [{"sampleShared": {"run": action}}]}
              for code, action in ((0x10009, "deviceCancel"), (0x1000A, "deviceStatus"), (0x1000B, "deviceFolder"))]
    # The routers' live monitors: the spectral scan of a wireless interface
    # (made by formula) and the traffic monitor's flows.
    monitors = [{"match": {"sys-cmd": code, "sys-type": TYPE["Tool"]},
                 "actions": [{"spectralScan": {"generate": {"bins": 200, "rate": 10, "from": 2400, "to": 2500}}}]}
                for code in (0x1000C, 0x1000D, 0x1000E)]
    monitors += [{"match": {"sys-cmd": code, "sys-type": TYPE["Zorvanix Torch"]}, "actions": [{"torch": TORCH}]}
                 for code in (0x80000001, 0x80000002, 0x10001)]
    return {
        "plugins": ["sessionserver.py", "databaseserver.py", "samplenetwork.py", "toolserver.py", "mirrortable.py",
                    "filestoreserver.py", "routerfileserver.py", "routermonitors.py"],
        "connections": 0,
        # The network, with the server's file store (type "File", empty at
        # first), is the same for every connection.
        "onConnect": [{"sampleNetwork": {"seed": seed, "changeSeconds": 3}}],
        "handlers": [
            {"match": {"sys-cmd": 12}, "actions": [{"login": {"username": "admin", "password": "", "rootType": 1}}]},
            {"match": {"sys-cmd": 2, "sys-type": 1}, "actions": [{"sampleRootList": {}}]},
        ] + charts + files + monitors + [
            {"match": {"sys-cmd": 8}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 9}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 2}, "actions": [{"samplePage": {}}]},
            {"match": {"sys-cmd": 1}, "actions": [{"sampleGet": {}}]},
            {"match": {"sys-cmd": 0}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 65547}, "actions": [{"sampleAgentCall": {}}]},
        ] + [
            {"match": {"sys-cmd": command, "sys-type": TYPE["Tool"]},
             "actions": [{"terminal": {"banner": "\r\nSample router console (it echoes what you type)\r\n\r\n> "}}]}
            for command in range(0x10003, 0x10008)
        ] + [
            {"match": {"sys-cmd": command, "sys-type": TYPE["Tool"]},
             "actions": [{"btest": {"id": 1, "polls": [{"status": 0}] + [
                 {"status": 5, "tx": [40000000 + 1000000 * (n % 7)], "rx": [30000000 + 1500000 * (n % 5)]}
                 for n in range(600)] + [{"status": 8}]}}]}
            for command in range(0x10008, 0x1000B)
        ] + [
            {"match": {"sys-cmd": 65539}, "actions": [{"samplePanel": {}}]},
            {"match": {"sys-cmd": 0x7F000F01}, "actions": [{"sampleFault": {}}]},
            {"match": {"sys-cmd": 0x7F000F02}, "actions": [{"sampleStatus": {}}]},
            {"match": {"sys-cmd": 3}, "actions": [{"sampleCommand": {}}]},
            {"match": {"sys-cmd": 4}, "actions": [{"sampleCommand": {}}]},
            {"match": {"sys-cmd": 5}, "actions": [{"sampleCommand": {}}]},
            {"match": {"sys-cmd": 15}, "actions": [{"sampleBatchOpen": {}}]},
            {"match": {"sys-cmd": 14}, "actions": [{"sampleBatchContainer": {}}]},
            {"match": {"sys-cmd": 16}, "actions": [{"sampleBatchClose": {}}]},
            {"match": {"sys-cmd": 10}, "actions": [{"sampleUndo": {}}]},
            {"match": {"sys-cmd": 11}, "actions": [{"sampleUndo": {}}]},
        ] + commands,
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
