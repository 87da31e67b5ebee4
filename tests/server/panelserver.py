"""Panels for the panel tests: one store of "Panel" and "Panel Element"
objects shared by every connection of the server, so that what one client
changes the others see pushed.

  {"panelStore": {"panelType": 3, "elementType": 4,
                  "panels": [{fields}], "elements": [{fields}],
                  "refuse": "text"}}
      on connect: the first connection fills the store (later ones keep
      it) and every connection from then on gets the store's pushes.
      With "refuse", every layout edit is answered with that error and
      changes nothing.
  {"panelPage": {}}
      a get-all ("sys-cmd" 2) of the panels or of the elements, by the
      request's "sys-type".
  {"panelEdit": {}}
      a layout edit on the element type: "sys-cmd" 0x80000001 (insert or
      split) or 0x80000002 (close), "sys-id" the panel, "elementID" the
      cell, "type" the new split's "splitType", "first" whether the cell
      stays the first child, "typeID" what the new cell shows (-1: none).
      Insert and split add a leaf and a split around the cell; close
      takes the cell and its split out and puts the sibling in the split's
      place. The changes go to every connection: adds first, then the
      change of the parent element (or of the panel's "topElementID"),
      then removals.
  {"panelChange": {}}
      an object change ("sys-cmd" 4) of an element: stored, answered and
      pushed to every connection (the sender too, as a server does).

Records: {"event": "panelEdit", "cmd", "panel", "element", "type",
"first", "typeID"} for each edit, {"event": "elementChange", "element",
"objID", "splitShare", "metaBytes"} for each change, and {"event":
"panelTree", "tree": "..."} after every change of the store: splits as
"id(first,second)" with "-" for a missing child, leaves as "id:objID".
"""

import threading

import wire
from scenario import action, reply_action

NO_ID = 0xFFFFFFFF
EDIT = 0x80000001
CLOSE = 0x80000002


class Store:
    def __init__(self, shape):
        self.lock = threading.Lock()
        self.panel_type = int(shape.get("panelType", 3))
        self.element_type = int(shape.get("elementType", 4))
        self.panels = {}
        self.elements = {}
        for fields in shape.get("panels", []):
            row = wire.encode_fields(fields)
            self.panels[wire.read_u32(row, b"sys-id")] = row
        for fields in shape.get("elements", []):
            row = wire.encode_fields(fields)
            self.elements[wire.read_u32(row, b"sys-id")] = row
        self.refuse = shape.get("refuse")
        self.links = []

    def next_id(self):
        return max(list(self.elements.keys()) + [0]) + 1

    def parent_of(self, panel, ident):
        for key, row in self.elements.items():
            if wire.read_u32(row, b"panelID") != panel or row.get(b"split", b"\x00") != b"\x01":
                continue
            if wire.read_u32(row, b"firstID", NO_ID) == ident or wire.read_u32(row, b"secondID", NO_ID) == ident:
                return key
        return None

    def tree(self, ident, seen=None):
        seen = set() if seen is None else seen
        row = self.elements.get(ident)
        if row is None or ident in seen:
            return "-"
        seen.add(ident)
        if row.get(b"split", b"\x00") == b"\x01":
            return "%d(%s,%s)" % (ident, self.tree(wire.read_u32(row, b"firstID", NO_ID), seen),
                                  self.tree(wire.read_u32(row, b"secondID", NO_ID), seen))
        objid = wire.read_u32(row, b"objID", NO_ID)
        return "%d:%s" % (ident, "-" if objid == NO_ID else objid)

    def panel_tree(self, panel):
        row = self.panels.get(panel)
        return self.tree(wire.read_u32(row, b"topElementID", NO_ID)) if row else "-"


STORE = {"store": None}
STORE_LOCK = threading.Lock()


def store_of(link):
    return link.panel_store


def broadcast(store, messages):
    """Queues the messages for every connection; each sends them from its
    own loop."""
    for link in list(store.links):
        with link.panel_queue_lock:
            link.panel_queue.extend(messages)


def drain(link):
    with link.panel_queue_lock:
        queued = link.panel_queue
        link.panel_queue = []
    for message in queued:
        link.send_fields(message)


def push(kind, command, fields):
    message = dict(fields)
    message[b"sys-cmd"] = wire.u32(command)
    message[b"sys-type"] = wire.u32(kind)
    return message


@action("panelStore")
def panel_store_action(link, request, shape):
    with STORE_LOCK:
        if STORE["store"] is None:
            STORE["store"] = Store(shape)
        store = STORE["store"]
    link.panel_store = store
    link.panel_queue = []
    link.panel_queue_lock = threading.Lock()
    with store.lock:
        store.links.append(link)
    link.every(0.02, drain)


@action("panelPage")
def panel_page_action(link, request, argument):
    store = store_of(link)
    kind = wire.read_u32(request, b"sys-type")
    with store.lock:
        table = store.panels if kind == store.panel_type else store.elements
        rows = [table[key] for key in sorted(table)]
    fields = {b"sys-cmd": wire.u32(7), b"sys-nextID": wire.u32(NO_ID), b"sys-transID": request[b"sys-transID"]}
    for index, row in enumerate(rows):
        fields[("message-%u" % index).encode("utf-8")] = wire.flatten(row)
    link.send_fields(fields)


def new_row(store, panel, fields):
    row = wire.encode_fields(fields)
    ident = store.next_id()
    row[b"sys-id"] = wire.u32(ident)
    row[b"sys-name"] = b""
    row[b"panelID"] = wire.u32(panel)
    store.elements[ident] = row
    return ident, row


def replace_child(store, panel, old, new):
    """Puts `new` where `old` was: in its parent split or at the top. The
    push of what changed."""
    parent = store.parent_of(panel, old)
    if parent is None:
        row = store.panels[panel]
        row[b"topElementID"] = wire.u32(new)
        return push(store.panel_type, 4, row)
    row = store.elements[parent]
    if wire.read_u32(row, b"firstID", NO_ID) == old:
        row[b"firstID"] = wire.u32(new)
    else:
        row[b"secondID"] = wire.u32(new)
    return push(store.element_type, 4, row)


@action("panelEdit")
def panel_edit_action(link, request, argument):
    store = store_of(link)
    command = wire.read_u32(request, b"sys-cmd")
    panel = wire.read_u32(request, b"sys-id", NO_ID)
    element = wire.read_u32(request, b"elementID", NO_ID)
    split_type = wire.read_u32(request, b"type", 0)
    first = request.get(b"first", b"\x00") == b"\x01"
    shown = wire.read_u32(request, b"typeID", NO_ID)
    link.log("panelEdit", cmd=command, panel=panel, element=element, type=split_type, first=first,
             typeID=None if shown == NO_ID else shown)
    with store.lock:
        if store.refuse:
            reply_action(link, request, {"error": store.refuse})
            return
        if panel not in store.panels or element not in store.elements:
            reply_action(link, request, {"error": "no such panel element"})
            return
        messages = []
        if command == CLOSE:
            parent = store.parent_of(panel, element)
            if parent is None:
                reply_action(link, request, {"error": "the last cell of a panel cannot be closed"})
                return
            row = store.elements[parent]
            first_id = wire.read_u32(row, b"firstID", NO_ID)
            sibling = wire.read_u32(row, b"secondID", NO_ID) if first_id == element else first_id
            messages.append(replace_child(store, panel, parent, sibling))
            for gone in (element, parent):
                del store.elements[gone]
                messages.append(push(store.element_type, 5, {b"sys-id": wire.u32(gone)}))
        else:
            leaf, leaf_row = new_row(store, panel, {"split": False, "objID": shown, "splitType": 0,
                                                    "splitShare": 50000, "firstID": NO_ID, "secondID": NO_ID})
            children = (element, leaf) if first else (leaf, element)
            # The split goes where the cell was; the parent is found before
            # the split that names the cell exists.
            change = None
            split, split_row = new_row(store, panel, {"split": True, "splitType": split_type, "splitShare": 50000,
                                                      "firstID": NO_ID, "secondID": NO_ID, "objID": NO_ID})
            change = replace_child(store, panel, element, split)
            split_row[b"firstID"] = wire.u32(children[0])
            split_row[b"secondID"] = wire.u32(children[1])
            messages.append(push(store.element_type, 3, leaf_row))
            messages.append(push(store.element_type, 3, split_row))
            messages.append(change)
        reply_action(link, request, {})
        link.log("panelTree", tree=store.panel_tree(panel))
        broadcast(store, messages)


@action("panelChange")
def panel_change_action(link, request, argument):
    store = store_of(link)
    ident = wire.read_u32(request, b"sys-id", NO_ID)
    with store.lock:
        row = store.elements.get(ident)
        if row is None:
            reply_action(link, request, {"error": "no such panel element"})
            return
        control = (b"sys-cmd", b"sys-transID", b"sys-undoable", b"sys-type")
        row.update({name: value for name, value in request.items() if name not in control})
        objid = wire.read_u32(row, b"objID", NO_ID)
        link.log("elementChange", element=ident, objID=None if objid == NO_ID else objid,
                 splitShare=wire.read_u32(row, b"splitShare", 0), metaBytes=len(row.get(b"objMeta", b"")))
        reply_action(link, request, {})
        panel = wire.read_u32(row, b"panelID", NO_ID)
        link.log("panelTree", tree=store.panel_tree(panel))
        broadcast(store, [push(store.element_type, 4, row)])
