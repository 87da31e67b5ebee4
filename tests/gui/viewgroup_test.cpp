// A form's views driven together: validation order, disabled views and
// extra checks, changes, and refresh keeping what the user typed.

#include "gui/viewgroup.h"

#include "gui/enablecount.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

// A row over an int member that follows the state conventions of the
// editable views; `typed` stands for the widget's content.
class NumberRow : public Counted<View> {
public:
    NumberRow(const char* name, int* value) : name(name), value(value) {}
    bool isValid() override { return !label || !label->isError(state); }
    void getError(string& title, string& text, bool focus) override {
        title = string("Error in ") + name;
        text = focus ? "focused" : "not focused";
    }
    RefPtr<IBase> createLabel(IBase*) override { return nullptr; }
    RefPtr<IBase> createWidget(IBase*, IBase* caption) override {
        label = getViewLabel(caption);
        state = label->addState();
        return nullptr;
    }
    void load() override {
        calls.push_back(std::string("load ") + name);
        typed = *value;
        label->setState(state, typed >= 0 ? labelUnchanged : labelInvalid);
    }
    void store() override {
        calls.push_back(std::string("store ") + name);
        *value = typed;
        label->setState(state, labelUnchanged);
    }
    bool isChanged() override { return label && label->isChanged(state); }
    void enable() override { enabling.enable(); }
    void disable() override { enabling.disable(); }
    bool isEnabled() override { return enabling.isEnabled(); }

    void type(int number) {
        typed = number;
        label->setState(state, number >= 0 ? labelChanged : labelChangedInvalid);
    }

    const char* name;
    int* value;
    int typed = 0;
    EnableCount enabling;
    RefPtr<ViewLabel> label;
    unsigned state = 0;
};

class FixedCheck : public Counted<ViewCheck> {
public:
    explicit FixedCheck(bool valid) : valid(valid) {}
    bool isValid() override { return valid; }
    void getError(string& title, string& text, bool) override {
        title = "Check";
        text = "the pair does not match";
    }
    bool valid;
};

class Values : public RefCounted {
public:
    int first = 1;
    int second = 2;
};

struct Form {
    RefPtr<Values> values = new Values;
    RefPtr<ViewGroup> group = createViewGroup(values);
    RefPtr<NumberRow> first = new NumberRow("First", &values->first);
    RefPtr<NumberRow> second = new NumberRow("Second", &values->second);
    RefPtr<ViewLabel> firstLabel = new ViewLabel(nullptr);
    RefPtr<ViewLabel> secondLabel = new ViewLabel(nullptr);
    Form() {
        group->add(first);
        group->add(second);
        first->createWidget(nullptr, firstLabel);
        second->createWidget(nullptr, secondLabel);
        calls.clear();
        group->load();
    }
};

} // namespace

TEST_CASE("ViewGroup: load and store go to every view in the order they were added") {
    Form form;
    CHECK(calls == std::vector<std::string>{"load First", "load Second"});
    form.first->type(10);
    form.second->type(20);
    CHECK(form.group->isChanged());
    calls.clear();
    form.group->store();
    CHECK(calls == std::vector<std::string>{"store First", "store Second"});
    CHECK(form.values->first == 10);
    CHECK(form.values->second == 20);
    CHECK_FALSE(form.group->isChanged());
}

TEST_CASE("ViewGroup: validation names the first invalid enabled view, then the extra checks") {
    Form form;
    RefPtr<FixedCheck> check = new FixedCheck(true);
    form.group->addCheck(check);
    string title = "untouched";
    string text = "untouched";
    CHECK(form.group->validate(title, text, true));
    CHECK(title == "untouched");
    CHECK(text == "untouched");

    form.second->type(-1);
    form.first->type(-1);
    CHECK_FALSE(form.group->validate(title, text, true));
    CHECK(title == "Error in First");
    CHECK(text == "focused");

    // A disabled invalid view does not count; the next one does.
    form.first->disable();
    CHECK_FALSE(form.group->validate(title, text, false));
    CHECK(title == "Error in Second");
    CHECK(text == "not focused");

    // Only disabled views are invalid: the group is valid, unless a check fails.
    form.second->disable();
    title = "untouched";
    CHECK(form.group->validate(title, text, false));
    CHECK(title == "untouched");
    check->valid = false;
    CHECK_FALSE(form.group->validate(title, text, false));
    CHECK(title == "Check");
    CHECK(text == "the pair does not match");
}

TEST_CASE("ViewGroup: the extra checks take no part in changes, loads or stores") {
    Form form;
    form.group->addCheck(new FixedCheck(false));
    CHECK_FALSE(form.group->isChanged());
    calls.clear();
    form.group->store();
    CHECK(calls.size() == 2);
}

TEST_CASE("ViewGroup: refresh keeps what the user typed and reloads the rest") {
    Form form;
    form.first->type(42);
    form.values->first = 7;
    form.values->second = 8;
    calls.clear();
    form.group->refresh();
    CHECK(calls == std::vector<std::string>{"load Second"});
    CHECK(form.first->typed == 42);
    CHECK(form.second->typed == 8);
}

TEST_CASE("ViewGroup: holds the bound object while it lives") {
    RefPtr<Values> values = new Values;
    RefPtr<ViewGroup> group = createViewGroup(values);
    CHECK(values->referenceCount() == 2);
    CHECK(group->getObject() == values.get());
    group = nullptr;
    CHECK(values->referenceCount() == 1);
}
