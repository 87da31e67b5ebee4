#include "gui/win32.h"

#include "client/views/filetabledrops.h"

#include "base/log.h"
#include "base/object.h"
#include "client/framework/clipboard.h"
#include "client/views/filedrop.h"
#include "gui/dragdrop.h"
#include "gui/table.h"
#include "gui/tablerow.h"
#include "core/vector.h"

namespace {

// A copy's downloads get this long before a drop gives the shell what is
// there; the shell's own copy then reports a short file.
const uint32_t dragDownloadWait = 60000;

}  // namespace

vector<string> droppedFilePaths(DroppedFileIterator* files) {
    vector<string> paths;
    if (files)
        for (string path = files->next(); !path.empty(); path = files->next())
            paths.push_back(path);
    return paths;
}

// Files dropped on the table: accepted when the handler takes every path,
// uploaded into the folder of the row under the point.
class FileTableDragDrop::Drops : public Counted<IDropHandler> {
public:
    Drops(Table* table, FileDropHandler* handler, const FolderOf& folderOf, const Paste& paste)
        : table(table), handler(handler), folderOf(folderOf), paste(paste) {}

    uint32_t dragOver(IBase*, IDataObject* data, const Point& point) override {
        if (!table || !hasFormat(data, CF_HDROP))
            return 0;
        RefPtr<DroppedFileIterator> files = createDroppedFileIterator(data);
        if (!handler->acceptsAll(droppedFilePaths(files.get())))
            return 0;
        // A copy, with the row it goes to lit.
        return table->rowAt(point) ? 0x41 : 1;
    }
    bool drop(IBase*, IDataObject* data, const Point& point) override {
        if (!table)
            return false;
        RefPtr<DroppedFileIterator> files = createDroppedFileIterator(data);
        vector<string> paths = droppedFilePaths(files.get());
        if (!handler->acceptsAll(paths))
            return false;
        TableRow* row = table->rowAt(point);
        uint32_t folder = folderOf(row ? row->id() : BaseObject::noId);
        // Rows dragged onto this very table travel as the handler's own
        // copies, which may be moved; anything else is copied.
        bool move = isDropOnSourceWindow(data);
        if (paste)
            return paste(paths, folder, move);
        return handler->paste(paths, folder, move) > 0;
    }
    void dragLeave(IBase*, IDataObject*) override {}

    Table* table;
    RefPtr<FileDropHandler> handler;
    FolderOf folderOf;
    Paste paste;
};

// Rows dragged out of the table: the files are downloaded into a copy
// folder and offered as a file list; the drop waits for those downloads.
class FileTableDragDrop::Drags : public Counted<IDragSource> {
public:
    Drags(Table* table, FileDropHandler* handler) : table(table), handler(handler) {}

    bool fillData(IBase* window, DataObject* data) override {
        if (!table)
            return false;
        vector<uint32_t> ids;
        table->getSelection(ids);
        handler->releaseTemporaries();
        vector<string> paths = handler->copyFiles(ids);
        vector<unsigned char> list = buildDropFiles(paths);
        if (list.empty())
            return false;
        setDataSource(data, window);
        return setGlobalData(data, CF_HDROP, list.data(), int(list.size()));
    }
    bool confirmDrop(DataObject*) override {
        if (!table)
            return false;
        bool done = handler->waitForDownloads(dragDownloadWait);
        if (!done)
            debugLog() << "files: the drop went ahead before every download had ended" << endl;
        return true;
    }
    void dataReleased() override {}

    Table* table;
    RefPtr<FileDropHandler> handler;
};

FileTableDragDrop::FileTableDragDrop(Table* table, FileDropHandler* handler, const FolderOf& folderOf,
                                     const Paste& paste)
    : table(table), drops(new Drops(table, handler, folderOf, paste)), drags(new Drags(table, handler)) {
    if (!table)
        return;
    table->setDropHandler(drops.get());
    table->setDragSource(drags.get());
}

FileTableDragDrop::~FileTableDragDrop() {
    // The table may be gone by now: only the handlers forget it.
    drops->table = nullptr;
    drags->table = nullptr;
}

void FileTableDragDrop::detach() {
    if (!table)
        return;
    // A drag or drop still under way finds no table.
    drops->table = nullptr;
    drags->table = nullptr;
    table->setDropHandler(nullptr);
    table->setDragSource(nullptr);
    table = nullptr;
}
