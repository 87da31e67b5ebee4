#include "gui/win32.h"

#include "client/views/soundchoicefield.h"

#include "base/membercallback.h"
#include "client/framework/soundplayer.h"
#include "client/session/clientsession.h"
#include "client/session/filestore.h"
#include "common/basetypes.h"
#include "common/filetype.h"
#include "gui/buttonbar.h"

SoundChoiceField::SoundChoiceField(const string& caption, uint32_t* member, ClientSession* session,
                                   SoundPlayer* chosenPlayer)
    : FileChoiceField(caption, member, session, FileType::sound),
      player(chosenPlayer ? chosenPlayer : getSoundPlayer()) {
    transferListener = listenerOf(this, &SoundChoiceField::onTransfer);
    endListener = listenerOf(this, &SoundChoiceField::onEnded);
}

SoundChoiceField::SoundChoiceField(const string& caption, ClientSession* session, uint32_t fileId,
                                   SoundPlayer* chosenPlayer)
    : FileChoiceField(caption, session, FileType::sound, fileId),
      player(chosenPlayer ? chosenPlayer : getSoundPlayer()) {
    transferListener = listenerOf(this, &SoundChoiceField::onTransfer);
    endListener = listenerOf(this, &SoundChoiceField::onEnded);
}

SoundChoiceField::~SoundChoiceField() {
    unsubscribe();
    stopSound();
    giveUpRead();
}

void SoundChoiceField::addButtons(ButtonBar*) {
    addButton(buttonPlay, "Play");
    addButton(buttonStop, "Stop");
    setButtons();
}

void SoundChoiceField::onFileChosen(uint32_t fileId) {
    RefPtr<SoundChoiceField> keep(this);
    stopSound();
    giveUpRead();
    localPath.clear();
    setButtons();
    FileStore* store = session ? session->fileStore() : nullptr;
    if (fileId == BaseObject::noId || !store)
        return;
    // A cached copy answers before download returns.
    RefPtr<TransferSubscription> started = store->subscribeDownload(fileId, transferListener.get(), nullptr, false);
    if (localPath.empty())
        transfer = started;
}

void SoundChoiceField::onTransfer(FileTransferEvent* event) {
    if (event->state == FileTransferEvent::progress)
        return;
    RefPtr<SoundChoiceField> keep(this);
    transfer = nullptr;
    if (event->state == FileTransferEvent::done && event->file && !event->file->fileName.empty())
        localPath = event->file->fileName;
    setButtons();
}

void SoundChoiceField::onButton(int id) {
    if (localPath.empty())
        return;
    if (id == buttonStop) {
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
    transfer = nullptr;
}

void SoundChoiceField::stopSound() {
    if (device >= 0)
        player->stop(device);
    device = -1;
    paused = false;
    setButtons();
}

void SoundChoiceField::setButtons() {
    ButtonBar* buttons = getButtons();
    if (!buttons || !buttons->itemCount())
        return;
    bool ready = !localPath.empty();
    buttons->setItemEnabled(buttonPlay, ready);
    buttons->setItemEnabled(buttonStop, ready);
    buttons->setItemText(buttonPlay, device >= 0 && !paused ? "Pause" : "Play");
}
