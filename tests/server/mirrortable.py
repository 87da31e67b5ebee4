"""Actions for the mirror tests: one type's table on the server, read in
pages of a byte size, changed by scripts and by the client's object
commands, with every change pushed to the client.

  {"table": {"type": 40, "ordered": false, "objects": [{fields}],
             "summary": {"sys-name": "str", "count": "u32", "label": "len"}}}
      sets the connection's table (objects in the server's order; ids are
      their "sys-id"). The summary names the fields the "table" record
      shows for each row after its id: "str" as text, "u32" as a number,
      "len" as the byte length.
  {"tablePage": {"maxBytes": 61440}}
      answers a get-all ("sys-cmd" 2) from the table as it is now: the rows
      from the one the request's "sys-id" names (-1: the first) in the
      server's order (ordered: the list; otherwise ascending id) as
      "message-0", "message-1"... while the reply's wire form stays within
      maxBytes, and "sys-nextID" the id of the next row or -1.
  {"tableChange": [change, ...]}
      changes the table and pushes each change ("sys-cmd" 3 add, 4 change,
      5 remove, 6 move, with "sys-type"):
        {"add": {fields}, "before": id}      new row ("sys-id" given or the
                                             next free one), before the row
                                             with that id or last
        {"change": id, "fields": {fields}}   fields replaced or added (an
                                             unknown id: a new last row)
        {"remove": id}
        {"move": id, "before": id}           -1: to the end
  {"tableCommand": {}}
      applies the request as an object command (3 add with a new id, 4
      change by "sys-id", 5 remove by "sys-id"), replies, then pushes.

After each change the record gets {"event": "table", "rows": "id:...;..."}.
"""

import struct

import wire
from scenario import action, reply_action

NO_ID = 0xFFFFFFFF
CONTROL_FIELDS = (b"sys-cmd", b"sys-transID", b"sys-undoable", b"sys-type")


class Table:
    def __init__(self, shape):
        self.type = int(shape["type"])
        self.ordered = bool(shape.get("ordered", False))
        self.summary = shape.get("summary", {"sys-name": "str"})
        self.rows = [wire.encode_fields(obj) for obj in shape.get("objects", [])]

    def row_id(self, row):
        return wire.read_u32(row, b"sys-id", NO_ID)

    def in_order(self):
        return list(self.rows) if self.ordered else sorted(self.rows, key=self.row_id)

    def position(self, ident):
        for index, row in enumerate(self.rows):
            if self.row_id(row) == ident:
                return index
        return None

    def next_free(self):
        return max([self.row_id(row) for row in self.rows] + [0]) + 1

    def message(self, row):
        """The row as the client reads it: ordered rows carry their successor."""
        fields = dict(row)
        if self.ordered:
            at = self.position(self.row_id(row))
            following = self.rows[at + 1] if at is not None and at + 1 < len(self.rows) else None
            fields[b"sys-nextID"] = wire.u32(self.row_id(following) if following else NO_ID)
        return fields

    def text(self):
        parts = []
        for row in self.in_order():
            items = [str(self.row_id(row))]
            for name, kind in self.summary.items():
                value = row.get(name.encode("utf-8"), b"")
                if kind == "u32":
                    items.append(str(struct.unpack("<I", value)[0]) if len(value) == 4 else "")
                elif kind == "len":
                    items.append(str(len(value)))
                else:
                    items.append(value.decode("utf-8", "backslashreplace"))
            parts.append(":".join(items))
        return ";".join(parts)


def table_of(link):
    return link.mirror_table


def log_table(link):
    link.log("table", rows=table_of(link).text())


def push(link, command, fields):
    """Records the table as it now is, then pushes: the record is complete
    when the client has the push."""
    log_table(link)
    message = dict(fields)
    message[b"sys-cmd"] = wire.u32(command)
    message[b"sys-type"] = wire.u32(table_of(link).type)
    link.send_fields(message)


def insert(table, row, before):
    at = table.position(before) if before is not None and before != NO_ID else None
    table.rows.insert(len(table.rows) if at is None else at, row)


def apply_change(link, change):
    table = table_of(link)
    if "add" in change:
        row = wire.encode_fields(change["add"])
        if b"sys-id" not in row:
            row[b"sys-id"] = wire.u32(table.next_free())
        insert(table, row, change.get("before"))
        push(link, 3, table.message(row))
    elif "change" in change:
        at = table.position(change["change"])
        if at is None:
            # A row the client has never seen: the push brings all of it.
            table.rows.append({b"sys-id": wire.u32(change["change"])})
            at = len(table.rows) - 1
        table.rows[at].update(wire.encode_fields(change.get("fields", {})))
        push(link, 4, table.message(table.rows[at]))
    elif "remove" in change:
        at = table.position(change["remove"])
        if at is not None:
            del table.rows[at]
        push(link, 5, {b"sys-id": wire.u32(change["remove"])})
    elif "move" in change:
        at = table.position(change["move"])
        row = table.rows.pop(at)
        before = change.get("before", NO_ID)
        insert(table, row, before)
        push(link, 6, {b"sys-id": wire.u32(change["move"]), b"sys-nextID": wire.u32(before)})
    else:
        raise ValueError("unknown table change %r" % (change,))


@action("table")
def table_action(link, request, shape):
    link.mirror_table = Table(shape)
    log_table(link)


@action("tablePage")
def table_page_action(link, request, argument):
    table = table_of(link)
    limit = int(argument.get("maxBytes", 61440))
    rows = table.in_order()
    first = wire.read_u32(request or {}, b"sys-id", NO_ID)
    start = 0
    if first != NO_ID:
        ids = [table.row_id(row) for row in rows]
        if table.ordered:
            start = ids.index(first) if first in ids else len(rows)
        else:
            start = next((i for i, ident in enumerate(ids) if ident >= first), len(rows))
    fields = {b"sys-cmd": wire.u32(7), b"sys-nextID": wire.u32(NO_ID)}
    if request is not None and b"sys-transID" in request:
        fields[b"sys-transID"] = request[b"sys-transID"]
    size = len(wire.flatten(fields))
    at = start
    count = 0
    while at < len(rows):
        name = ("message-%u" % count).encode("utf-8")
        value = wire.flatten(table.message(rows[at]))
        grown = size + 1 + len(name) + 2 + len(value)
        if grown > limit:
            if count == 0:
                raise ValueError("a row does not fit a page")
            break
        fields[name] = value
        size = grown
        count += 1
        at += 1
    if at < len(rows):
        fields[b"sys-nextID"] = wire.u32(table.row_id(rows[at]))
    link.log("page", first=first, objects=count, bytes=size)
    link.send_fields(fields)


@action("tableChange")
def table_change_action(link, request, changes):
    link.flush_pending()
    for change in changes:
        apply_change(link, change)


@action("tableCommand")
def table_command_action(link, request, argument):
    table = table_of(link)
    command = wire.read_u32(request, b"sys-cmd")
    fields = {name: value for name, value in request.items() if name not in CONTROL_FIELDS}
    ident = wire.read_u32(request, b"sys-id", NO_ID)
    if command == 3:
        ident = table.next_free()
        fields[b"sys-id"] = wire.u32(ident)
        table.rows.append(fields)
        reply_action(link, request, {"sys-id": ident})
        push(link, 3, table.message(fields))
    elif command == 4 and table.position(ident) is not None:
        row = table.rows[table.position(ident)]
        row.update(fields)
        reply_action(link, request, {})
        push(link, 4, table.message(row))
    elif command == 5 and table.position(ident) is not None:
        del table.rows[table.position(ident)]
        reply_action(link, request, {})
        push(link, 5, {b"sys-id": wire.u32(ident)})
    else:
        reply_action(link, request, {"error": "no such object"})
