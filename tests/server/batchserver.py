"""Batches of object commands on the connection's table (mirrortable.py's
"table" action sets it up), with undo and redo, and copies handed back page
by page.

  {"batchOpen": {"first": 500}}
      answers an open-batch ("sys-cmd" 15) with a new "sys-batchID" (the
      first one given, then counting up).
  {"batchContainer": {}}
      a command container ("sys-cmd" 14): its nested commands "message-0",
      "message-1"... (numbered from 0 without gaps) join the batch. An
      unknown or closed batch or a gap in the numbering is an error reply.
  {"batchClose": {"pageSize": 2}}
      a close-batch ("sys-cmd" 16) of an open batch: its commands are
      applied to the table in order and pushed (a nested message without
      "sys-cmd" is an add: a paste), then answered; the batch becomes one
      step of undo. A command that does not apply undoes the batch and
      answers an error. With "sys-copy" nothing changes: the reply carries
      copies of the rows the batch names, at most pageSize a close, as
      "message-0"..., with "sys-last" true on the last page (the client
      closes again for each further page).
  {"batchCommand": {}}
      one object command alone (3 add, 4 change, 5 remove, 6 move), applied,
      answered (an add with the new object's "sys-id"), pushed, and one step
      of undo.
  {"undo": {}}, {"redo": {}}
      undo ("sys-cmd" 10) or redo (11) the last step: the table goes back
      to how it was before (after) it, each difference pushed. Nothing to
      undo or redo is the error "nothing to undo" / "nothing to redo".

Records: {"event": "container", "batch": id, "keys": "message-0,...",
"commands": "4:40:1,..."} (code:type:id, "3:40:new" for an add, "add:40" for
a pasted object), {"event": "close", "batch": id, "descr": text, "copy":
bool, "paste": bool, "context": n or null, "page": n}, and the "table"
record of mirrortable.py after every change.
"""

import wire
from mirrortable import NO_ID, CONTROL_FIELDS, table_of, push, insert
from scenario import action, reply_action

BATCH_FIELDS = CONTROL_FIELDS + (b"sys-batchID", b"sys-type-name-stripped")


class Batch:
    def __init__(self, ident):
        self.ident = ident
        self.commands = []
        self.closed = False
        self.copies = None
        self.page = 0


def state_of(link):
    if not hasattr(link, "batch_state"):
        link.batch_state = {"next": None, "batches": {}, "undo": [], "redo": []}
    return link.batch_state


def touched(table):
    """Tells the table its rows changed (it may keep lookups)."""
    changed = getattr(table, "changed", None)
    if changed:
        changed()


def snapshot(table):
    return [dict(row) for row in table.rows]


def text_of(value):
    return value.rstrip(b"\0").decode("utf-8", "backslashreplace")


def describe(command):
    """code:type:id of a command ("add:type" for a pasted object)."""
    code = wire.read_u32(command, b"sys-cmd")
    kind = wire.read_u32(command, b"sys-type", NO_ID)
    if code is None:
        return "add:%u" % kind
    if code == 3:
        return "3:%u:new" % kind
    return "%u:%u:%u" % (code, kind, wire.read_u32(command, b"sys-id", NO_ID))


def apply_command(link, command):
    """Applies one command to the table and pushes it; False when it does
    not apply."""
    table = table_of(link)
    code = wire.read_u32(command, b"sys-cmd")
    ident = wire.read_u32(command, b"sys-id", NO_ID)
    fields = {name: value for name, value in command.items() if name not in BATCH_FIELDS}
    if code is None or code == 3:
        fields[b"sys-id"] = wire.u32(table.next_free())
        fields.pop(b"sys-nextID", None)
        table.rows.append(fields)
        touched(table)
        push(link, 3, table.message(fields))
        return True
    at = table.position(ident)
    if at is None:
        return False
    if code == 4:
        table.rows[at].update(fields)
        push(link, 4, table.message(table.rows[at]))
    elif code == 5:
        del table.rows[at]
        touched(table)
        push(link, 5, {b"sys-id": wire.u32(ident)})
    elif code == 6:
        row = table.rows.pop(at)
        touched(table)
        before = wire.read_u32(command, b"sys-nextID", NO_ID)
        insert(table, row, before)
        push(link, 6, {b"sys-id": wire.u32(ident), b"sys-nextID": wire.u32(before)})
    else:
        return False
    return True


def restore(link, rows):
    """Brings the table to the given rows, pushing each difference."""
    table = table_of(link)
    wanted = {table.row_id(row): row for row in rows}
    for row in list(table.rows):
        ident = table.row_id(row)
        if ident not in wanted:
            table.rows.remove(row)
            touched(table)
            push(link, 5, {b"sys-id": wire.u32(ident)})
    present = {table.row_id(row) for row in table.rows}
    table.rows = [dict(row) for row in rows]
    touched(table)
    for row in table.rows:
        ident = table.row_id(row)
        push(link, 4 if ident in present else 3, table.message(row))


def open_batch(link, request, batch_id):
    state = state_of(link)
    batch = state["batches"].get(batch_id)
    if batch is None or batch.closed:
        reply_action(link, request, {"error": "no such batch"})
        return None
    return batch


@action("batchOpen")
def batch_open_action(link, request, argument):
    state = state_of(link)
    if state["next"] is None:
        state["next"] = int(argument.get("first", 1))
    ident = state["next"]
    state["next"] += 1
    state["batches"][ident] = Batch(ident)
    reply_action(link, request, {"sys-batchID": ident})


@action("batchContainer")
def batch_container_action(link, request, argument):
    ident = wire.read_u32(request, b"sys-batchID", NO_ID)
    batch = open_batch(link, request, ident)
    if batch is None:
        return
    keys = sorted((name for name in request if name.startswith(b"message-")), key=lambda name: int(name[8:]))
    if [int(name[8:]) for name in keys] != list(range(len(keys))):
        reply_action(link, request, {"error": "container fields not numbered from 0"})
        return
    commands = [wire.unflatten(request[name]) for name in keys]
    if any(command is None for command in commands):
        reply_action(link, request, {"error": "malformed command"})
        return
    batch.commands.extend(commands)
    link.log("container", batch=ident, keys=",".join(name.decode() for name in keys),
             commands=",".join(describe(command) for command in commands))
    reply_action(link, request, {})


@action("batchClose")
def batch_close_action(link, request, argument):
    state = state_of(link)
    ident = wire.read_u32(request, b"sys-batchID", NO_ID)
    batch = open_batch(link, request, ident)
    if batch is None:
        return
    copy = request.get(b"sys-copy") == b"\x01"
    paste = request.get(b"sys-paste") == b"\x01"
    link.log("close", batch=ident, descr=text_of(request.get(b"sys-descr", b"")), copy=copy, paste=paste,
             context=wire.read_u32(request, b"sys-pasteContextTypeID"), page=batch.page)
    table = table_of(link)
    if copy:
        # A copy changes nothing: it hands back the rows the batch names.
        if batch.copies is None:
            rows = {table.row_id(row): row for row in table.rows}
            named = [wire.read_u32(command, b"sys-id", NO_ID) for command in batch.commands]
            batch.copies = [dict(rows[ident]) for ident in named if ident in rows]
            for row in batch.copies:
                row[b"sys-type"] = wire.u32(table.type)
        size = int(argument.get("pageSize", 2))
        page, batch.copies = batch.copies[:size], batch.copies[size:]
        batch.page += 1
        fields = {"message-%u" % index: {"hex": wire.flatten(row).hex()} for index, row in enumerate(page)}
        fields["sys-last"] = not batch.copies
        batch.closed = not batch.copies
        reply_action(link, request, fields)
        return
    batch.closed = True
    before = snapshot(table)
    for command in batch.commands:
        if not apply_command(link, command):
            restore(link, before)
            reply_action(link, request, {"error": "no such object"})
            return
    state["undo"].append((before, snapshot(table)))
    state["redo"] = []
    reply_action(link, request, {})


@action("batchCommand")
def batch_command_action(link, request, argument):
    state = state_of(link)
    before = snapshot(table_of(link))
    if not apply_command(link, request):
        reply_action(link, request, {"error": "no such object"})
        return
    state["undo"].append((before, snapshot(table_of(link))))
    state["redo"] = []
    reply = {}
    if wire.read_u32(request, b"sys-cmd") == 3:
        # An add answers the id the new object got.
        table = table_of(link)
        reply["sys-id"] = table.row_id(table.rows[-1])
    reply_action(link, request, reply)


def step(link, request, source, target, nothing):
    state = state_of(link)
    if not state[source]:
        reply_action(link, request, {"error": nothing})
        return
    before, after = state[source].pop()
    state[target].append((before, after))
    restore(link, before if source == "undo" else after)
    reply_action(link, request, {})


@action("undo")
def undo_action(link, request, argument):
    step(link, request, "undo", "redo", "nothing to undo")


@action("redo")
def redo_action(link, request, argument):
    step(link, request, "redo", "undo", "nothing to redo")
