#pragma once
// A file table's drag and drop through its FileDropHandler: files dropped
// on the table upload into the folder of the row under the point, and rows
// dragged out are downloaded into a copy folder and offered as a file
// list. The server's file lists and a router's file list share it.

#include "base/function.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class DroppedFileIterator;
class FileDropHandler;
class Table;

// Every path of a dropped or pasted file list.
vector<string> droppedFilePaths(DroppedFileIterator* files);

class FileTableDragDrop : public RefCounted {
public:
    // The folder a drop onto the row goes to (-1 for no row: the top).
    typedef function<uint32_t(uint32_t rowId)> FolderOf;
    // What a drop does with the files the handler takes (move: they are
    // this table's own copies); answers whether it took them. Empty: the
    // handler's paste.
    typedef function<bool(const vector<string>& paths, uint32_t folder, bool move)> Paste;

    // Installs itself as the table's drop handler and drag source.
    FileTableDragDrop(Table* table, FileDropHandler* handler, const FolderOf& folderOf,
                      const Paste& paste = Paste());
    ~FileTableDragDrop() override;
    // Takes itself off the table; the owner calls it while the table lives
    // (release alone touches no table).
    void detach();

private:
    class Drops;
    class Drags;
    Table* table;
    RefPtr<Drops> drops;
    RefPtr<Drags> drags;
};
