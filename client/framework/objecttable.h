#pragma once
// The table of objects that list windows, tool windows and panels show: a
// Table over an enumeration of objects with a tool row above it (filter
// combo boxes, "Find", "Print", "Export CSV", "Select Columns"), the user's choice of visible
// columns, finding a row by the texts of its cells, and the persistence of
// the filters and the visible columns.
//
// Columns are numbered 1, 2, 3 ... in the order added; the table column of
// id n is the table's user column n - 1. Each filter is a combo box of "all"
// and the values of a RelatedCounter; the rows shown are those of the
// source that the base filter and every chosen value admit.
//
// One concern a file: the filters (objecttablefilters_win32.cpp), find
// (objecttablefind_win32.cpp), the devices the rows stand for, with their
// menu entries and the files dropped on them (objecttabledevices_win32.cpp,
// uploaded by client/session/droppedupload.h), the rest here.

#include "base/enum.h"
#include "base/event.h"
#include "client/framework/deviceactions.h"
#include "client/framework/relatedcounter.h"
#include "common/filteredenum.h"
#include "gui/cellrenderer.h"
#include "gui/columnargs.h"
#include "gui/persistent.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

#include <initializer_list>

class BorderPane;
class ButtonBar;
class ClientSession;
class ComboBox;
class DeviceMenu;
struct DeviceTarget;
class DialogResult;
class DockArea;
class DrawContext;
class FindBar;
class FindEvent;
class FindState;
class FlowPane;
class IWindow;
class MenuChoice;
class MenuEvent;
class ObjectFilter;
class SubscriptionList;
class Table;
class TextLabel;

class ObjectTable : public RefCounted, public IPersistent {
public:
    enum : int {
        commandFind = 201,
        commandPrint = 202,
        commandExportCsv = 203,
        commandSelectColumns = 204,
        commandAddDevice = 205,
        commandDeviceSettings = 206,
        commandShowOnMap = 207,
        commandTools = 208,
    };

    // The source may be null (no rows); the name is the export's suggested
    // file name. Without a session there is no Export CSV.
    ObjectTable(IBase* parent, ClientSession* session, IEnum* source, const char* name);
    ~ObjectTable() override;

    // Answers 1 with the body's window, 5 with the Table.
    IBase* getIface(uint32_t number) override;

    void addColumn(const RefPtr<ICellRenderer>& renderer, const char* title, const ColumnArgs& args);
    void addFilter(const char* caption, RelatedCounter* values);
    // A filter over a member of the listed objects that the base filter
    // admits: a u32 equal to a value's id, or a list holding it.
    void addMemberFilter(const char* caption, size_t memberOffset, IEnum* values, bool listMember);
    struct MemberFilter {
        const char* caption;
        size_t memberOffset;
        IEnum* values;
        bool listMember;
    };
    // addMemberFilter of each, the rows counted once for all of them.
    void addMemberFilters(std::initializer_list<MemberFilter> added);
    void setBaseFilter(ObjectFilter* filter);
    // Another enumeration of the same objects (a tree over them, say): the
    // base filter and the filters apply to it from now on.
    void setSource(IEnum* rows);
    void applyFilters();
    // The member at the offset holds an ip address (u32, network order) or
    // a device id: a row's context menu then offers "Device Settings" and
    // "Show On Map" of the device that has the address or the id, "Add
    // Device" for an address that no device has, and the "Tools" for it.
    void addAddressMember(size_t memberOffset);
    void addDeviceMember(size_t memberOffset);
    // The tools of a row's menu run with these from now on: where the
    // table's own calls ran (a scan's "From").
    void setToolArgs(const ToolRunArgs& args) { toolArgs = args; }
    // The device a row stands for through its members, as its context menu
    // clicked in that column resolves it; -1 for none.
    uint32_t findRowDevice(BaseObject* object, int column);
    // Whether the choice of the table's context menu is one of the device
    // entries (a tool's id may equal an id of the owner's entries).
    bool isDeviceCommand(const MenuChoice& choice) const;
    // The owner's own entries of the row menu: `addItems` hears the menu
    // open, `run` every choice that is not one of the device entries. The
    // subscriptions go to the owner's `subscriptions`.
    void addRowMenu(SubscriptionList* subscriptions, const RefPtr<EventListener>& addItems,
                    const RefPtr<EventListener>& run);
    // Files dropped on a row whose device is known are uploaded to that
    // device's top folder (uploadDroppedFiles). Answers the number of
    // uploads queued.
    unsigned uploadFiles(uint32_t device, const vector<string>& paths);
    // "Print" (key P) and "Export CSV" on the main bar when there is a
    // session.
    void addPrintButtons();

    // Shows or hides the column of that id, as the column menu does.
    void setColumnVisible(uint32_t id, bool visible);
    bool isColumnVisible(uint32_t id) const;
    size_t columnCount() const { return columns.size(); }
    // Selects the filter's value (-1: "all") as the user does.
    void selectFilterValue(size_t filter, uint32_t value);

    // Opens the find bar under the table, or closes it when open ("Find",
    // key F).
    void toggleFind();
    FindBar* getFindBar() const { return findBar.get(); }
    // Walks the rows from the selected one in the state's direction and
    // selects the first whose cell texts (every column, shown or not) the
    // state matches; sets the state's status to found (0) or not found (2,
    // the selection cleared).
    void find(FindState& state);
    // Writes the rows shown, with the visible columns, to the file; false
    // (logged) when it could not be written whole.
    bool exportCsv(const string& path);
    // Prints the rows shown, with the visible columns, into an A4 PDF file
    // titled with the table's name; false (logged) when it failed.
    bool printTo(const string& path);
    // Print: the document, exported through the save dialog.
    void print();

    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    // Fires when the persisted state changes (filters, columns, the table's
    // own state).
    Dependee* getChangeEvent() const { return changeEvent.get(); }
    BorderPane* getBody() const { return body.get(); }
    Table* getTable() const { return table.get(); }
    ButtonBar* getMainBar() const { return mainBar.get(); }
    ButtonBar* getColumnBar() const { return columnBar.get(); }
    ComboBox* getFilterBox(size_t index) const;
    RelatedCounter* getFilterValues(size_t index) const;
    // The rows shown now: the source through the filters.
    IEnum* getShownRows() const { return shown.get(); }

private:
    struct Column {
        uint32_t id;
        string title;
        RefPtr<ICellRenderer> renderer;
        int width;
        bool visible;
    };
    struct Filter {
        RefPtr<TextLabel> caption;
        RefPtr<ComboBox> box;
        RefPtr<RelatedCounter> values;
        RefPtr<IEnum> choices;
    };

    // The device menu and the drop handler (objecttabledevices).
    void wireDevices();
    void addButton(ButtonBar* bar, int id, const char* tooltip, int icon);
    // Lays the tool row out again once the table has a size.
    void layoutToolRow();
    // A filter's caption and box, before the bars are moved after them.
    void addFilterBox(const char* caption, RelatedCounter* values);
    // The bars stay after the filters, in the tab order too.
    void keepBarsLast();
    void onFilterChosen(IEvent* event);
    void onSelectColumns(IEvent* event);
    void onColumnChosen(MenuChoice* choice);
    void onExportCsv(IEvent* event);
    void onPrint(IEvent* event);
    void onDeviceMenu(MenuEvent* menuEvent);
    void onDeviceCommand(MenuChoice* choice);
    RefPtr<DrawContext> makePrintDocument();
    void onExportPath(DialogResult* result);
    void onTableDestroyed(IEvent* event);
    void onStateChanged(IEvent* event);
    void onFindButton(IEvent* event);
    void onFind(FindEvent* event);
    void closeFind();
    void fireChange();
    RefPtr<IEnum> baseRows();

    RefPtr<ClientSession> session;
    RefPtr<IEnum> source;
    string name;
    RefPtr<Dependee> changeEvent;
    RefPtr<BorderPane> body;
    RefPtr<PersistentDependence> persistence;
    RefPtr<FlowPane> toolRow;
    RefPtr<ButtonBar> mainBar;
    RefPtr<ButtonBar> columnBar;
    RefPtr<Table> table;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<ObjectFilter> baseFilter;
    RefPtr<FilteredEnum> shown;
    vector<Column> columns;
    vector<Filter> filters;
    struct Member {
        bool device;
        size_t offset;
    };
    vector<Member> members;
    // The member the column picks, as a target of the device menu.
    bool findRowTarget(BaseObject* object, int column, DeviceTarget& target);
    RefPtr<DeviceMenu> deviceMenu;
    RefPtr<BaseObject> menuObject;
    int menuColumn = -1;
    ToolRunArgs toolArgs;
    class Drops;
    RefPtr<Drops> drops;
    uint32_t dropDevice = BaseObject::noId;
    RefPtr<IBase> pendingMenu;
    RefPtr<DockArea> dock;
    RefPtr<FindBar> findBar;
    RefPtr<Subscription> findSubscription;
    RefPtr<EventListener> exportListener;
    // The printed document while its save dialog is open.
    RefPtr<DrawContext> printing;
    uint32_t exportRequest;
};
