#pragma once
// The field of a property that names a file of the server's store of one
// kind (a picture, a sound): a drop-down of "none" and the store's files of
// that kind, and a button that opens the window of those files ("Images",
// "Sounds") to add or look at them. Made for one given file instead, it has
// neither and only the buttons of a subclass (the file editor's preview of
// a sound).

#include "base/event.h"
#include "common/filetype.h"
#include "gui/view.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class BorderPane;
class ButtonBar;
class ButtonBarClick;
class ClientSession;
class SubscriptionList;
class ViewLabel;

class FileChoiceField : public Counted<View> {
public:
    enum : int { buttonKind = 1 };

    // A choice of the files of the kind (a FileType), the button titled
    // with the kind's window title.
    FileChoiceField(const string& caption, uint32_t* member, ClientSession* session, FileType kind);
    // One fixed file, no choice.
    FileChoiceField(const string& caption, ClientSession* session, FileType kind, uint32_t fileId);
    ~FileChoiceField() override;

    bool isValid() override;
    void getError(string& title, string& text, bool focus) override;
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    void refresh() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override;
    IBase* getIface(uint32_t number) override;

    // Null for a fixed file.
    View* getChoice() const { return choice.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }

protected:
    // The subclass's buttons (addButton), after the kind's (ids from 2).
    virtual void addButtons(ButtonBar*) {}
    void addButton(int id, const char* text);
    virtual void onButton(int) {}
    // Another file is chosen (also at the first load).
    virtual void onFileChosen(uint32_t) {}
    // Drops the subscriptions, before a subclass's destructor runs down.
    void unsubscribe();

    // Not counted: the session outlives its editors.
    ClientSession* session;

private:
    void onChoice(IEvent* event);
    void onClick(ButtonBarClick* click);
    void chooseFile(uint32_t fileId);

    FileType kind;
    string caption;
    uint32_t fixedFile;
    uint32_t shownFile = 0xFFFFFFFFu;
    bool shown = false;
    RefPtr<View> choice;
    RefPtr<ViewLabel> label;
    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    RefPtr<Subscription> choiceSubscription;
    RefPtr<SubscriptionList> clicks;
};

// The field of a picture property: "none" and the store's pictures, and
// "Images".
RefPtr<View> createImageChoiceField(const string& caption, uint32_t* member, ClientSession* session);
