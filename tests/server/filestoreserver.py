"""Actions of the server's file store: the "File" table (served by
mirrortable's tablePage, changes pushed like its tableChange) with the
content of each file, and the store commands.

  {"fileStore": {"type": 30, "files": [file, ...]}}
      sets the store. A file is the row's fields ("sys-id", "sys-name",
      "parentID", "type", "modificationTime", "temporary", ...) plus:
        "content": content          the bytes (see below); "size" is their
                                    length unless given
        "serve": content            the bytes a download actually gets
                                    (fault scripts: fewer or more than the
                                    announced size)
        "corruptTrailer": true      gzip content with a wrong CRC-32
      A content is {"text": "..."}, {"hex": "..."}, {"pattern": n} (n bytes
      of a fixed pseudo-random sequence), {"zeros": n}, {"file": path} (the
      bytes of a file) or {"gzip": content} (the content compressed as one
      gzip member).
  {"fileStoreCommand": {}}
      answers a store command by its "sys-cmd":
        0x10001 open for upload    the request's properties; reply "handle"
        0x10002 one chunk          "handle", "data" (at most 61,440 bytes); a
                                   shorter chunk ends the file: the row is
                                   added and pushed, the reply has "sys-id"
        0x10003 open for download  "sys-id"; reply "handle" and the row
        0x10004 read one chunk     "handle"; reply "data", at most 61,440
                                   bytes; a shorter one ends the handle
        0x10005 close              "handle"; no reply
        0x10006 make a folder      the properties; reply "sys-id", pushed
      Unknown handles and files get error replies ("no such handle", "no
      such file"); a chunk over 61,440 bytes gets "chunk too large".
  {"fileChange": {"id": 5, "content": content, "fields": {fields}}}
      new content and/or fields for a file (size follows the content),
      pushed as a change.
  {"fileRemove": 5}
      removes the file and pushes the removal.

Record events: {"event": "fileOpen", "mode": "upload"|"download", "handle":
h, "id": id}, {"event": "fileChunk", "handle": h, "bytes": n}, {"event":
"fileClose", "handle": h, "known": bool}, {"event": "fileStored", "id": id,
"bytes": n, "name": text, "sha": hex of the first 16 bytes of SHA-256,
"parent": the folder's id (4294967295 for the top)}.
"""

import gzip
import hashlib
import struct

import wire
from scenario import action, reply_action
import mirrortable

CHUNK = 61440
NO_ID = 0xFFFFFFFF
CONTROL = (b"sys-cmd", b"sys-transID", b"sys-undoable", b"sys-type", b"handle", b"data")


def pattern(size):
    """A fixed byte sequence that does not compress to nothing."""
    block = bytearray()
    state = 0x12345678
    for _ in range(65536):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        block.append((state >> 16) & 0xFF)
    block = bytes(block)
    whole, rest = divmod(size, len(block))
    return block * whole + block[:rest]


# The file kinds the server gives a file it makes itself, by the text after
# the last dot (case-sensitive); anything else is 0 "unknown".
KINDS = {"bmp": 1, "jpe": 1, "jpg": 1, "jpeg": 1, "gif": 1, "ico": 1, "png": 1, "svg": 1, "svgz": 1, "wav": 2,
         "pem": 3, "xml": 4, "log": 5, "qzv": 6, "gz": 7, "exe": 8, "dll": 8, "bat": 8, "mib": 9, "txt": 9,
         "pdf": 10, "ttf": 12, "tgz": 14}


def file_kind(name):
    dot = name.rfind(".")
    return KINDS.get(name[dot + 1:], 0) if dot >= 0 else 0


def content_of(shape):
    if shape is None:
        return b""
    ((kind, value),) = shape.items()
    if kind == "text":
        return value.encode("utf-8")
    if kind == "hex":
        return bytes.fromhex(value)
    if kind == "pattern":
        return pattern(int(value))
    if kind == "zeros":
        return bytes(int(value))
    if kind == "file":
        with open(value, "rb") as source:
            return source.read()
    if kind == "gzip":
        # The fastest level: the update test stores the whole program (59 MB),
        # 12 processor-s at the default level, under a second at this one.
        return gzip.compress(content_of(value), compresslevel=1, mtime=0)
    raise ValueError("unknown content %r" % (shape,))


class Store:
    def __init__(self, shape):
        self.type = int(shape.get("type", 30))
        self.contents = {}
        self.served = {}
        self.handles = {}
        self.next_handle = 100
        rows = []
        for entry in shape.get("files", []):
            entry = dict(entry)
            content = content_of(entry.pop("content", None))
            serve = entry.pop("serve", None)
            if entry.pop("corruptTrailer", False):
                content = content[:-8] + bytes([content[-8] ^ 0xFF]) + content[-7:]
            entry.setdefault("size", len(content))
            ident = entry["sys-id"]
            self.contents[ident] = content
            if serve is not None:
                self.served[ident] = content_of(serve)
            rows.append(entry)
        self.table = mirrortable.Table({"type": self.type, "objects": rows,
                                        "summary": {"sys-name": "str", "size": "u32", "type": "u32"}})

    def new_handle(self, entry):
        self.next_handle += 1
        self.handles[self.next_handle] = entry
        return self.next_handle


def store_of(link):
    return link.file_store


def send_reply(link, request, fields):
    message = {b"sys-cmd": wire.u32(7)}
    if b"sys-transID" in request:
        message[b"sys-transID"] = request[b"sys-transID"]
    message.update(fields)
    link.send_fields(message)


def properties(request):
    return {name: value for name, value in request.items() if name not in CONTROL}


def add_row(link, fields):
    store = store_of(link)
    ident = store.table.next_free()
    row = dict(fields)
    row[b"sys-id"] = wire.u32(ident)
    store.table.rows.append(row)
    # The table keeps its lookups until told: a download of the new file
    # must find it.
    store.table.changed()
    return ident, row


@action("fileStore")
def file_store_action(link, request, shape):
    link.file_store = Store(shape)
    link.mirror_table = link.file_store.table
    mirrortable.log_table(link)


@action("fileStoreCommand")
def file_store_command_action(link, request, argument):
    store = store_of(link)
    command = wire.read_u32(request, b"sys-cmd")
    handle = wire.read_u32(request, b"handle", NO_ID)
    if command == 0x10001:
        handle = store.new_handle({"mode": "upload", "fields": properties(request), "data": bytearray()})
        link.log("fileOpen", mode="upload", handle=handle, id=None)
        reply_action(link, request, {"handle": handle})
    elif command == 0x10002:
        entry = store.handles.get(handle)
        if entry is None or entry["mode"] != "upload":
            reply_action(link, request, {"error": "no such handle"})
            return
        data = request.get(b"data", b"")
        link.log("fileChunk", handle=handle, bytes=len(data))
        if len(data) > CHUNK:
            del store.handles[handle]
            reply_action(link, request, {"error": "chunk too large"})
            return
        entry["data"] += data
        if len(data) == CHUNK:
            reply_action(link, request, {})
            return
        del store.handles[handle]
        fields = entry["fields"]
        fields[b"size"] = wire.u32(len(entry["data"]))
        ident, row = add_row(link, fields)
        store.contents[ident] = bytes(entry["data"])
        link.log("fileStored", id=ident, bytes=len(entry["data"]),
                 name=row.get(b"sys-name", b"").rstrip(b"\0").decode("utf-8", "backslashreplace"),
                 sha=hashlib.sha256(entry["data"]).hexdigest()[:32], parent=wire.read_u32(row, b"parentID", NO_ID))
        reply_action(link, request, {"sys-id": ident})
        mirrortable.push(link, 3, store.table.message(row))
    elif command == 0x10003:
        ident = wire.read_u32(request, b"sys-id", NO_ID)
        at = store.table.position(ident)
        if at is None:
            reply_action(link, request, {"error": "no such file"})
            return
        data = store.served.get(ident, store.contents.get(ident, b""))
        handle = store.new_handle({"mode": "download", "data": data, "at": 0})
        link.log("fileOpen", mode="download", handle=handle, id=ident)
        fields = dict(store.table.rows[at])
        fields[b"handle"] = wire.u32(handle)
        send_reply(link, request, fields)
    elif command == 0x10004:
        entry = store.handles.get(handle)
        if entry is None or entry["mode"] != "download":
            reply_action(link, request, {"error": "no such handle"})
            return
        piece = entry["data"][entry["at"]:entry["at"] + CHUNK]
        entry["at"] += len(piece)
        link.log("fileChunk", handle=handle, bytes=len(piece))
        if len(piece) < CHUNK:
            del store.handles[handle]
        send_reply(link, request, {b"data": piece})
    elif command == 0x10005:
        link.log("fileClose", handle=handle, known=handle in store.handles)
        store.handles.pop(handle, None)
    elif command == 0x10006:
        fields = properties(request)
        fields[b"type"] = wire.u32(11)
        fields[b"size"] = wire.u32(0)
        ident, row = add_row(link, fields)
        store.contents[ident] = b""
        reply_action(link, request, {"sys-id": ident})
        mirrortable.push(link, 3, store.table.message(row))
    else:
        reply_action(link, request, {"error": "unknown file command"})


@action("fileChange")
def file_change_action(link, request, change):
    link.flush_pending()
    store = store_of(link)
    ident = change["id"]
    at = store.table.position(ident)
    row = store.table.rows[at]
    if "content" in change:
        content = content_of(change["content"])
        store.contents[ident] = content
        store.served.pop(ident, None)
        row[b"size"] = wire.u32(len(content))
    row.update(wire.encode_fields(change.get("fields", {})))
    mirrortable.push(link, 4, store.table.message(row))


@action("fileRemove")
def file_remove_action(link, request, ident):
    link.flush_pending()
    store = store_of(link)
    at = store.table.position(ident)
    if at is not None:
        del store.table.rows[at]
        store.table.changed()
    store.contents.pop(ident, None)
    mirrortable.push(link, 5, {b"sys-id": wire.u32(ident)})
