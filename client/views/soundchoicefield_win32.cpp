#include "gui/win32.h"

#include "client/views/soundchoicefield.h"

#include "base/enum.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "client/framework/soundplayer.h"
#include "client/session/clientsession.h"
#include "client/session/filestore.h"
#include "client/views/filelistpanel.h"
#include "client/views/sessionlists.h"
#include "common/basetypes.h"
#include "common/filteredenum.h"
#include "common/objectfilter.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"

namespace {

const uint32_t soundFileType = 2;

}  // namespace

SoundChoiceField::SoundChoiceField(const string& caption, uint32_t* member, ClientSession* session,
                                   SoundPlayer* chosenPlayer)
    : session(session), player(chosenPlayer ? chosenPlayer : getSoundPlayer()) {
    RefPtr<ObjectFilter> sounds = fieldEqualsFilter(memberOffset(&File::type), soundFileType);
    RefPtr<IEnum> files = filterEnum(mirrorRows(sessionMirror<File>(session)), sounds.get());
    RefPtr<IEnum> choices = prependEnumItem(files.get(), -1, "none");
    choice = createComboView(caption, member, choices.get(), false);
    transferListener = listenerOf(this, &SoundChoiceField::onTransfer);
    endListener = listenerOf(this, &SoundChoiceField::onEnded);
}

SoundChoiceField::~SoundChoiceField() {
    choiceSubscription = nullptr;
    clickSubscription = nullptr;
    stopSound();
    giveUpRead();
}

bool SoundChoiceField::isValid() {
    return choice->isValid();
}

void SoundChoiceField::getError(string& title, string& text, bool focus) {
    choice->getError(title, text, focus);
}

IBase* SoundChoiceField::createLabel(IBase* parent) {
    return choice->createLabel(parent);
}

IBase* SoundChoiceField::createWidget(IBase* parent, IBase* label) {
    pane = createBorderPane(parent);
    RefPtr<FlowPane> flow = createFlowPane(pane.get(), FlowPaneArgs().noStretch());
    pane->setCenter(flow.get());
    choice->createWidget(flow.get(), label);
    buttons = createButtonBar(pane.get());
    buttons->setMargins(Rect(2, 0, 0, 0));
    buttons->addItem(buttonSounds, "Sounds", nullptr, nullptr, "");
    buttons->addItem(buttonPlay, "Play", nullptr, nullptr, "");
    buttons->addItem(buttonStop, "Stop", nullptr, nullptr, "");
    pane->setRight(buttons.get());
    setButtons();
    RefPtr<EventListener> pressed = listenerOf(this, &SoundChoiceField::onButton);
    clickSubscription = subscribe(buttons->getClickEvent(buttonPlay), pressed.get());
    pressedStop = subscribe(buttons->getClickEvent(buttonStop), pressed.get());
    pressedSounds = subscribe(buttons->getClickEvent(buttonSounds), pressed.get());
    if (IChoiceView* chooser = queryInterface<IChoiceView>(choice.get()))
        choiceSubscription = subscribe(chooser->getChangeEvent(), this, &SoundChoiceField::onChoice);
    return pane.get();
}

void SoundChoiceField::load() {
    choice->load();
}

void SoundChoiceField::store() {
    choice->store();
}

void SoundChoiceField::refresh() {
    choice->refresh();
}

bool SoundChoiceField::isChanged() {
    return choice->isChanged();
}

void SoundChoiceField::enable() {
    choice->enable();
}

void SoundChoiceField::disable() {
    choice->disable();
}

bool SoundChoiceField::isEnabled() {
    return choice->isEnabled();
}

IBase* SoundChoiceField::getIface(uint32_t number) {
    return choice->getIface(number);
}

void SoundChoiceField::onChoice(IEvent*) {
    if (IChoiceView* chooser = queryInterface<IChoiceView>(choice.get()))
        showFile(chooser->getValue());
}

void SoundChoiceField::showFile(uint32_t fileId) {
    if (fileId == shownFile)
        return;
    RefPtr<SoundChoiceField> keep(this);
    stopSound();
    giveUpRead();
    shownFile = fileId;
    localPath.clear();
    setButtons();
    FileStore* store = session ? session->fileStore() : nullptr;
    if (fileId == BaseObject::noId || !store)
        return;
    // A cached copy answers before download returns.
    uint32_t started = store->download(fileId, transferListener.get(), nullptr, false);
    if (localPath.empty())
        transfer = started;
}

void SoundChoiceField::onTransfer(FileTransferEvent* event) {
    RefPtr<SoundChoiceField> keep(this);
    transfer = FileStore::noTransfer;
    if (event->state == FileTransferEvent::done && event->file && !event->file->fileName.empty())
        localPath = event->file->fileName;
    setButtons();
}

void SoundChoiceField::onButton(ButtonBarClick* click) {
    RefPtr<SoundChoiceField> keep(this);
    if (click->getId() == buttonSounds) {
        // The server's sound files, to add or look at; one window a session.
        openFileKindWindow(session, soundFileType, "sounds");
        return;
    }
    if (localPath.empty())
        return;
    if (click->getId() == buttonStop) {
        stopSound();
    } else if (device < 0) {
        device = player->play(localPath, endListener.get());
        paused = false;
    } else if (paused) {
        player->resume(device);
        paused = false;
    } else {
        player->pause(device);
        paused = true;
    }
    setButtons();
}

void SoundChoiceField::onEnded(SoundEnded* event) {
    if (!event || event->device != device)
        return;
    device = -1;
    paused = false;
    setButtons();
}

void SoundChoiceField::giveUpRead() {
    if (transfer == FileStore::noTransfer)
        return;
    if (FileStore* store = session ? session->fileStore() : nullptr)
        store->removeListener(transfer, transferListener.get());
    transfer = FileStore::noTransfer;
}

void SoundChoiceField::stopSound() {
    if (device >= 0)
        player->stop(device);
    device = -1;
    paused = false;
    setButtons();
}

void SoundChoiceField::setButtons() {
    if (!buttons)
        return;
    bool ready = !localPath.empty();
    buttons->setItemEnabled(buttonPlay, ready);
    buttons->setItemEnabled(buttonStop, ready);
    buttons->setItemText(buttonPlay, device >= 0 && !paused ? "Pause" : "Play");
}
