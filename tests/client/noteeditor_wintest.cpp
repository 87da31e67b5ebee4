// The note editor against the protocol test server, typed into as a user
// types: a new note of device 10 is added with its text and owner and then
// changed; an existing note shows the time it was added; a text one
// character over the limit is refused before anything is sent.
#include "gui/win32.h"

#include "objectserverfixture.h"

#include "client/framework/noteeditor.h"
#include "client/framework/notes.h"
#include "client/framework/objectedit.h"
#include "gui/buttonbar.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include "gui/guiharness.h"
#include "gui/guiinput.h"
#include "gui/viewform.h"

#include <string>

using namespace objectserver;

namespace {

// "Note" is type 50: note 1 of device 10, note 2 of device 11.
std::string noteScenario() {
    return R"({"plugins": ["sessionserver.py", "mirrortable.py", "batchserver.py"], "connections": 1,
  "onConnect": [{"table": {"type": 50, "summary": {"sys-name": "str", "objID": "u32", "timeAdded": "u32"},
      "objects": [{"sys-id": 1, "sys-name": "replaced the fan", "objID": 10, "timeAdded": 1700000000},
                  {"sys-id": 2, "sys-name": "other", "objID": 11, "timeAdded": 1700000100}]}}],
  "handlers": [)" +
           loginHandlers("", R"(, ["Note", 50])") + R"(,
    {"match": {"sys-cmd": 2, "sys-type": 50}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 15}, "actions": [{"batchOpen": {"first": 700}}]},
    {"match": {"sys-cmd": 14}, "actions": [{"batchContainer": {}}]},
    {"match": {"sys-cmd": 16}, "actions": [{"batchClose": {"pageSize": 2}}]},
    {"match": {"sys-cmd": 3}, "actions": [{"batchCommand": {}}]},
    {"match": {"sys-cmd": 4}, "actions": [{"batchCommand": {}}]},
    {"match": {"sys-cmd": 5}, "actions": [{"batchCommand": {}}]}
  ]})";
}

struct NoteFixture {
    NoteFixture() : server(noteScenario()) {
        session = connectSession(harness, server.port);
        notes = getMirror<Note>(session->registry());
        REQUIRE(notes);
        REQUIRE(harness.runUntil([&] { return notes->isLoaded(); }));
        dialogs = new RecordingDialogs;
        clipboard = new RecordingClipboard;
        confirmer = new Confirmer(session->registry()->channel(), dialogs, clipboard, [] { return false; });
        seen = server.records().size();
    }
    ~NoteFixture() {
        confirmer = nullptr;
        notes = nullptr;
        session->disconnect();
        session = nullptr;
    }
    // The requests since the last call: the command, and for adds and
    // changes the fields that carry the note (hex as the server read them).
    Lines requests() {
        std::vector<std::string> lines = server.records();
        Lines result;
        for (size_t i = seen; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (recordValue(line, "event") != "\"request\"")
                continue;
            std::string cmd = recordValue(line, "cmd");
            std::string text = "request " + cmd;
            if (cmd == "3" || cmd == "4")
                text += " objID " + recordValue(line, "objID") + " sys-name " + recordValue(line, "sys-name");
            result.push_back(text);
        }
        seen = lines.size();
        return result;
    }
    std::string serverTable() {
        std::vector<std::string> tables = server.records("table");
        if (tables.empty())
            return std::string();
        std::string rows = recordValue(tables.back(), "rows");
        return rows.substr(1, rows.size() - 2);
    }
    RefPtr<NoteEditor> open(BaseObject* note) {
        RefPtr<ObjectArray> objects = new ObjectArray(note);
        RefPtr<NoteEditor> editor =
            new NoteEditor(nullptr, notes, confirmer, objects, session,
                           [this](AMirror*, BaseObject* object, IBase*) { copied.push_back(object); });
        GuiTestSession::settleWindows();
        return editor;
    }
    RefPtr<BaseObject> copyOf(uint32_t id) {
        RefPtr<BaseObject> copy = notes->createObject();
        notes->copyObject(copy.get(), notes->find(id));
        return copy;
    }
    static IWindow* textField(NoteEditor* editor) { return windowOfObject(editor->getTextView()->getEdit()); }
    static std::string title(NoteEditor* editor) {
        return editor->getTopWindow()->getWindow()->getText().c_str();
    }

    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<Session> session;
    AMirror* notes = nullptr;
    RefPtr<RecordingDialogs> dialogs;
    RefPtr<RecordingClipboard> clipboard;
    RefPtr<Confirmer> confirmer;
    std::vector<RefPtr<BaseObject>> copied;
    size_t seen = 0;
};

// The hex of a u32 field and of a text field as the server records them.
std::string noteEditorU32Hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "\"%02x%02x%02x%02x\"", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF,
             value >> 24);
    return text;
}

std::string noteEditorTextHex(const std::string& value) {
    std::string hex = "\"";
    char digits[4];
    for (unsigned char c : value) {
        snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex + "\"";
}

// The field's whole text replaced as a paste replaces it.
void paste(IWindow* field, const std::u16string& text) {
    field->setFocus();
    field->send(EM_SETSEL, 0, -1);
    field->send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    GuiTestSession::settleWindows();
}

}  // namespace

TEST_CASE("NoteEditor: a new note of a device is added with its owner and text, then changed by Ok") {
    NoteFixture f;
    RefPtr<Note> note = static_cast<Note*>(f.notes->createObject().get());
    prepareNewNote(note.get(), 10);
    RefPtr<NoteEditor> editor = f.open(note.get());
    CHECK(NoteFixture::title(editor) == "New Note");
    // Copy and Remove are offered, no Notes button.
    ButtonBar* buttons = editor->getButtons();
    CHECK(buttons->itemCount() == 6);

    typeInto(NoteFixture::textField(editor), u"rack 4 door sticks");
    buttons->click(ObjectWindow::buttonApply);
    REQUIRE(f.harness.runUntil([&] { return f.notes->size() == 3; }));
    CHECK(f.requests() ==
          Lines{"request 3 objID " + noteEditorU32Hex(10) + " sys-name " + noteEditorTextHex("rack 4 door sticks")});
    CHECK(f.serverTable() == "1:replaced the fan:10:1700000000;2:other:11:1700000100;3:rack 4 door sticks:10:0");

    typeInto(NoteFixture::textField(editor), u"rack 4 door fixed");
    buttons->click(ObjectWindow::buttonOk);
    REQUIRE(f.harness.runUntil([&] { return editor->isClosed(); }));
    REQUIRE(f.harness.runUntil([&] {
        return f.serverTable() == "1:replaced the fan:10:1700000000;2:other:11:1700000100;3:rack 4 door fixed:10:0";
    }));
    CHECK(f.requests() ==
          Lines{"request 4 objID " + noteEditorU32Hex(10) + " sys-name " + noteEditorTextHex("rack 4 door fixed")});
}

TEST_CASE("NoteEditor: the time added is shown; 5001 characters are refused, 5000 are sent") {
    NoteFixture f;
    RefPtr<NoteEditor> editor = f.open(f.copyOf(1).get());
    CHECK(NoteFixture::title(editor) == "replaced the fan - Note");
    // No configuration on this server: the time in UTC.
    CHECK(std::string(editor->getTimeView()->getShownText().c_str()) == "Nov/14/2023 22:13:20");
    CHECK(std::string(NoteFixture::textField(editor)->getText().c_str()) == "replaced the fan");

    // Long texts arrive as a paste does, at once.
    IWindow* field = NoteFixture::textField(editor);
    paste(field, std::u16string(noteTextLimit + 1, u'x'));
    CHECK(field->getText().size() == noteTextLimit + 1);
    editor->pollErrors();
    CHECK_FALSE(editor->getStatusText().empty());
    editor->getButtons()->click(ObjectWindow::buttonApply);
    f.harness.runFor(100);
    CHECK(f.requests().empty());

    paste(field, std::u16string(noteTextLimit, u'y'));
    editor->pollErrors();
    CHECK(editor->getStatusText().empty());
    editor->getButtons()->click(ObjectWindow::buttonApply);
    REQUIRE(f.harness.runUntil([&] { return f.notes->find(1)->name.size() == noteTextLimit; }));
    CHECK(f.requests() == Lines{"request 4 objID " + noteEditorU32Hex(10) + " sys-name " +
                                noteEditorTextHex(std::string(noteTextLimit, 'y'))});
    editor->getTopWindow()->getWindow()->destroy();
}
