#pragma once
// The server's file store as lists: `FileListPanel` shows the "File"
// mirror as a tree by folder, all kinds or one (filekinds.h), and moves
// files in and out through the import dialog, the clipboard and
// drag-and-drop (a FileDropHandler); `PackageListPanel` is the list of
// packages with their versions and architectures; the "File" content is
// the tabs "All", "Packages" and "Transfers". One window per kind
// ("Images", "Sounds"...) serves the choice fields of other editors.

#include "base/subscription.h"
#include "client/framework/tabbedpanel.h"
#include "client/framework/typelistwindow.h"
#include "common/filetype.h"
#include "core/refptr.h"
#include "core/set.h"
#include "core/text.h"
#include "core/vector.h"
#include "gui/messagebox.h"

#include <stdint.h>

class AMirror;
class ButtonBarClick;
class ClientSession;
class DialogResult;
class FileDropHandler;
class FileTableDragDrop;
class FileKindFilter;
class FileReplacer;
class KeyEvent;
class ObjectFilter;
class ObjectList;
class TopWindow;
class TransfersView;

class FileListPanel : public TypeListWindow {
public:
    enum : int { buttonAdd = 100, buttonCopy = 102, buttonPaste = 103, separatorFiles = 110 };

    // extra: and-ed to the kind's filter (may be null); kind: a FileType,
    // 0 for every kind.
    FileListPanel(ClientSession* session, IWindow* parent, ObjectFilter* extra, FileType kind,
                  const char* title = "Files");
    ~FileListPanel() override;

    // The file actions are the list's own: no Add, Copy or Paste of objects.
    unsigned getFlags() override { return flagSettings | flagRemove | flagNotes | flagNoCopy; }

    // Add: the import dialog of the kind, or the open one brought forward.
    void importFiles();
    // Copy: the selected files are downloaded into a temporary folder and
    // go to the clipboard as a file list once they are all there.
    void copySelected();
    // Paste: the clipboard's file list is uploaded into the target folder of
    // the selected row (never moved), as pasteFiles does. Answers the
    // uploads queued now.
    unsigned pasteClipboard();
    // Files pasted or dropped into the folder (move: they are the list's own
    // copies). Where the folder holds a file of a pasted one's name, a box
    // over the list asks first: Replace puts the pasted file in the old
    // one's place once it is uploaded (filereplace.h), Keep Both names the
    // pasted one anew ("name (2).ext"), Cancel pastes nothing. Answers the
    // uploads queued now (none while the box asks).
    unsigned pasteFiles(const vector<string>& paths, uint32_t folder, bool move);
    // The open question of a paste, and the box that tells why a
    // replacement stopped (tests).
    MessageBox* pasteQuestion() const { return replaceQuestion.get(); }
    MessageBox* pasteProblem() const { return replaceProblem.get(); }
    enum : uint32_t { answerReplace = 16, answerKeepBoth = 17 };
    // The folder a paste or drop onto the row goes to: the row itself when
    // it is a folder, else its folder; -1 (the top) without a row.
    uint32_t targetFolderOf(uint32_t rowId);

    FileType kind() const { return fileKind; }
    FileDropHandler* dropHandler() const { return handler.get(); }
    uint32_t importRequest() const { return importDialog; }
    // Whether the clipboard holds a file list (Paste's state).
    bool canPaste() const { return pasteEnabled; }

protected:
    void onSelectionChanged() override;

private:
    void addButton(int id, const char* tooltip, int icon, uint32_t key1, uint32_t key2);
    void onButton(ButtonBarClick* click);
    void onKey(KeyEvent* event);
    void runFileCommand(int id);
    void onImportChosen(DialogResult* result);
    void onFilesChanged();
    void onClipboardChanged(IEvent* event);
    void onRowMenu(MenuEvent* event);
    void onRowCommand(MenuChoice* choice);
    // Asks whether the pasted files replace those of the same names.
    void askReplace(const vector<string>& paths, uint32_t folder, bool move, const vector<RefPtr<BaseObject>>& same,
                    const set<string>& present);
    // Uploads the files under free names, each to take the place of the
    // old file of its name.
    void replaceFiles(const vector<string>& paths, uint32_t folder, bool move, const vector<RefPtr<BaseObject>>& same,
                      const set<string>& present);
    // Says why a replacement stopped, in one box over the list.
    void showPasteProblem(const string& text);

    RefPtr<ClientSession> session;
    RefPtr<AMirror> files;
    FileType fileKind;
    RefPtr<FileKindFilter> kindFilter;
    RefPtr<FileDropHandler> handler;
    RefPtr<FileTableDragDrop> dragDrop;
    RefPtr<SubscriptionList> fileSubscriptions;
    RefPtr<Subscription> mirrorSubscription;
    RefPtr<EventListener> importListener;
    uint32_t importDialog = 0xFFFFFFFF;
    bool pasteEnabled = false;
    RefPtr<MessageBox> replaceQuestion;
    RefPtr<FileReplacer> replacer;
    RefPtr<MessageBox> replaceProblem;
    string problemText;
};

class PackageListPanel : public FileListPanel {
public:
    PackageListPanel(ClientSession* session, IWindow* parent);
};

// The "File" content: "All", "Packages" and "Transfers".
class FilePanel : public TabbedPanel {
public:
    FilePanel(ClientSession* session, IWindow* parent);

    // "Files", as a cell's title bar shows it.
    void getTitle(string& out) override;
};

// The factory registered for "File".
RefPtr<IPaneContent> createFilePanel(ClientSession* session, IWindow* parent, ObjectList* list);
// The window of one kind's files under the session's window registry kind
// ("images", "sounds", "fonts"...): brought forward when open. Answers its
// list.
FileListPanel* openFileKindWindow(ClientSession* session, FileType kind, const char* key);
