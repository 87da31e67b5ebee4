#include "gui/win32.h"

#include "client/views/templatetextfield.h"

#include "base/callbacklist.h"
#include "base/membercallback.h"
#include "base/textconvertors.h"
#include "base/widestring.h"
#include "client/framework/panelwindow.h"
#include "client/session/clientsession.h"
#include "client/framework/oidchooser.h"
#include "client/views/settingschoices.h"
#include "common/basetypes.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/drawingobjects.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/interfacenumbers.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <string>

namespace {

class TemplateTextField : public Counted<View> {
public:
    enum : int { insertVariable = 1, insertOid = 2, functions = 3 };

    TemplateTextField(const string& caption, string* member, IBase* variables, ClientSession* session,
                      uint32_t deviceId)
        : variables(variables), session(session), deviceId(deviceId) {
        RefPtr<Font> font = createFont(FontArgs(11).fixedPitch());
        field = createFieldView(caption, member, createTextConvertor(), 30, 5, false, font.get());
    }
    ~TemplateTextField() override {
        subscriptions.clear();
        shownMenu = nullptr;
    }

    bool isValid() override { return field->isValid(); }
    void getError(string& title, string& text, bool focus) override { field->getError(title, text, focus); }
    RefPtr<IBase> createLabel(IBase* parent) override {
        return field->getName().empty() ? nullptr : field->createLabel(parent);
    }
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override {
        pane = createBorderPane(parent, BorderPaneArgs().gaps(0, 2));
        RefPtr<FlowPane> flow = createFlowPane(pane.get(), FlowPaneArgs().noStretch());
        pane->setCenter(flow.get());
        field->createWidget(flow.get(), label);
        buttons = createButtonBar(pane.get());
        buttons->addItem(insertVariable, "Insert Variable", nullptr, nullptr, "");
        buttons->setItemDropDown(insertVariable, true);
        if (session) {
            buttons->addItem(insertOid, "Insert Oid", nullptr, nullptr, "");
            buttons->addItem(functions, "Functions...", nullptr, nullptr, "");
        }
        pane->setBottom(buttons.get());
        enableButtons();
        RefPtr<EventListener> pressed = listenerOf(this, &TemplateTextField::onButton);
        for (int id : {int(insertVariable), int(insertOid), int(functions)})
            subscriptions.push_back(subscribe(buttons->getClickEvent(id), pressed));
        return pane;
    }
    void load() override { field->load(); }
    void store() override { field->store(); }
    void refresh() override { field->refresh(); }
    bool isChanged() override { return field->isChanged(); }
    // The buttons follow the field: a field that is off takes no insertion.
    void enable() override {
        field->enable();
        enableButtons();
    }
    void disable() override {
        field->disable();
        enableButtons();
    }
    bool isEnabled() override { return field->isEnabled(); }
    IBase* getIface(uint32_t number) override { return field->getIface(number); }

    ButtonBar* getButtons() const { return buttons.get(); }

    void enableButtons() {
        if (!buttons)
            return;
        bool on = field->isEnabled();
        buttons->setItemEnabled(insertVariable, on);
        if (session) {
            buttons->setItemEnabled(insertOid, on);
            buttons->setItemEnabled(functions, on);
        }
    }

    // Replaces the selection with the text and selects it.
    void insert(const string& text) {
        ITextControl* edit = field->getEdit();
        if (!edit)
            return;
        int start = 0, end = 0;
        edit->getSelection(&start, &end);
        // Positions are UTF-16 units of the control's text.
        std::u16string whole = toUtf16(edit->getText());
        if (start < 0 || size_t(start) > whole.size())
            start = int(whole.size());
        if (end < start || size_t(end) > whole.size())
            end = start;
        std::u16string inserted = toUtf16(text);
        whole.replace(size_t(start), size_t(end - start), inserted);
        edit->setText(fromUtf16(whole));
        edit->setSelection(start, start + int(inserted.size()));
        // A multi-line edit tells no change of a text set by the program:
        // the field and its form hear of it as of typing.
        if (Dependee* changed = edit->getChangeEvent())
            changed->fire();
    }

private:
    static std::u16string toUtf16(const string& text) {
        WideString wide(text);
        return std::u16string(wide.text, size_t(wide.length));
    }
    static string fromUtf16(const std::u16string& text) { return wideToUtf8(text.c_str(), int(text.size())); }

    IEnum* variableList() {
        return variables ? queryInterface<IEnum>(variables) : nullptr;
    }

    void onButton(ButtonBarClick* click) {
        RefPtr<TemplateTextField> keep(this);
        if (click->getId() == insertVariable)
            showVariables(click->getPoint());
        else if (click->getId() == insertOid)
            chooseOid();
        else if (click->getId() == functions)
            openFunctions();
    }

    void showVariables(Point screen) {
        IEnum* list = variableList();
        if (!list)
            return;
        menu = createPopupMenu();
        menuItems.clear();
        for (BaseObject* item = list->next(nullptr); item; item = list->next(item)) {
            menuItems.push_back(list->getName(item));
            menu->addItem(int(menuItems.size()), menuItems.back().c_str(), false);
        }
        shownMenu = showPopupMenu(menu.get(),
                                  listenerOf(this, &TemplateTextField::onVariable), screen, 0);
    }
    void onVariable(MenuChoice* event) {
        RefPtr<TemplateTextField> keep(this);
        shownMenu = nullptr;
        int id = event ? event->getId() : 0;
        if (id >= 1 && size_t(id) <= menuItems.size())
            insert("[" + menuItems[size_t(id) - 1] + "]");
    }

    void chooseOid() {
        // A device's own walk is the SNMP walk tool's; the MIB serves every
        // device alike.
        RefPtr<TemplateTextField> keep(this);
        ClientSession* held = session;
        chooseOidFromMib(pane.get(), session, [keep, held](uint32_t node) {
            AMirror* nodes = getMirror<MibNode>(held->registry());
            string names;
            uint32_t at = node;
            for (size_t depth = 0; nodes && at != BaseObject::noId && depth < 128; ++depth) {
                BaseObject* found = nodes->find(at);
                if (!found)
                    break;
                names = names.empty() ? found->name : found->name + "." + names;
                uint32_t parent = static_cast<MibNode*>(found)->parentID;
                at = parent == at ? BaseObject::noId : parent;
            }
            if (!names.empty())
                keep->insert(oidFunctionText(names, true));
        });
    }

    void openFunctions() {
        uint32_t list = typeListId(session, "Function");
        if (list != BaseObject::noId)
            openPanelWindow(session, session->windowSettings(), getMainWindow(), list);
    }

    RefPtr<IBase> variables;
    ClientSession* session;
    uint32_t deviceId;
    RefPtr<FieldView> field;
    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    vector<RefPtr<Subscription>> subscriptions;
    RefPtr<IMenu> menu;
    RefPtr<IBase> shownMenu;
    vector<string> menuItems;
};

}  // namespace

string oidFunctionText(const string& dottedNames, bool instanceZero) {
    return "[oid(\"" + dottedNames + (instanceZero ? ".0" : "") + "\")]";
}

RefPtr<View> createTemplateTextField(const string& caption, string* member, IBase* variables) {
    return new TemplateTextField(caption, member, variables, nullptr, BaseObject::noId);
}

RefPtr<View> createTemplateTextFieldWithOid(const string& caption, string* member, IBase* variables,
                                            ClientSession* session, uint32_t deviceId) {
    return new TemplateTextField(caption, member, variables, session, deviceId);
}

ButtonBar* templateTextButtons(View* field) {
    return field ? static_cast<TemplateTextField*>(field)->getButtons() : nullptr;
}

SwitchableEnum::SwitchableEnum() : inner(getEmptyEnum()) {
    CallbackList::create(listeners);
}

SwitchableEnum::~SwitchableEnum() {
    innerSubscription = nullptr;
}

RefPtr<Subscription> SwitchableEnum::subscribe(const EnumCallback& callback) {
    if (!innerSubscription)
        innerSubscription = inner->subscribe([this](ListChange code, BaseObject* object) { forward(code, object); });
    return listeners->connect(callback);
}

void SwitchableEnum::forward(ListChange code, BaseObject* object) {
    RefPtr<CallbackList> held = listeners;
    held->emit(code, object);
}

void SwitchableEnum::setEnum(IEnum* next) {
    RefPtr<IEnum> replacement(next ? next : getEmptyEnum());
    innerSubscription = nullptr;
    inner = replacement;
    innerSubscription = inner->subscribe([this](ListChange code, BaseObject* object) { forward(code, object); });
    RefPtr<CallbackList> held = listeners;
    held->emit(ListChange::reset, nullptr);
}
