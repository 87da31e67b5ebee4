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

// Delete on the first object of a list of T, answered No then Yes.
template <class T>
void deleteAsksFirst(SampleSession& f, const char* title) {
    CAPTURE(title);
    AMirror* mirror = getMirror<T>(f.registry);
    REQUIRE(mirror);
    REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }));
    BaseObject* first = mirror->next(nullptr);
    REQUIRE(first);
    uint32_t id = first->id;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(Rect(40, 40, 640, 440));
    RefPtr<TypeListWindow> list =
        new TypeListWindow(top, mirror, f.session->confirmer(), f.registry->rootView(), nullptr, "List");
    list->addToolbar();
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 600, 400), 0);
    Table* rows = list->getTable()->getTable();
    rows->reloadIfNeeded();
    GuiTestSession::settleWindows();
    rows->selectItem(id);
    WideString caption(title);
    auto question = [&] { return FindWindowW(nullptr, (LPCWSTR)caption.text); };
    auto focusRows = [&] {
        SetForegroundWindow(top->getHandle());
        rows->getWindow()->setFocus();
        REQUIRE(pumpUntil([&] { return rows->getWindow()->hasFocus(); }));
    };
    f.skipRequests();

    focusRows();
    pressKey(VK_DELETE);
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    CHECK(GetWindow(question(), GW_OWNER) == top->getHandle());
    // No, by the keyboard: Tab to Yes, Tab to No, Enter.
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return !question(); }));
    f.harness.runFor(200);
    CHECK(mirror->find(id) != nullptr);
    CHECK(f.requests(5).empty());

    focusRows();
    pressKey(VK_DELETE);
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    pressKey(VK_RETURN);
    CHECK(f.harness.runUntil([&] { return mirror->find(id) == nullptr; }));
    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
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
    AMirror* mirror = getMirror<Agent>(f.registry);
    REQUIRE(mirror);
    REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }));
    BaseObject* first = mirror->next(nullptr);
    REQUIRE(first);
    uint32_t id = first->id;
    // The minute a person waits, shortened.
    f.session->confirmer()->setReplyTimeLimit(400);
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(Rect(40, 40, 640, 440));
    RefPtr<TypeListWindow> list =
        new TypeListWindow(top, mirror, f.session->confirmer(), f.registry->rootView(), nullptr, "List");
    list->addToolbar();
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 600, 400), 0);
    Table* rows = list->getTable()->getTable();
    rows->reloadIfNeeded();
    GuiTestSession::settleWindows();
    rows->selectItem(id);
    SetForegroundWindow(top->getHandle());
    rows->getWindow()->setFocus();
    REQUIRE(pumpUntil([&] { return rows->getWindow()->hasFocus(); }));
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
    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}
