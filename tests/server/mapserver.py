"""Network maps for the map tests and benchmarks: the sample network's
handlers (samplenetwork.py) over tables that a scenario lists, or that are
generated as a grid of devices.

  {"mapNetwork": {"objects": {"Device": [{fields}, ...], ...},
                  "grid": {...}, "panel": true}}
      sets the connection's tables: the objects by type name (each with its
      "sys-id"), a "Server Configuration" unless one is given, and, with
      "grid", a generated map (below). With "panel", the panel "Main"
      showing the first "Network Map".
  "grid": {"columns": 20, "rows": 20, "spacing": 90, "links": 760,
           "labels": true, "parents": "left", "seed": 1, "mapId": 500}
      a map of columns x rows devices (every one on the map, up with a few
      partially down, down and acknowledged), each with a "Label" of its
      name and address when "labels"; links between neighbours, along the
      rows first, then down the columns, at most "links" of them (all when
      absent); with "parents": "left" each device depends on its left
      neighbour, "diagonal" on the one above and left of it, "cycle" makes
      the first row's devices depend on each other in a ring.
  {"mapRootList": {}}
      the root list: every type of the tables.
  "refuse": ["Network Map Element", ...]
      commands on objects of these types are answered "permission denied"
      (alone or in a batch, which then changes nothing).
  "torch": {...}
      adds the type "Zorvanix Torch" (780) and serves the traffic monitor
      on it: routermonitors.py's "torch" action with this argument.

"Label", "Snmp Interface" and "Zorvanix Interface" travel with one-byte
keys (the client's compact keys): their fields given by name are sent under
those keys ("expanded" of a "Label" as "\x01"). A value {"repeat": [text,
n]} is the text n times.

  python3 tests/server/mapserver.py NETWORK [CONNECTIONS]
      writes the scenario serving the network (the mapNetwork argument as
      JSON) to standard output; CONNECTIONS 0 serves any number.

Object ids are unique across the types; the type numbers are those of the
sample network, with "Snmp Interface" 29 and "Zorvanix Interface" 30.
  {"mapCommand": {}}
      sampleCommand (add, change, remove: applied, pushed and recorded as
      "applied") with the fields of the compact types named as above; the
      batches (15, 14, 16) are samplenetwork.py's, with the same names.
  {"sampleFault": {}}
      samplenetwork.py's: the next object command of a kind refused with an
      error or answered late (0x7F000F01).
  {"mapDeviceCommand": {}}
      a device's reprobe, ack or unack: recorded as "deviceCommand".
  {"mapDiscover": {}}
      a map's discover command (0x80000001): recorded as "discover" with the
      map's id and every field sent ({name: hex}), and answered. The scans
      it would start are the test's to push (object commands on "Discover
      Info").

Everything else (pages, get, the panel query) is the sample network's:
samplePage, sampleGet, samplePanel.
"""

import random

import samplenetwork  # noqa: F401  (registers the sample's actions)
import wire
from scenario import ACTIONS, action, reply_action

TYPES = samplenetwork.TYPES + [("Snmp Interface", 35), ("Zorvanix Interface", 36)]
# Listed only for a network with "torch".
TORCH_TYPE = ("Zorvanix Torch", 780)
TYPE = {name: number for name, number in TYPES + [TORCH_TYPE]}
samplenetwork.TYPE.update(TYPE)


# The compact keys of the types that travel with them, in key order.
COMPACT = {
    "Label": ["linkID", "expanded"],
    "Snmp Interface": [
        "agentID", "addr", "oid", "updateTime", "ifIndex", "type", "mtu", "speed", "physAddress", "adminStatus",
        "operStatus", "lastChange", "inOctets", "inUnicastPackets", "inNonUnicastPackets", "inDiscards", "inErrors",
        "inUnknownProtos", "outOctets", "outUnicastPackets", "outNonUnicastPackets", "outDiscards", "outErrors",
        "outQueueLen", "mediaOid", "inOctetsRate", "inUnicastPacketsRate", "inNonUnicastPacketsRate",
        "inDiscardsRate", "inErrorsRate", "inUnknownProtosRate", "outOctetsRate", "outUnicastPacketsRate",
        "outNonUnicastPacketsRate", "outDiscardsRate", "outErrorsRate"],
    "Zorvanix Interface": [
        "oid", "sessionID", "name", "type", "mtu", "disabled", "running", "dynamic", "comment", "rate", "speedBps",
        "hwaddr", "inOctets", "outOctets", "inPackets", "outPackets", "inDiscards", "outDiscards", "inErrors",
        "outErrors", "answRxP", "answTxP", "answRxB", "answTxB"],
}


def compact(type_name, fields):
    names = COMPACT.get(type_name, [])
    return {chr(names.index(name)) if name in names else name: repeated(value) for name, value in fields.items()}


def repeated(value):
    """{"repeat": [text, n]}: the text n times (long values without a long
    scenario)."""
    if isinstance(value, dict) and list(value) == ["repeat"]:
        text, count = value["repeat"]
        return text * count
    return value


class Tables:
    def __init__(self, argument):
        self.types = TYPES + ([TORCH_TYPE] if "torch" in argument else [])
        self.tables = {number: {} for _, number in self.types}
        self.next_id = samplenetwork.FIRST_OBJECT_ID
        self.panel_id = samplenetwork.NO_ID
        for name, rows in argument.get("objects", {}).items():
            for row in rows:
                self.tables[TYPE[name]][row["sys-id"]] = compact(name, row)
                self.next_id = max(self.next_id, row["sys-id"] + 1)
        if not self.tables[TYPE["Server Configuration"]]:
            self.add("Server Configuration", {"sys-name": "Server Configuration", "currentSeconds": 0})
        if "grid" in argument:
            self.grid(argument["grid"])
        if argument.get("panel"):
            maps = sorted(self.tables[TYPE["Network Map"]])
            self.panel_id = self.add("Panel", {"sys-name": "Main", "type": "Panel Element", "titleBars": True})
            top = self.add("Panel Element", {"sys-name": "", "panelID": self.panel_id,
                                             "objID": maps[0] if maps else samplenetwork.NO_ID})
            self.tables[TYPE["Panel"]][self.panel_id]["topElementID"] = top

    def new_id(self):
        ident = self.next_id
        self.next_id += 1
        return ident

    def add(self, type_name, fields):
        ident = fields.get("sys-id") or self.new_id()
        fields["sys-id"] = ident
        self.tables[TYPE[type_name]][ident] = compact(type_name, fields)
        return ident

    def grid(self, shape):
        rng = random.Random(shape.get("seed", 1))
        columns = shape.get("columns", 20)
        rows = shape.get("rows", 20)
        spacing = shape.get("spacing", 90)
        fields = {"sys-name": "Grid", "status": 1, "defaultZoom": 100}
        if shape.get("mapId"):
            fields["sys-id"] = shape["mapId"]
        map_id = self.add("Network Map", fields)
        device_type = self.add("Device Type", {"sys-name": "Router"})
        elements = {}
        devices = {}
        for row in range(rows):
            for column in range(columns):
                status = rng.choice([1] * 12 + [2, 3, 4])
                address = bytes([10, row // 250, row % 250, 1 + column % 250])
                device = self.add("Device", {"sys-name": "dev-%d-%d" % (row, column), "status": status,
                                             "typeID": device_type, "addresses": {"hex": address.hex()}})
                element = {"sys-name": "", "mapID": map_id, "type": 0, "itemType": 0, "itemID": device,
                           "itemX": 60 + column * spacing, "itemY": 40 + row * spacing}
                if shape.get("labels", True):
                    element["labelID"] = self.add("Label", {"sys-name": "", "deviceID": device,
                                                            "expanded": "[Device.Name]\r\n%d.%d.%d.%d" % tuple(address)})
                elements[(row, column)] = self.add("Network Map Element", element)
                devices[(row, column)] = device
                self.tables[TYPE["Device"]][device]["netMapIDs"] = {"u32s": [map_id]}
                self.tables[TYPE["Device"]][device]["netMapElementIDs"] = {"u32s": [elements[(row, column)]]}
        pairs = [((r, c), (r, c + 1)) for r in range(rows) for c in range(columns - 1)]
        pairs += [((r, c), (r + 1, c)) for r in range(rows - 1) for c in range(columns)]
        for first, second in pairs[:shape.get("links", len(pairs))]:
            self.add("Network Map Element", {"sys-name": "", "mapID": map_id, "type": 1,
                                             "linkFrom": elements[first], "linkTo": elements[second]})
        parents = shape.get("parents")
        for (row, column), device in devices.items():
            wanted = []
            if parents == "left" and column > 0:
                wanted = [devices[(row, column - 1)]]
            elif parents == "diagonal" and row > 0 and column > 0:
                wanted = [devices[(row - 1, column - 1)]]
            elif parents == "cycle" and row == 0:
                wanted = [devices[(0, (column + 1) % columns)]]
            if wanted:
                self.tables[TYPE["Device"]][device]["parentIDs"] = {"u32s": wanted}


@action("mapNetwork")
def map_network_action(link, request, argument):
    link.sample = Tables(argument)
    link.refused = {TYPE[name] for name in argument.get("refuse", [])}
    link.command_filter = rename_compact


def rename_compact(request):
    """The fields of the compact types under their one-byte keys."""
    kind = wire.read_u32(request, b"sys-type")
    name = next((type_name for type_name, number in TYPES if number == kind), None)
    names = COMPACT.get(name, [])
    renamed = {}
    for key, value in request.items():
        text = key.decode("utf-8", "replace")
        renamed[chr(names.index(text)).encode() if text in names else key] = value
    return renamed


@action("mapCommand")
def map_command_action(link, request, argument):
    """sampleCommand (compact fields renamed by the connection's filter)."""
    ACTIONS["sampleCommand"](link, request, argument)


@action("mapDeviceCommand")
def map_device_command_action(link, request, argument):
    """A device command (reprobe, ack, unack): recorded and answered."""
    link.log("deviceCommand", cmd=wire.read_u32(request, b"sys-cmd"), id=wire.read_u32(request, b"sys-id"))
    reply_action(link, request, {})


@action("mapDiscover")
def map_discover_action(link, request, argument):
    fields = {name.decode("utf-8", "backslashreplace"): value.hex() for name, value in request.items()
              if name not in (b"sys-cmd", b"sys-transID", b"sys-undoable")}
    link.log("discover", cmd=wire.read_u32(request, b"sys-cmd"), type=wire.read_u32(request, b"sys-type"),
             id=wire.read_u32(request, b"sys-id"), fields=fields)
    reply_action(link, request, {})


@action("mapRootList")
def map_root_list_action(link, request, argument):
    objects = [{"sys-id": number, "sys-name": name, "type": name, "ordered": name == "Device Type"}
               for name, number in link.sample.types]
    ACTIONS["pages"](link, request, {"objects": objects, "size": 100})


def scenario(network, connections=1):
    """A scenario serving the network (the mapNetwork argument). Its "files"
    (filestoreserver.py's files) make the server's file store, of type
    "File"."""
    plugins = ["sessionserver.py", "mapserver.py"]
    on_connect = [{"mapNetwork": network}]
    handlers = []
    if "files" in network:
        plugins += ["mirrortable.py", "filestoreserver.py"]
        on_connect.insert(0, {"fileStore": {"type": TYPE["File"], "files": network["files"]}})
        handlers += [
            {"match": {"sys-cmd": 2, "sys-type": TYPE["File"]}, "actions": [{"tablePage": {}}]},
            {"match": {"sys-type": TYPE["File"], "sys-cmd": 0x10001}, "actions": [{"fileStoreCommand": {}}]},
            {"match": {"sys-type": TYPE["File"], "sys-cmd": 0x10002}, "actions": [{"fileStoreCommand": {}}]},
            {"match": {"sys-type": TYPE["File"], "sys-cmd": 0x10003}, "actions": [{"fileStoreCommand": {}}]},
            {"match": {"sys-type": TYPE["File"], "sys-cmd": 0x10004}, "actions": [{"fileStoreCommand": {}}]},
            {"match": {"sys-type": TYPE["File"], "sys-cmd": 0x10005}, "actions": [{"fileStoreCommand": {}}]},
        ]
    if "torch" in network:
        plugins.append("routermonitors.py")
        handlers += [{"match": {"sys-type": TORCH_TYPE[1], "sys-cmd": command}, "actions": [{"torch": network["torch"]}]}
                     for command in (0x80000001, 0x80000002, 0x10001)]
    return {
        "plugins": plugins,
        "connections": connections,
        "onConnect": on_connect,
        "handlers": handlers + [
            {"match": {"sys-cmd": 12}, "actions": [{"login": {"username": "admin", "password": "", "rootType": 1}}]},
            {"match": {"sys-cmd": 2, "sys-type": 1}, "actions": [{"mapRootList": {}}]},
            {"match": {"sys-cmd": 8}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 9}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 2}, "actions": [{"samplePage": {}}]},
            {"match": {"sys-cmd": 1}, "actions": [{"sampleGet": {}}]},
            {"match": {"sys-cmd": 0}, "actions": [{"reply": {}}]},
            {"match": {"sys-cmd": 65539, "sys-type": 3}, "actions": [{"samplePanel": {}}]},
            {"match": {"sys-cmd": 0x7F000F01}, "actions": [{"sampleFault": {}}]},
            {"match": {"sys-cmd": 3}, "actions": [{"mapCommand": {}}]},
            {"match": {"sys-cmd": 4}, "actions": [{"mapCommand": {}}]},
            {"match": {"sys-cmd": 5}, "actions": [{"mapCommand": {}}]},
            {"match": {"sys-cmd": 15}, "actions": [{"sampleBatchOpen": {}}]},
            {"match": {"sys-cmd": 14}, "actions": [{"sampleBatchContainer": {}}]},
            {"match": {"sys-cmd": 16}, "actions": [{"sampleBatchClose": {}}]},
            {"match": {"sys-cmd": 0x80000001, "sys-type": TYPE["Network Map"]}, "actions": [{"mapDiscover": {}}]},
            {"match": {"sys-cmd": 0x80000003}, "actions": [{"mapDeviceCommand": {}}]},
            {"match": {"sys-cmd": 0x80000004}, "actions": [{"mapDeviceCommand": {}}]},
            {"match": {"sys-cmd": 0x80000005}, "actions": [{"mapDeviceCommand": {}}]},
        ],
    }


if __name__ == "__main__":
    import json
    import sys
    network = json.loads(sys.argv[1]) if len(sys.argv) > 1 else {"grid": {}}
    connections = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    json.dump(scenario(network, connections), sys.stdout)
