#pragma once
// The object list field's control: a table of candidate objects, each with
// a check mark that a click on its row toggles. The member is a
// vector<uint32_t> of object ids: the checked objects, or with `inverted`
// the objects that are not checked. Ids in the list that are no candidate
// stay in it untouched; new ids are appended in the order of the clicks.

#include "base/enum.h"
#include "client/framework/fieldcontrol.h"
#include "core/refptr.h"

class RowEvent;
class RowFlag;
class Subscription;
class Table;

class CheckedList : public FieldControlBase {
public:
    CheckedList(IBase* parent, IEnum* candidates, bool inverted, int rows);
    ~CheckedList() override;

    // Answers windowInterface with the table's window.
    IBase* getIface(uint32_t number) override;

    // Greys every row and takes no clicks while disabled.
    void setEnabled(bool enabled) override;
    void load(const void* value) override;
    void store(void* value) override;

    Table* getTable() const { return table; }
    bool isChecked(uint32_t id) const;
    bool isEnabled() const { return enabled; }

private:
    class RowSource;
    friend class RowSource;
    void onClick(RowEvent* event);
    bool isMarked(uint32_t id) const;

    vector<uint32_t> marked;
    RefPtr<Table> table;
    RefPtr<Subscription> clickSubscription;
    RefPtr<RowSource> source;
    RefPtr<RowFlag> checkFlag;
    bool inverted;
    bool enabled;
};

// The object list field: with a list panel id other than -1 an "Edit List"
// button above the list opens the window of that list (openPanelWindow,
// owned by the session's main window), where the user adds or changes
// candidates.
class View;
class ClientSession;
RefPtr<View> createObjectListField(const string& caption, vector<uint32_t>* member, IEnum* candidates, int rows,
                            ClientSession* session, uint32_t listPanelId);
RefPtr<View> createObjectSetField(const string& caption, vector<uint32_t>* member, IEnum* candidates, int rows,
                           ClientSession* session, uint32_t listPanelId);
