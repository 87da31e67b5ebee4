"""Actions for the database query tests: server tables of fixed-size
binary rows (the outages, the chart values), their subscriptions, page
reads and pushes.

  {"dbTable": {"type": 18, "recordSize": 24, "rows": ["hex", ...]}}
  {"dbTable": {"type": 18, "recordSize": 24,
               "generate": {"kind": "outage", "count": 2560}}}
      sets the connection's table of that type: rows given in hex (each
      exactly recordSize bytes), or generated. Generated row i (from 0):
        "outage"   six big-endian u32: serviceID i + 1, deviceID
                   100 + i % 7, mapID 1 + i % 3, time 1000000 + i,
                   status i % 2, duration 0 when active else 60 + i
        "counter"  the big-endian u32 i + 1, then zero bytes up to
                   recordSize
  {"dbSubscribe": {"first": 1}}
      answers a subscribe ("sys-cmd" 8) with a new "subscriptionID" (1, 2,
      ... on each connection; "first" sets the next one) and records
      {"event": "dbSubscribe", "type": t, "queryType": "...", "params": [..],
       "subscriptionID": n}.
  {"dbPage": {}}    or {"dbPage": {"error": "text"}}
      answers a page read ("sys-cmd" 2) from the table of the request's
      "sys-type": "data" the rows concatenated and "count" their number, at
      most 61440 // recordSize rows. Parameter convention: the last value of
      "queryParams" is the number of rows the client already holds, and the
      page starts with the row at that index; a value of 2^32 or more, or no
      parameters, asks for the first page. Records {"event": "dbPage",
      "type": t, "start": s, "count": n}. With "error" (or without the
      table) an error reply instead.
  {"dbPush": {"type": 18, "cmd": 3, "subscription": 1, "row": "hex"}}
      a push: "sys-type", "sys-cmd", "subscriptionID" (by default the
      latest subscription of the type) and "data": the row given in hex, or
      {"generated": i} the generated row i of the table, or none (a reset,
      19, carries none). Goes out at once, also while a page reply is held
      back with {"defer": {"dbPage": {}}}.
  {"dbUnsubscribe": {}}
      an unsubscribe ("sys-cmd" 9): drops the oldest subscription of the
      same type, query type and parameters, records {"event":
      "dbUnsubscribe", "type": t, "queryType": "...", "params": [..],
      "subscriptionID": n or null} and answers with an empty reply.
"""

import struct

import wire
from scenario import action, reply_action

PAGE_BYTES = 61440
NO_POSITION = 1 << 32


class DbTable:
    def __init__(self, shape):
        self.type = int(shape["type"])
        self.record_size = int(shape["recordSize"])
        self.kind = None
        if "generate" in shape:
            generate = shape["generate"]
            self.kind = generate.get("kind", "counter")
            self.rows = [self.generated(i) for i in range(int(generate["count"]))]
        else:
            self.rows = [bytes.fromhex(text) for text in shape.get("rows", [])]
        for row in self.rows:
            if len(row) != self.record_size:
                raise ValueError("a row of %u bytes in a table of %u-byte rows" % (len(row), self.record_size))

    def generated(self, i):
        if (self.kind or "counter") == "outage":
            status = i % 2
            row = struct.pack(">6I", i + 1, 100 + i % 7, 1 + i % 3, 1000000 + i, status, 0 if status else 60 + i)
        else:
            row = struct.pack(">I", (i + 1) & 0xFFFFFFFF)
        return (row + bytes(self.record_size))[:self.record_size]


def tables_of(link):
    if not hasattr(link, "db_tables"):
        link.db_tables = {}
        link.db_subscriptions = []
        link.db_next_subscription = 1
    return link.db_tables


def query_of(request):
    raw = request.get(b"queryParams", b"")
    params = [struct.unpack("<Q", raw[at:at + 8])[0] for at in range(0, len(raw) - len(raw) % 8, 8)]
    return (wire.read_u32(request, b"sys-type"), request.get(b"queryType", b"").decode("utf-8", "backslashreplace"),
            params)


@action("dbTable")
def db_table_action(link, request, shape):
    table = DbTable(shape)
    tables_of(link)[table.type] = table


@action("dbSubscribe")
def db_subscribe_action(link, request, argument):
    tables_of(link)
    if "first" in argument:
        link.db_next_subscription = int(argument["first"])
    ident = link.db_next_subscription
    link.db_next_subscription += 1
    kind, query, params = query_of(request)
    link.db_subscriptions.append({"id": ident, "type": kind, "queryType": query, "params": params})
    link.log("dbSubscribe", type=kind, queryType=query, params=params, subscriptionID=ident)
    reply_action(link, request, {"subscriptionID": ident})


@action("dbPage")
def db_page_action(link, request, argument):
    kind, query, params = query_of(request)
    table = tables_of(link).get(kind)
    if "error" in argument or table is None:
        text = argument.get("error", "no such table")
        link.log("dbPage", type=kind, error=text)
        reply_action(link, request, {"error": text})
        return
    start = params[-1] if params else NO_POSITION
    if start >= NO_POSITION:
        start = 0
    rows = table.rows[start:start + PAGE_BYTES // table.record_size]
    link.log("dbPage", type=kind, start=start, count=len(rows))
    message = {b"sys-cmd": wire.u32(7), b"data": b"".join(rows), b"count": wire.u32(len(rows))}
    if b"sys-transID" in request:
        message[b"sys-transID"] = request[b"sys-transID"]
    link.send_fields(message)


@action("dbPush")
def db_push_action(link, request, argument):
    tables_of(link)
    kind = int(argument.get("type", 18))
    command = int(argument["cmd"])
    ident = argument.get("subscription")
    if ident is None:
        mine = [entry["id"] for entry in link.db_subscriptions if entry["type"] == kind]
        ident = mine[-1] if mine else 0
    message = {b"sys-type": wire.u32(kind), b"sys-cmd": wire.u32(command), b"subscriptionID": wire.u32(ident)}
    row = argument.get("row")
    if isinstance(row, dict):
        message[b"data"] = link.db_tables[kind].generated(int(row["generated"]))
    elif row is not None:
        message[b"data"] = bytes.fromhex(row)
    link.send_fields(message)


@action("dbUnsubscribe")
def db_unsubscribe_action(link, request, argument):
    tables_of(link)
    kind, query, params = query_of(request)
    ident = None
    for entry in link.db_subscriptions:
        if (entry["type"], entry["queryType"], entry["params"]) == (kind, query, params):
            ident = entry["id"]
            link.db_subscriptions.remove(entry)
            break
    link.log("dbUnsubscribe", type=kind, queryType=query, params=params, subscriptionID=ident)
    reply_action(link, request, {})
