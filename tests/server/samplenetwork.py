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
  - the network's routers are managed routers (connected but one, one in
    secure mode) of two architectures, with router software versions to
    upgrade to, a few packages (one inside a bundle) and a device group;
    the MAC addresses the routers saw; two days of outages of the services
    in the outage table (18), read with its four queries;
  - every few seconds a service changes its status (mostly back to up),
    and its device, the device's networks and the maps follow: pushed as
    changes; a service going down starts an outage, one coming back ends
    it, both pushed to the outage lists that show them.
  - the tools ping, traceroute, SNMP walk, terminal and bandwidth test; the
    server answers the client's ping and traceroute calls as the network
    would (its devices answer in a few milliseconds, through their network's
    router), its SNMP calls from each device's system group and interface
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
      builds the network on the connection and starts the status changes
      and the chart values.
  {"sampleRootList": {}}     the root list: every type of the network
  {"samplePage": {}}         a get-all ("sys-cmd" 2) of the request's type
  {"samplePanel": {}}        the panel query: "panelID" of "Main"
  {"sampleGet": {}}          a get ("sys-cmd" 1) of one object by "sys-id"
  {"sampleCommand": {}}      add, change, remove (3, 4, 5): applied, pushed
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
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import databaseserver  # noqa: E402
import wire  # noqa: E402
from databaseserver import push_matching  # noqa: E402
from scenario import ACTIONS, action, reply_action  # noqa: E402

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
ROUTER_TYPES = [number for _, number in TYPES if 601 <= number <= 649] + [25, 34]
ORDERED = ("Device Type", "Chart Line")
TYPE = {name: number for name, number in TYPES}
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


class Sample:
    def __init__(self, seed):
        self.seed = seed
        self.rng = random.Random(seed)
        self.tables = {number: {} for _, number in TYPES}
        # Object ids are unique across all types, as a server's are (fields such as a panel element's "objID" name
        # an object by id alone); they start above the root list's ids, which are the type numbers.
        self.next_id = FIRST_OBJECT_ID
        self.now = int(time.time())
        self.build()
        # Last, so that the ids of everything before stay as they were.
        self.build_notifications()
        self.build_functions()
        self.build_router_interfaces()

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
        for offset, (oid, name, container, kind) in enumerate(rows):
            ident = ROUTER_FILE_FIRST_ID + offset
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
    follow_outage(link, ident, row, now)
    device = row["deviceID"]
    sample.recount_device(device)
    push_row(link, "Device", device)
    for map_id in sample.maps:
        before = sample.tables[TYPE["Network Map"]][map_id]["status"]
        sample.recount_map(map_id)
        push_row(link, "Network Map", map_id)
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
                 for ident, row in sample.tables[TYPE["Device"]].items()}
    if host not in addresses:
        return None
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
        if bytes.fromhex(row["addresses"]["hex"])[:4] != host:
            continue
        router = bool(row.get("zorvanix"))
        system = "1.3.6.1.2.1.1."
        variables = [
            {"oid": system + "1.0", "type": 4, "value": "Sample %s" % ("router" if router else "device")},
            {"oid": system + "2.0", "type": 6, "value": "1.3.6.1.4.1.8072.3.2.10"},
            {"oid": system + "3.0", "type": 67, "value": max(0, int(time.time()) - sample.now + 86400) * 100},
            {"oid": system + "4.0", "type": 4, "value": "admin"},
            {"oid": system + "5.0", "type": 4, "value": row["sys-name"]},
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
    its lasting one; the outage lists that show it get the push."""
    table = getattr(link, "db_tables", {}).get(18)
    if table is None:
        return
    sample = sample_of(link)
    device = row["deviceID"]
    map_id = sample.maps[1 + sample.network_of_device[device]]
    if row["status"] == 2:
        outage = struct.pack(">6I", ident, device, map_id, now, 1, 0)
        table.rows.append(outage)
        push_matching(link, 18, 3, outage)
        return
    for at, outage in enumerate(table.rows):
        fields = struct.unpack(">6I", outage)
        if fields[0] == ident and fields[4] == 1:
            ended = struct.pack(">6I", ident, fields[1], fields[2], fields[3], 0, max(1, now - fields[3]))
            table.rows[at] = ended
            push_matching(link, 18, 4, ended)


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
    ACTIONS["dbTable"](link, None, {"type": 18, "recordSize": 24, "paging": "cursor",
                                    "rows": [row.hex() for row in link.sample.outage_rows]})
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
    for row in sample_of(link).tables[TYPE["Zorvanix File"]].values():
        if row.get("deviceID") == device and row.get(ROUTER_OID) == oid:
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
    if command == 5:
        del table[ident]
        link.send_fields({b"sys-cmd": wire.u32(5), b"sys-type": wire.u32(kind), b"sys-id": wire.u32(ident)})
        return ident, None
    row = table.setdefault(ident, {})
    row.update({name.decode("utf-8"): {"hex": value.hex()} for name, value in fields.items()})
    link.send_fields(row_message(row, command, kind))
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
               {"match": {"sys-cmd": 0x10001, "sys-type": 18}, "actions": [{"dbRemoveResolved": {}}]}]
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
    files = [{"match": {"sys-cmd": 2, "sys-type": TYPE["File"]}, "actions": [{"tablePage": {}}]}]
    files += [{"match": {"sys-cmd": code, "sys-type": TYPE["File"]}, "actions": [{"fileStoreCommand": {}}]}
              for code in range(0x10001, 0x10007)]
    files += [{"match": {"sys-cmd": code, "sys-type": TYPE["File"]}, "actions": [{"sampleDeviceJob": {}}]}
              for code in (0x10007, 0x10008)]
    files += [{"match": {"sys-cmd": code, "sys-type": TYPE["File"]}, "actions": [{action: {}}]}
              for code, action in ((0x10009, "deviceCancel"), (0x1000A, "deviceStatus"), (0x1000B, "deviceFolder"))]
    return {
        "plugins": ["sessionserver.py", "databaseserver.py", "samplenetwork.py", "toolserver.py", "mirrortable.py",
                    "filestoreserver.py", "routerfileserver.py"],
        "connections": 0,
        # The server's file store (type "File"), empty at first.
        "onConnect": [{"fileStore": {"type": TYPE["File"], "files": []}},
                      {"sampleNetwork": {"seed": seed, "changeSeconds": 3}}],
        "handlers": [
            {"match": {"sys-cmd": 12}, "actions": [{"login": {"username": "admin", "password": "", "rootType": 1}}]},
            {"match": {"sys-cmd": 2, "sys-type": 1}, "actions": [{"sampleRootList": {}}]},
        ] + charts + files + [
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
