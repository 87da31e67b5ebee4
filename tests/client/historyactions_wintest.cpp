// The server's history as a list: rows in the history's own order (not
// sorted by a column), each flagged as undoable or redoable.

#include "toolfixture.h"

#include "client/framework/objecttable.h"
#include "client/framework/panecontent.h"
#include "client/framework/typelistwindow.h"
#include "client/views/serverlists.h"
#include "gui/rowflag.h"
#include "gui/table.h"
#include "gui/tablerow.h"
#include "gui/topwindow.h"

using namespace toolfixture;

TEST_CASE("the history list keeps the server's order and flags what can be undone or redone") {
    ServerTools server;
    // Linked 4, 2, 9 by the server; ids and names sort otherwise.
    server.extras.push_back(
        {"History Action",
         30,
         {R"({"sys-id": 2, "sys-name": "b removed", "sys-nextID": 9, "status": 0, "time": 1700000100})",
          R"({"sys-id": 4, "sys-name": "c added", "sys-nextID": 2, "status": 0, "time": 1700000000})",
          R"({"sys-id": 9, "sys-name": "a renamed", "sys-nextID": 4294967295, "status": 1, "time": 1700000200})"},
         true});
    ToolClient client({}, {}, server);
    AMirror* history = getMirror<HistoryAction>(client.session->registry());
    REQUIRE(history);
    REQUIRE(client.harness.runUntil([&] { return history->isLoaded() && history->size() == 3; }));

    RefPtr<TopWindow> top = createTopWindow(nullptr, "history", nullptr, 0, 0, true, Point(500, 300));
    RefPtr<IPaneContent> content = createServerObjectList(client.session, top->getWindow(), "History Action");
    REQUIRE(content);
    TypeListWindow* list = static_cast<TypeListWindow*>(content.get());
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 500, 300), 0);
    Table* table = list->getTable()->getTable();
    table->reloadIfNeeded();
    CHECK(table->isStrictOrder());
    REQUIRE(table->getRowCount() == 3);
    IEnum* rows = list->getTable()->getShownRows();
    std::vector<std::pair<uint32_t, std::string>> shown;
    for (uint32_t i = 0; i < table->getRowCount(); ++i) {
        BaseObject* object = history->find(table->rowAtIndex(i)->id());
        REQUIRE(object);
        vector<RowFlag*> flags;
        rows->getFlags(object, flags);
        shown.push_back({object->id, std::string(describeRowFlags(flags).c_str())});
    }
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {4, "U - undoable"}, {2, "U - undoable"}, {9, "R - redoable"}};
    CHECK(shown == expected);
    top->getWindow()->destroy();
}
