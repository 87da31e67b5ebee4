#include "gui/win32.h"

#include "client/views/filechoicefield.h"

#include "base/enum.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/session/clientsession.h"
#include "client/views/filekinds.h"
#include "client/views/filelistpanel.h"
#include "client/views/sessionlists.h"
#include "common/basetypes.h"
#include "common/filetype.h"
#include "common/filteredenum.h"
#include "common/objectfilter.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/viewlabel.h"

#include <ctype.h>

FileChoiceField::FileChoiceField(const string& caption, uint32_t* member, ClientSession* session, FileType kind)
    : session(session), kind(kind), caption(caption), fixedFile(BaseObject::noId) {
    RefPtr<ObjectFilter> ofKind = fieldEqualsFilter(memberOffset(&File::type), uint32_t(kind));
    RefPtr<IEnum> files = filterEnum(mirrorRows(sessionMirror<File>(session)), ofKind.get());
    RefPtr<IEnum> choices = prependEnumItem(files.get(), -1, "none");
    choice = createComboView(caption, member, choices.get());
}

FileChoiceField::FileChoiceField(const string& caption, ClientSession* session, FileType kind, uint32_t fileId)
    : session(session), kind(kind), caption(caption), fixedFile(fileId) {}

FileChoiceField::~FileChoiceField() {
    unsubscribe();
}

void FileChoiceField::unsubscribe() {
    choiceSubscription = nullptr;
    clicks = nullptr;
}

bool FileChoiceField::isValid() {
    return choice ? choice->isValid() : true;
}

void FileChoiceField::getError(string& title, string& text, bool focus) {
    if (choice)
        choice->getError(title, text, focus);
}

RefPtr<IBase> FileChoiceField::createLabel(IBase* parent) {
    if (choice)
        return choice->createLabel(parent);
    label = createViewLabel(parent, caption + ":");
    return label;
}

RefPtr<IBase> FileChoiceField::createWidget(IBase* parent, IBase* caption) {
    pane = createBorderPane(parent);
    if (choice) {
        RefPtr<FlowPane> flow = createFlowPane(pane.get(), FlowPaneArgs().noStretch());
        pane->setCenter(flow.get());
        choice->createWidget(flow.get(), caption);
    }
    buttons = createButtonBar(pane.get());
    clicks = createSubscriptionList();
    if (choice) {
        buttons->setMargins(Rect(2, 0, 0, 0));
        buttons->addItem(buttonKind, fileKindTitle(kind), nullptr, nullptr, "");
        clicks->subscribe(buttons->getClickEvent(buttonKind), this, &FileChoiceField::onClick);
    }
    addButtons(buttons.get());
    if (choice)
        pane->setRight(buttons.get());
    else
        pane->setLeft(buttons.get());
    if (IChoiceView* chooser = queryInterface<IChoiceView>(choice.get()))
        choiceSubscription = subscribe(chooser->getChangeEvent(), this, &FileChoiceField::onChoice);
    return pane;
}

void FileChoiceField::load() {
    if (!choice) {
        chooseFile(fixedFile);
        return;
    }
    choice->load();
    onChoice(nullptr);
}

void FileChoiceField::store() {
    if (choice)
        choice->store();
}

void FileChoiceField::refresh() {
    if (!choice)
        return;
    choice->refresh();
    onChoice(nullptr);
}

bool FileChoiceField::isChanged() {
    return choice ? choice->isChanged() : false;
}

void FileChoiceField::enable() {
    if (choice)
        choice->enable();
    else if (label)
        label->enable();
}

void FileChoiceField::disable() {
    if (choice)
        choice->disable();
    else if (label)
        label->disable();
}

bool FileChoiceField::isEnabled() {
    if (choice)
        return choice->isEnabled();
    return label ? label->isEnabled() : true;
}

IBase* FileChoiceField::getIface(uint32_t number) {
    return choice ? choice->getIface(number) : nullptr;
}

void FileChoiceField::addButton(int id, const char* text) {
    buttons->addItem(id, text, nullptr, nullptr, "");
    clicks->subscribe(buttons->getClickEvent(id), this, &FileChoiceField::onClick);
}

void FileChoiceField::onChoice(IEvent*) {
    if (IChoiceView* chooser = queryInterface<IChoiceView>(choice.get()))
        chooseFile(chooser->getValue());
}

void FileChoiceField::chooseFile(uint32_t fileId) {
    if (shown && fileId == shownFile)
        return;
    RefPtr<FileChoiceField> keep(this);
    shown = true;
    shownFile = fileId;
    onFileChosen(fileId);
}

void FileChoiceField::onClick(ButtonBarClick* click) {
    RefPtr<FileChoiceField> keep(this);
    if (click->getId() != buttonKind) {
        onButton(click->getId());
        return;
    }
    // One window a session and kind: "images", "sounds"...
    string key = fileKindTitle(kind);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = char(tolower(static_cast<unsigned char>(key[i])));
    openFileKindWindow(session, kind, key.c_str());
}

RefPtr<View> createImageChoiceField(const string& caption, uint32_t* member, ClientSession* session) {
    return new FileChoiceField(caption, member, session, FileType::image);
}
