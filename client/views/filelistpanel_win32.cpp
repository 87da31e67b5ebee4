#include "gui/win32.h"

#include "client/views/filelistpanel.h"

#include "base/enum.h"
#include "base/event.h"
#include "base/functionlistener.h"
#include "base/log.h"
#include "base/numbertext.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/clipboard.h"
#include "client/framework/commondialogs.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/filedialogtext.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/filedrop.h"
#include "client/views/filereplace.h"
#include "client/views/filetabledrops.h"
#include "client/views/filekinds.h"
#include "client/views/sessionlists.h"
#include "client/views/transferswindow.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/filetype.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/dragdrop.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "core/vector.h"

namespace {

AMirror* fileMirror(ClientSession* session) {
    return session ? getMirror<File>(session->registry()) : nullptr;
}

class SizeConvertor : public Convertor {
public:
    string toString(const void* value) override { return fileSizeText(*static_cast<const uint32_t*>(value)); }
    bool less(const void* first, const void* second) override {
        return *static_cast<const uint32_t*>(first) < *static_cast<const uint32_t*>(second);
    }
};

}  // namespace

FileListPanel::FileListPanel(ClientSession* session, IWindow* parent, ObjectFilter* extra, FileType kind,
                             const char* title)
    : TypeListWindow(parent, fileMirror(session), session ? session->confirmer() : nullptr, sessionRootView(session),
                     getObjectOpener(session), title, TypeListWindow::ClipboardReader(), session),
      session(session),
      files(fileMirror(session)),
      fileKind(kind),
      kindFilter(new FileKindFilter(kind)),
      handler(new FileDropHandler(session, kind, TransferList::serverStore)),
      fileSubscriptions(createSubscriptionList()) {
    ObjectTable* objects = getTable();
    Table* rows = objects->getTable();
    if (files) {
        AMirror* mirror = files.get();
        handler->setNameOf([mirror](uint32_t id) {
            BaseObject* file = mirror->find(id);
            return file ? file->name : string();
        });
        kindFilter->refresh(files.get());
        RefPtr<IEnum> tree = createTreeEnum(files->enumeration(), memberOffset(&File::parentID));
        objects->setSource(tree.get());
        RefPtr<ObjectFilter> shown =
            extra ? andFilter(kindFilter.get(), extra) : RefPtr<ObjectFilter>(kindFilter.get());
        objects->setBaseFilter(shown.get());
        if (kind == fileTypeAny)
            objects->addMemberFilter("Type", memberOffset(&File::type), getEnum(fileTypeChoices), false);
        mirrorSubscription = files->enumeration()->subscribe([this](ListChange, BaseObject*) { onFilesChanged(); });
    }
    addToolbar();
    addButton(buttonAdd, "Add", 2003, VK_INSERT, 'A');
    addButton(buttonCopy, "Copy", 2121, 'C', 0);
    addButton(buttonPaste, "Paste", 2122, 'V', 0);
    size_t name = kind == FileType::package ? memberOffset(&File::packageName) : memberOffset(&BaseObject::name);
    objects->addColumn(createTextCell(uint32_t(name)), "Name", ColumnArgs(150).takesFreeWidth());
    if (kind == fileTypeAny) {
        RefPtr<Convertor> types = createSelectionConvertor(getEnum(fileTypeChoices));
        objects->addColumn(createMemberCell(uint32_t(memberOffset(&File::type)), types.get()), "Type",
                           ColumnArgs(80));
    }
    RefPtr<Convertor> size = new SizeConvertor;
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&File::size)), size.get(),
                                        MemberCellArgs().rightAligned()), "Size",
                       ColumnArgs(80));
    addNotesColumn();
    addRowMenu(fileSubscriptions.get(), listenerOf(this, &FileListPanel::onRowMenu),
               listenerOf(this, &FileListPanel::onRowCommand));
    objects->applyFilters();

    replacer = new FileReplacer(session, [this](const string& text) { showPasteProblem(text); });
    // A drop asks as a paste does; a drop that asks has taken the files.
    dragDrop = new FileTableDragDrop(
        rows, handler.get(), [this](uint32_t rowId) { return targetFolderOf(rowId); },
        [this](const vector<string>& paths, uint32_t folder, bool move) {
            return pasteFiles(paths, folder, move) > 0 || replaceQuestion;
        });
    if (Clipboard* clipboard = getClipboard())
        fileSubscriptions->subscribe(clipboard->getChangeEvent(), this, &FileListPanel::onClipboardChanged);
    onClipboardChanged(nullptr);
    onSelectionChanged();
}

FileListPanel::~FileListPanel() {
    if (replaceQuestion)
        replaceQuestion->close();
    if (replaceProblem)
        replaceProblem->close();
    replacer = nullptr;
    if (importDialog != CommonDialogs::noRequest)
        if (CommonDialogs* dialogs = getCommonDialogs())
            dialogs->cancel(importDialog);
    if (dragDrop && getTable())
        dragDrop->detach();
    dragDrop = nullptr;
    mirrorSubscription = nullptr;
    fileSubscriptions = nullptr;
}

void FileListPanel::addButton(int id, const char* tooltip, int icon, uint32_t key1, uint32_t key2) {
    ButtonBar* bar = getTable()->getMainBar();
    if (Icon* picture = getResourceCache()->getIcon(icon))
        bar->addIconItem(id, tooltip, picture, nullptr);
    else
        bar->addItem(id, tooltip, nullptr, nullptr, tooltip);
    fileSubscriptions->subscribe(bar->getClickEvent(id), this, &FileListPanel::onButton);
    Table* rows = getTable()->getTable();
    for (uint32_t key : {key1, key2})
        if (key)
            fileSubscriptions->subscribe(rows->getKeyEvent(key, id), this, &FileListPanel::onKey);
}

void FileListPanel::onButton(ButtonBarClick* click) {
    runFileCommand(click->getId());
}

void FileListPanel::onKey(KeyEvent* event) {
    runFileCommand(event->getValue());
}

void FileListPanel::runFileCommand(int id) {
    RefPtr<FileListPanel> self(this);
    switch (id) {
    case buttonAdd:
        importFiles();
        break;
    case buttonCopy:
        copySelected();
        break;
    case buttonPaste:
        pasteClipboard();
        break;
    default:
        break;
    }
}

void FileListPanel::importFiles() {
    CommonDialogs* dialogs = getCommonDialogs();
    if (!dialogs)
        return;
    if (importDialog != CommonDialogs::noRequest) {
        dialogs->raise(importDialog);
        return;
    }
    ImportKind kind = importKindOf(fileKind);
    string filter;
    appendFilterEntry(filter, kind.filterName, kind.extensions);
    importListener = listenerOf(this, &FileListPanel::onImportChosen);
    importDialog = dialogs->openFiles(kind.title, filter, true, importListener.get());
}

void FileListPanel::onImportChosen(DialogResult* result) {
    RefPtr<FileListPanel> self(this);
    importDialog = CommonDialogs::noRequest;
    importListener = nullptr;
    TransferList* transfers = session ? session->transferList() : nullptr;
    if (!result || !result->isOk() || !transfers)
        return;
    for (const string& path : result->getPaths())
        transfers->upload(TransferList::serverStore, path, BaseObject::noId, UploadArgs().startNow());
}

void FileListPanel::copySelected() {
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    TransferList* transfers = session ? session->transferList() : nullptr;
    if (ids.empty() || !transfers)
        return;
    handler->releaseTemporaries();
    vector<string> paths = handler->copyFiles(ids);
    // The transfer list puts them on the clipboard once its queue is empty.
    if (!paths.empty())
        transfers->setClipboardFiles(paths);
}

unsigned FileListPanel::pasteClipboard() {
    Clipboard* clipboard = getClipboard();
    HDROP list = clipboard ? static_cast<HDROP>(clipboard->getData(CF_HDROP)) : nullptr;
    if (!list)
        return 0;
    RefPtr<DroppedFileIterator> dropped = createDroppedFileIterator(list);
    vector<string> paths = droppedFilePaths(dropped.get());
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    return pasteFiles(paths, targetFolderOf(ids.empty() ? BaseObject::noId : ids[0]), false);
}

unsigned FileListPanel::pasteFiles(const vector<string>& paths, uint32_t folder, bool move) {
    // What the folder holds by name, and the files a pasted one would
    // double.
    set<string> pasted;
    for (const string& path : paths)
        pasted.insert(leafNameKey(safeLeafName(path)));
    set<string> present;
    vector<RefPtr<BaseObject>> same;
    for (BaseObject* at = files ? files->next(nullptr) : nullptr; at; at = files->next(at)) {
        File* file = static_cast<File*>(at);
        if (file->parentID != folder)
            continue;
        string key = leafNameKey(file->name);
        present.insert(key);
        if (pasted.contains(key) && file->type != FileType::directory)
            same.push_back(file);
    }
    if (same.empty())
        return handler->paste(paths, folder, move, present);
    askReplace(paths, folder, move, same, present);
    return 0;
}

void FileListPanel::askReplace(const vector<string>& paths, uint32_t folder, bool move,
                               const vector<RefPtr<BaseObject>>& same, const set<string>& present) {
    string names;
    for (size_t at = 0; at < same.size() && at < 3; ++at)
        names += string(at ? ", " : "") + "\"" + same[at]->name + "\"";
    if (same.size() > 3)
        names += " and " + formatNumber(uint32_t(same.size() - 3), 10) + " more";
    bool one = same.size() == 1;
    string text = string("The folder already holds ") + (one ? "a file named " : "files named ") + names +
                  ". Replace " + (one ? "it" : "them") + " with the pasted " + (one ? "file" : "files") +
                  ", or keep both (the pasted " + (one ? "one" : "ones") + " named anew)?";
    if (replaceQuestion)
        replaceQuestion->close();
    replaceQuestion = createMessageBox(getBody(), "Paste Files", text, messageBoxCancel);
    RefPtr<EventListener> ended = eventFunction<ValueEvent>([this](ValueEvent*) { replaceQuestion = nullptr; });
    replaceQuestion->setResultListener(ended);
    // The box goes with the list (see the destructor): these run only
    // while the list lives.
    RefPtr<EventListener> replace = eventFunction<ValueEvent>([this, paths, folder, move, same, present](ValueEvent*) {
        replaceQuestion = nullptr;
        replaceFiles(paths, folder, move, same, present);
    });
    RefPtr<EventListener> keepBoth = eventFunction<ValueEvent>([this, paths, folder, move, present](ValueEvent*) {
        replaceQuestion = nullptr;
        handler->paste(paths, folder, move, present);
    });
    replaceQuestion->addButton(replace, "&Replace");
    replaceQuestion->addButton(keepBoth, "&Keep Both");
    replaceQuestion->show();
}

void FileListPanel::replaceFiles(const vector<string>& paths, uint32_t folder, bool move,
                                 const vector<RefPtr<BaseObject>>& same, const set<string>& present) {
    // Up under free names first: the old files stay until the new ones are
    // stored.
    vector<PastedFile> queued;
    handler->paste(paths, folder, move, present, &queued);
    // Each old file takes the first pasted one of its name.
    vector<RefPtr<BaseObject>> left = same;
    for (const PastedFile& file : queued) {
        string key = leafNameKey(safeLeafName(file.source));
        for (size_t at = 0; at < left.size(); ++at) {
            if (leafNameKey(left[at]->name) != key)
                continue;
            replacer->follow(file.transfer, left[at].get(), file.name);
            left.erase(left.begin() + at);
            break;
        }
    }
}

void FileListPanel::showPasteProblem(const string& text) {
    // A second problem while the box is open joins the first.
    problemText = replaceProblem ? problemText + "\r\n\r\n" + text : text;
    if (replaceProblem) {
        replaceProblem->setText(problemText);
        return;
    }
    replaceProblem = createMessageBox(getBody(), "Paste Files", problemText, messageBoxOk);
    RefPtr<EventListener> ended = eventFunction<ValueEvent>([this](ValueEvent*) { replaceProblem = nullptr; });
    replaceProblem->setResultListener(ended);
    replaceProblem->show();
}

uint32_t FileListPanel::targetFolderOf(uint32_t rowId) {
    File* file = files && rowId != BaseObject::noId ? static_cast<File*>(files->find(rowId)) : nullptr;
    if (!file)
        return BaseObject::noId;
    return file->type == FileType::directory ? file->id : file->parentID;
}

void FileListPanel::onSelectionChanged() {
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    getTable()->getMainBar()->setItemEnabled(buttonCopy, !ids.empty());
}

void FileListPanel::onFilesChanged() {
    // A folder shows while a file of the kind lies below it, wherever that
    // file changed.
    if (kindFilter->refresh(files.get()))
        getTable()->applyFilters();
}

void FileListPanel::onClipboardChanged(IEvent*) {
    Clipboard* clipboard = getClipboard();
    pasteEnabled = clipboard && clipboard->getData(CF_HDROP) != nullptr;
    getTable()->getMainBar()->setItemEnabled(buttonPaste, pasteEnabled);
}

void FileListPanel::onRowMenu(MenuEvent* event) {
    IMenu* menu = event->getMenu();
    vector<uint32_t> ids;
    getTable()->getTable()->getSelection(ids);
    menu->addItem(buttonCopy, "Copy", false);
    menu->enableItem(buttonCopy, !ids.empty());
    menu->addItem(buttonPaste, "Paste", false);
    menu->enableItem(buttonPaste, pasteEnabled);
}

void FileListPanel::onRowCommand(MenuChoice* choice) {
    if (choice->getId() == buttonCopy || choice->getId() == buttonPaste)
        runFileCommand(choice->getId());
}

PackageListPanel::PackageListPanel(ClientSession* session, IWindow* parent)
    : FileListPanel(session, parent, nullptr, FileType::package, "Packages") {
    ObjectTable* objects = getTable();
    AMirror* versions = session ? getMirror<Version>(session->registry()) : nullptr;
    AMirror* architectures = session ? getMirror<Architecture>(session->registry()) : nullptr;
    IEnum* versionRows = versions ? versions->enumeration() : getEmptyEnum();
    IEnum* architectureRows = architectures ? architectures->enumeration() : getEmptyEnum();
    objects->addMemberFilter("Version", memberOffset(&File::packageVersion), versionRows, false);
    objects->addMemberFilter("Architecture", memberOffset(&File::packageArch), architectureRows, false);
    RefPtr<Convertor> version = createVersionConvertor();
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&File::packageVersion)), version.get()),
                       "Version", ColumnArgs(70));
    RefPtr<Convertor> architecture = createSelectionConvertor(architectureRows);
    objects->addColumn(createMemberCell(uint32_t(memberOffset(&File::packageArch)), architecture.get()),
                       "Architecture", ColumnArgs(70));
    objects->applyFilters();
}

namespace {

// The transfers table as the content of a tab.
class TransfersContent : public PaneContent {
public:
    TransfersContent(ClientSession* session, IWindow* parent) : PaneContent(parent) {
        view = new TransfersView(session, bodyPane.get());
    }
    void getTitle(string& out) override { out = "Transfers"; }

private:
    RefPtr<TransfersView> view;
};

// One open kind window: its frame and list, until the frame goes.
struct KindWindow : RefCounted {
    void onDestroyed(IEvent*);
    ClientSession* session = nullptr;
    string key;
    RefPtr<TopWindow> frame;
    RefPtr<FileListPanel> list;
    RefPtr<Subscription> destroySubscription;
};

vector<RefPtr<KindWindow>>& kindWindows() {
    static vector<RefPtr<KindWindow>> windows;
    return windows;
}

void KindWindow::onDestroyed(IEvent*) {
    RefPtr<KindWindow> self(this);
    destroySubscription = nullptr;
    list = nullptr;
    frame = nullptr;
    vector<RefPtr<KindWindow>>& windows = kindWindows();
    for (size_t at = 0; at < windows.size(); ++at)
        if (windows[at] == this) {
            windows.erase(windows.begin() + at);
            break;
        }
}

}  // namespace

FilePanel::FilePanel(ClientSession* session, IWindow* parent) : TabbedPanel(parent) {
    if (!tabs())
        return;
    IWindow* page = tabs()->getWindow();
    addTab("All", new FileListPanel(session, page, nullptr, fileTypeAny, "All"));
    addTab("Packages", new PackageListPanel(session, page));
    addTab("Transfers", new TransfersContent(session, page));
}

void FilePanel::getTitle(string& out) {
    out = fileKindTitle(fileTypeAny);
}

RefPtr<IPaneContent> createFilePanel(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!fileMirror(session))
        return nullptr;
    return new FilePanel(session, parent);
}

FileListPanel* openFileKindWindow(ClientSession* session, FileType kind, const char* key) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows || !fileMirror(session))
        return nullptr;
    if (windows->activate(key, 0, true)) {
        for (RefPtr<KindWindow>& open : kindWindows())
            if (open->session == session && open->key == key)
                return open->list.get();
    }
    RefPtr<KindWindow> record = new KindWindow;
    record->session = session;
    record->key = key;
    record->frame = createTopWindow(getMainWindow(), fileKindTitle(kind), nullptr, 0, 0, true, Point(500, 400));
    if (!record->frame || !record->frame->getWindow())
        return nullptr;
    record->list = new FileListPanel(session, record->frame->getWindow(), nullptr, kind, fileKindTitle(kind));
    record->frame->setCenter(record->list.get());
    record->destroySubscription =
        subscribe(record->frame->getWindow()->getDestroyEvent(), record.get(), &KindWindow::onDestroyed);
    kindWindows().push_back(record);
    windows->addWindow(record->frame.get(), key, 0, 0);
    return record->list.get();
}
