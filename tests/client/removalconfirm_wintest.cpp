// Removals ask first where the server's configuration says so ("Ask
// Confirmation When Removing"): the lists' Delete and Remove (Agents,
// Notifications, the server's files) through the session's own confirmer,
// in a box owned by the list's window; No removes nothing.

#include "samplesession.h"
#include "../gui/recordingowner.h"

#include "client/framework/objecttable.h"
#include "client/framework/typelistwindow.h"
#include "client/session/confirmer.h"
#include "gui/table.h"
#include "base/widestring.h"
#include "common/devicetypes.h"

using namespace sample;

namespace {

// A list window of the session's objects of T, its first object selected
// and the rows given the focus.
template <class T>
struct ListOnFirst {
    AMirror* mirror = nullptr;
    uint32_t id = 0;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top;
    RefPtr<TypeListWindow> list;
    Table* rows = nullptr;

    explicit ListOnFirst(SampleSession& f) {
        mirror = getMirror<T>(f.registry);
        REQUIRE(mirror);
        REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }));
        BaseObject* first = mirror->next(nullptr);
        REQUIRE(first);
        id = first->id;
        top = frame->createTopLevel(Rect(40, 40, 640, 440));
        list = new TypeListWindow(top, mirror, f.session->confirmer(), f.registry->rootView(), nullptr, "List");
        list->addToolbar();
        list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 600, 400), 0);
        rows = list->getTable()->getTable();
        rows->reloadIfNeeded();
        GuiTestSession::settleWindows();
        rows->selectItem(id);
    }
    ~ListOnFirst() {
        list = nullptr;
        top->destroy();
        GuiTestSession::settleWindows();
    }
    void focusRows() {
        SetForegroundWindow(top->getHandle());
        rows->getWindow()->setFocus();
        REQUIRE(pumpUntil([&] { return rows->getWindow()->hasFocus(); }));
    }
};

// Delete on the first object of a list of T, answered No then Yes.
template <class T>
void deleteAsksFirst(SampleSession& f, const char* title) {
    CAPTURE(title);
    ListOnFirst<T> shown(f);
    AMirror* mirror = shown.mirror;
    uint32_t id = shown.id;
    WideString caption(title);
    auto question = [&] { return FindWindowW(nullptr, (LPCWSTR)caption.text); };
    f.skipRequests();

    shown.focusRows();
    pressKey(VK_DELETE);
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    CHECK(GetWindow(question(), GW_OWNER) == shown.top->getHandle());
    // No, by the keyboard: Tab to Yes, Tab to No, Enter.
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return !question(); }));
    f.harness.runFor(200);
    CHECK(mirror->find(id) != nullptr);
    CHECK(f.requests(5).empty());

    shown.focusRows();
    pressKey(VK_DELETE);
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    pressKey(VK_RETURN);
    CHECK(f.harness.runUntil([&] { return mirror->find(id) == nullptr; }));
}

}  // namespace

TEST_CASE("Delete in a list of the sample network asks first, in a box over the list: No keeps, Yes removes") {
    SampleSession f;
    deleteAsksFirst<Agent>(f, "Confirm Agent Remove");
    deleteAsksFirst<Notification>(f, "Confirm Notification Remove");
}

TEST_CASE("a Delete the server never answers is said once the wait for its reply ends, not left without a sign") {
    // The sample server takes every removal and answers none.
    SampleSession f(false, "{\"match\": {\"sys-cmd\": 5}, \"actions\": []},");
    // The minute a person waits, shortened.
    f.session->confirmer()->setReplyTimeLimit(400);
    ListOnFirst<Agent> shown(f);
    AMirror* mirror = shown.mirror;
    uint32_t id = shown.id;
    shown.focusRows();
    f.skipRequests();
    pressKey(VK_DELETE);
    WideString caption("Confirm Agent Remove");
    auto question = [&] { return FindWindowW(nullptr, (LPCWSTR)caption.text); };
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    pressKey(VK_RETURN);
    REQUIRE(f.awaitRequests(5, 1).size() == 1);
    // Unanswered: an error box says so, and the batch is over.
    auto error = [&] { return FindWindowW(nullptr, L"Error"); };
    REQUIRE(pumpUntil([&] { return error() && IsWindowVisible(error()); }));
    CHECK(f.session->confirmer()->openBatches() == 0);
    CHECK(mirror->find(id) != nullptr);
    SetForegroundWindow(error());
    GuiTestSession::settleWindows();
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return !error(); }));
}
