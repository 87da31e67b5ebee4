// Views over enumeration members with the data model's choice convertors:
// a read-only name that follows a rename, and a number that may be typed as
// an item's name.

#include "gui/win32.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "client/session/enumviews.h"

#include "gui/viewform.h"

#include <doctest/doctest.h>

namespace {

// Items whose names change as a mirror's do.
class RenamingEnum : public IEnum {
public:
    RenamingEnum() {
        CallbackList::create(callbacks);
        items.push_back(new BaseObject(1, "public"));
        items.push_back(new BaseObject(2, "private"));
    }
    BaseObject* get(uint32_t id) override {
        for (const RefPtr<BaseObject>& item : items)
            if (item->id == id)
                return item;
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return items[0];
        return item == items[0].get() ? items[1].get() : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }
    void rename(uint32_t id, const char* name) {
        BaseObject* item = get(id);
        item->name = name;
        callbacks->emit(ListChange::changed, item);
    }

    vector<RefPtr<BaseObject>> items;
    RefPtr<CallbackList> callbacks;
};

class EnumViewsMembers : public RefCounted {
public:
    uint32_t profile = 2;
    uint32_t port = 161;
};

} // namespace

TEST_CASE("Enumeration info view: shows the new name after a rename, without a reload by the form") {
    GuiTestSession session;
    RefPtr<RenamingEnum> profiles = new RenamingEnum;
    RefPtr<EnumViewsMembers> members = new EnumViewsMembers;
    ViewForm form("Enumeration info", members);
    RefPtr<InfoView> view = createEnumInfoView("Profile", &members->profile, profiles);
    form.add(view);
    form.show();
    CHECK(view->getShownText() == "private");
    profiles->rename(2, "internal");
    GuiTestSession::settleWindows();
    CHECK(view->getShownText() == "internal");
}

TEST_CASE("Enumeration number combo: an item's name or a number in range; other text turns the caption red") {
    GuiTestSession session;
    RefPtr<RenamingEnum> ports = new RenamingEnum;
    RefPtr<EnumViewsMembers> members = new EnumViewsMembers;
    ViewForm form("Enumeration number", members);
    RefPtr<EditComboView> view = createEnumNumberComboView("Port", &members->port, ports, 10, 1, 1000, false);
    form.add(view);
    IBase* label = form.labels.back();
    form.show();
    IWindow* box = view->getComboBox()->getWindow();
    struct Case {
        const char16_t* typed;
        bool valid;
        uint32_t value;
    };
    const Case cases[] = {{u"public", true, 1}, {u"999", true, 999}, {u"1001", false, 0}, {u"nobody", false, 0}};
    for (const Case& item : cases) {
        box->setFocus();
        box->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        typeText(item.typed);
        GuiTestSession::settleWindows();
        CHECK(view->isValid() == item.valid);
        CHECK(ViewForm::captionColor(label) == (item.valid ? Color::fromRgb(0, 0, 255) : Color::fromRgb(255, 0, 0)));
        CHECK(view->getValue() == item.value);
    }
    box->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    typeText(u"private");
    GuiTestSession::settleWindows();
    form.group->store();
    CHECK(members->port == 2);
}
