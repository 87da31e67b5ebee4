#pragma once
// The way the windows send the user's edits of server objects: a window
// begins a batch, adds commands (add, change, remove, move) and commits it.
// A single command goes alone; more go as command containers between an
// open-batch and a close-batch command, the close carrying a one-line
// summary of the batch. Removals ask the user first when the server's
// configuration wants it. Undo and redo go through here too.
//
// A commit ends the current batch at once; the batch stays among the open
// batches until its last reply, so the next batch may begin immediately.
// Every request goes through a MirrorChannel (the session's switch, or an
// in-process server in tests); the boxes and the clipboard are behind the
// small interfaces below.

#include "base/event.h"
#include "base/function.h"
#include "base/message.h"
#include "base/propertytype.h"
#include "base/request.h"
#include "base/timerslot.h"
#include "common/mirrorchannel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class Confirmer;

// The boxes the confirmer shows. A null parent means the main window.
class ConfirmDialogs : public RefCounted {
public:
    typedef function<void(bool)> Answer;

    virtual void showMessageBox(IBase* parent, const string& title, const string& text) = 0;
    // A Yes/No box; the answer gets true for "Yes", false for "No" or a box
    // closed without an answer. Answers a handle: letting go of it before
    // the answer closes the box and cancels the answer.
    virtual RefPtr<Request> showQuestionBox(IBase* parent, const string& title, const string& text,
                                        const Answer& answer) = 0;
};

// The process clipboard, as far as the confirmer needs it.
class ConfirmClipboard : public RefCounted {
public:
    virtual void setText(const string& text) = 0;
};

// Told once per commit whether the batch went to the server (false: the
// user declined the removal, or the batch could not be sent).
class CommitEvent : public IEvent {
public:
    explicit CommitEvent(bool sent) : sent(sent) {}
    virtual bool wasSent() const { return sent; }

private:
    bool sent;
};

class BatchSubscription;

class ConfirmBatch : public RefCounted {
public:
    typedef function<void(const Message&)> Callback;

    explicit ConfirmBatch(Confirmer* confirmer);
    ~ConfirmBatch() override;

    Confirmer* confirmer;
    vector<Message> commands;
    // Still to send, the first one next.
    vector<Message> containers;
    vector<Message> copies;
    RefPtr<EventListener> listener;
    Callback callback;
    // The handle that detaches the listener and callback, while both live.
    BatchSubscription* subscription;
    bool quiet;
    bool copy;
    bool paste;
    uint32_t pasteContext;
    uint32_t operation;
    string typeName;
    string caption;
    string question;
    string summary;
    RefPtr<Request> questionBox;
    int32_t batchId;
    // The next reply finishes the batch.
    bool done;
    // The request whose reply the batch waits for.
    RefPtr<Request> pending;
    // A copy's element text for one copied object.
    function<string(const Message&)> writeElement;
    // Bounds the wait for the pending request's reply.
    TimerSlot replyTimer;
};

class Confirmer : public RefCounted {
public:
    typedef function<void(const Message&)> Callback;
    typedef function<bool()> Setting;

    enum : uint32_t {
        commandAdd = 3,
        commandChange = 4,
        commandRemove = 5,
        commandMove = 6,
        commandUndo = 10,
        commandRedo = 11,
        commandContainer = 14,
        commandOpenBatch = 15,
        commandCloseBatch = 16,
    };
    // The largest message the protocol carries, and the room kept in each
    // container for its own fields ("sys-cmd", "sys-transID",
    // "sys-batchID").
    static constexpr size_t messageLimit = 65535;
    static constexpr size_t containerReserve = 1000;

    // confirmRemove tells whether the server's configuration wants removals
    // confirmed; an empty one never asks.
    Confirmer(MirrorChannel* channel, ConfirmDialogs* dialogs, const RefPtr<ConfirmClipboard>& clipboard,
              const Setting& confirmRemove);
    ~Confirmer() override;

    // Opens the current batch (a batch begun and never committed is let
    // go). The batch keeps its listener and callback until it ends, unless
    // the caller lets go of subscribeBatch's handle first.
    void begin(EventListener* listener, const Callback& callback);
    // A new handle on the current batch's listener and callback: releasing
    // it detaches both, so an owner that may go before the batch ends keeps
    // it with its subscriptions. Null without a current batch.
    [[nodiscard]] RefPtr<Subscription> subscribeBatch();
    // Queues one command for the object of the mirror's type. next is the
    // id of the object to move before (moves only). A change carries the
    // properties the mask selects (SAVE_CHANGED: those changed since the
    // object's last such save).
    void add(AMirror* mirror, uint32_t code, BaseObject* object, uint32_t next, uint32_t saveMask = MASK_CONFIG);
    // Queues already-made object messages (type, type name and settings,
    // no "sys-cmd") as a paste into the context type. Empty messages (an
    // object of an unknown type) are skipped.
    void paste(const vector<Message>& objects, const string& typeName, uint32_t context);
    // Describes and sends the batch without asking; failures are silent
    // unless the batch has a callback.
    void commitNow();
    // Describes the batch; asks first when it removes objects and the
    // configuration says so; then sends. Failures without a callback show
    // the box "Error".
    void commitConfirmed(IBase* parent);
    // Sends the batch as a copy: the server returns the copies page by
    // page; after the last one they go to the clipboard as an object
    // document, each written by writeElement (CR LF lines).
    void copy(const function<string(const Message&)>& writeElement);
    // A removal that is no batch of objects (the outages' "Remove
    // Resolved"): asked as a batch's removal is, where the configuration
    // says so; `go` runs on Yes, or at once when nothing is asked. Answers
    // the question's handle (letting go of it closes the question), or null.
    [[nodiscard]] RefPtr<Request> confirmRemoval(IBase* parent, const string& caption, const string& question,
                                                    const function<void()>& go);
    void undo();
    void redo();

    // How long a batch waits for each reply (0, the default: for ever): a
    // request the server never answers ends the batch as failed and is
    // said, as a refusal is. The session's confirmer waits a minute; tests
    // shorten it.
    static const uint32_t defaultReplyTimeLimit = 60000;
    void setReplyTimeLimit(uint32_t milliseconds) { replyLimit = milliseconds; }

    size_t openBatches() const { return open.size(); }
    ConfirmBatch* currentBatch() const { return current.get(); }

private:
    // Sends the batch's first request when go is true and tells its
    // listener whether it went.
    void send(ConfirmBatch* batch, bool go);
    void describe(ConfirmBatch* batch);
    // False when a command cannot fit in a message of its own.
    bool pack(ConfirmBatch* batch, string& error);
    void request(ConfirmBatch* batch, Message& message);
    void onBatchReply(ConfirmBatch* batch, const Message& reply);
    void onReplyTimeout(ConfirmBatch* batch);
    void closeBatch(ConfirmBatch* batch, const Message& reply);
    void finish(ConfirmBatch* batch, const Message& reply);
    void fail(ConfirmBatch* batch, const string& error);
    void forget(ConfirmBatch* batch);
    void sendOne(uint32_t command);
    void onOneReply(uint32_t ticket, const Message& reply);

    struct Ticket {
        uint32_t number;
        RefPtr<Request> handle;
    };

    RefPtr<MirrorChannel> channel;
    RefPtr<ConfirmDialogs> dialogs;
    RefPtr<ConfirmClipboard> clipboard;
    Setting confirmRemove;
    vector<RefPtr<ConfirmBatch>> open;
    RefPtr<ConfirmBatch> current;
    // Undo and redo requests still waiting for their reply.
    vector<Ticket> tickets;
    uint32_t nextTicket;
    uint32_t replyLimit = 0;
};
