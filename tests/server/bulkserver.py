"""Large tables made by formula, for the benchmarks: rows are built when a
page asks for them, so a scenario names 100,000 rows in one line.

  {"bulkTable": {"type": 10, "count": 50000, "form": "device"}}
      the connection's table of that type: ids 1..count, each row made from
      its id by the form ("device" or "service", below).
  {"bulkPage": {"maxBytes": 61440}}
      answers a get-all ("sys-cmd" 2) of the request's "sys-type" as the
      table plugin does: the rows from the request's "sys-id" (-1: the
      first) as "message-0"... while the reply stays within maxBytes, and
      "sys-nextID" the next id or -1. Records {"event": "bulkPage", "type":
      n, "first": id, "objects": n}.

Forms: "device": a name, one address 10.x.y.z from the id, a type, a status,
a custom field and probing on; "service": a name, the device id / 2, a
probe, a port, a status and a 64-bit value.
"""

import struct

import wire
from scenario import action

NO_ID = 0xFFFFFFFF


def device_row(ident):
    return {
        b"sys-id": wire.u32(ident),
        b"sys-name": b"device-%u" % ident,
        b"addresses": bytes([10, (ident >> 16) & 255, (ident >> 8) & 255, ident & 255]),
        b"typeID": wire.u32(1 + ident % 7),
        b"status": wire.u32(ident % 4),
        b"customField1": b"rack %u" % (ident % 100),
        b"probeEnabled": b"\x01",
    }


def service_row(ident):
    return {
        b"sys-id": wire.u32(ident),
        b"sys-name": b"service-%u" % ident,
        b"deviceID": wire.u32((ident + 1) // 2),
        b"probeID": wire.u32(1 + ident % 5),
        b"probePort": wire.u32(80 + ident % 3),
        b"status": wire.u32(ident % 4),
        b"value": struct.pack("<Q", ident * 1000),
    }


FORMS = {"device": device_row, "service": service_row}


@action("bulkTable")
def bulk_table_action(link, request, argument):
    if not hasattr(link, "bulk_tables"):
        link.bulk_tables = {}
    link.bulk_tables[int(argument["type"])] = (int(argument.get("count", 0)), FORMS[argument.get("form", "device")])


@action("bulkPage")
def bulk_page_action(link, request, argument):
    kind = wire.read_u32(request, b"sys-type")
    count, form = link.bulk_tables[kind]
    limit = int(argument.get("maxBytes", 61440))
    first = wire.read_u32(request, b"sys-id", NO_ID)
    ident = 1 if first == NO_ID else max(first, 1)
    fields = {b"sys-cmd": wire.u32(7), b"sys-nextID": wire.u32(NO_ID)}
    if b"sys-transID" in request:
        fields[b"sys-transID"] = request[b"sys-transID"]
    size = len(wire.flatten(fields))
    objects = 0
    while ident <= count:
        name = b"message-%u" % objects
        value = wire.flatten(form(ident))
        grown = size + 1 + len(name) + 2 + len(value)
        if grown > limit:
            break
        fields[name] = value
        size = grown
        objects += 1
        ident += 1
    if ident <= count:
        fields[b"sys-nextID"] = wire.u32(ident)
    link.log("bulkPage", type=kind, first=first, objects=objects)
    link.send_fields(fields)
