#pragma once
// The field of a sound property (a notification's sound): a drop-down of
// the server's sound files ("none" first), and "Play" and "Stop" for the
// chosen file. Choosing a file reads its contents through the session's
// file store (a read still pending for an earlier choice is given up);
// "Play" and "Stop" stay off until the contents are here. "Play" starts
// the sound, then pauses and resumes it (its text says which it does next);
// "Stop" ends it.

#include "base/event.h"
#include "gui/view.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"

#include <stdint.h>

class BorderPane;
class ButtonBar;
class ButtonBarClick;
class ClientSession;
class SoundEnded;
class SoundPlayer;
struct FileTransferEvent;

class SoundChoiceField : public Counted<View> {
public:
    enum : int { buttonSounds = 1, buttonPlay = 2, buttonStop = 3 };

    // Null player: the process's.
    SoundChoiceField(const string& caption, uint32_t* member, ClientSession* session, SoundPlayer* player);
    ~SoundChoiceField() override;

    bool isValid() override;
    void getError(string& title, string& text, bool focus) override;
    IBase* createLabel(IBase* parent) override;
    IBase* createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    void refresh() override;
    bool isChanged() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override;
    IBase* getIface(uint32_t number) override;

    View* getChoice() const { return choice.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }
    // The chosen file's contents are here (its local copy).
    bool isReady() const { return !localPath.empty(); }
    // The device of the sound playing or paused now, -1 for none.
    int32_t playingDevice() const { return device; }
    bool isPaused() const { return paused; }

private:
    void onChoice(IEvent* event);
    void onButton(ButtonBarClick* click);
    void onTransfer(FileTransferEvent* event);
    void onEnded(SoundEnded* event);
    void showFile(uint32_t fileId);
    void giveUpRead();
    void stopSound();
    void setButtons();

    // Not counted: the session outlives its editors.
    ClientSession* session;
    RefPtr<SoundPlayer> player;
    RefPtr<View> choice;
    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    RefPtr<Subscription> choiceSubscription;
    RefPtr<Subscription> clickSubscription;
    RefPtr<Subscription> pressedStop;
    RefPtr<Subscription> pressedSounds;
    RefPtr<EventListener> transferListener;
    RefPtr<EventListener> endListener;
    uint32_t shownFile = 0xFFFFFFFFu;
    uint32_t transfer = 0xFFFFFFFFu;
    string localPath;
    int32_t device = -1;
    bool paused = false;
};
