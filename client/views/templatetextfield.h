#pragma once
// The editor field of texts the server evaluates later (notification
// texts, commands, labels): a multi-line text area with "Insert Variable"
// (a menu of the variable source's variables), and with a session "Insert
// Oid" (the MIB's OID chooser; the text [oid("...")] with the chosen
// node's names and the instance ".0") and "Functions...". What is inserted
// replaces the selection and stays selected.
//
// SwitchableEnum: an enumeration whose inner list can be replaced at any
// time; its listeners hear a reset then.

#include "base/enum.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class ClientSession;
class View;

// The variable source answers the enumeration interface (a template
// variable set); each item's name is the variable's text.
RefPtr<View> createTemplateTextField(const string& caption, string* member, IBase* variables);
RefPtr<View> createTemplateTextFieldWithOid(const string& caption, string* member, IBase* variables,
                                            ClientSession* session, uint32_t deviceId);
// The buttons under a field made above ("Insert Variable" is item 1), or
// null before its widget exists.
class ButtonBar;
ButtonBar* templateTextButtons(View* field);
// The text "Insert Oid" puts for the names of a node's path, root first.
string oidFunctionText(const string& dottedNames, bool instanceZero);

class SwitchableEnum : public IEnum {
public:
    SwitchableEnum();
    ~SwitchableEnum() override;

    // Replaces the inner enumeration (null: the empty one) and tells the
    // listeners of a reset.
    void setEnum(IEnum* inner);
    IEnum* getEnum() const { return inner.get(); }

    BaseObject* get(uint32_t id) override { return inner->get(id); }
    string getName(BaseObject* item) override { return inner->getName(item); }
    BaseObject* next(BaseObject* item) override { return inner->next(item); }
    uint32_t getParentId(BaseObject* item) override { return inner->getParentId(item); }
    Icon* getIcon(BaseObject* item) override { return inner->getIcon(item); }
    Bitmap* getBitmap(BaseObject* item) override { return inner->getBitmap(item); }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override;

private:
    void forward(ListChange code, BaseObject* object);

    RefPtr<IEnum> inner;
    RefPtr<Subscription> innerSubscription;
    RefPtr<CallbackList> listeners;
};
