#include "client/session/confirmer.h"

#include "base/assert.h"
#include "base/log.h"
#include "base/numbertext.h"
#include "base/formatstring.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/programversion.h"
#include "base/propertytype.h"
#include "common/amirror.h"
#include "core/indexedkey.h"

// Detaches the batch's listener and callback when released; the batch
// forgets it when it goes first.
class BatchSubscription : public Subscription {
public:
    explicit BatchSubscription(ConfirmBatch* batch) : batch(batch) { batch->subscription = this; }
    ~BatchSubscription() override {
        if (!batch)
            return;
        batch->subscription = nullptr;
        batch->listener = nullptr;
        batch->callback = nullptr;
    }

    ConfirmBatch* batch;
};

ConfirmBatch::ConfirmBatch(Confirmer* confirmer)
    : confirmer(confirmer),
      subscription(nullptr),
      quiet(true),
      copy(false),
      paste(false),
      pasteContext(0xFFFFFFFFu),
      operation(0),
      batchId(-1),
      done(false) {}

ConfirmBatch::~ConfirmBatch() {
    if (subscription)
        subscription->batch = nullptr;
}

Confirmer::Confirmer(MirrorChannel* channel, ConfirmDialogs* dialogs, const RefPtr<ConfirmClipboard>& clipboard,
                     const Setting& confirmRemove)
    : channel(channel), dialogs(dialogs), clipboard(clipboard), confirmRemove(confirmRemove), nextTicket(1) {}

Confirmer::~Confirmer() {
    // Open question boxes close with their handles; no reply reaches a
    // batch once its request handle is gone.
    for (RefPtr<ConfirmBatch>& batch : open) {
        batch->questionBox = nullptr;
        batch->pending = nullptr;
        batch->replyTimer.stop();
    }
}

void Confirmer::begin(EventListener* listener, const Callback& callback) {
    current = new ConfirmBatch(this);
    current->listener = listener;
    current->callback = callback;
}

void Confirmer::add(AMirror* mirror, uint32_t code, BaseObject* object, uint32_t next, uint32_t saveMask) {
    ASSERT(current);
    if (!current)
        return;
    if (current->operation == 0)
        current->operation = code;
    Message command;
    command.setU32("sys-cmd", code);
    command.setU32("sys-type", mirror->id);
    if (code != commandAdd)
        command.setU32("sys-id", object->id);
    if (code != commandRemove && code != commandMove)
        object->save(command, saveMask);
    if (code == commandMove)
        command.setU32("sys-nextID", next);
    current->commands.push_back(command);
    current->typeName = object->getTypeName();
}

void Confirmer::paste(const vector<Message>& objects, const string& typeName, uint32_t context) {
    ASSERT(current);
    if (!current)
        return;
    current->quiet = false;
    current->paste = true;
    current->pasteContext = context;
    current->operation = commandAdd;
    if (current->typeName.empty())
        current->typeName = typeName;
    for (const Message& object : objects)
        if (!object.empty())
            current->commands.push_back(object);
}

void Confirmer::describe(ConfirmBatch* batch) {
    size_t n = batch->commands.size();
    bool several = n >= 2;
    string count = formatString("%zu", n);
    batch->caption = "Confirm ";
    batch->question = "Are you sure you want to ";
    batch->summary = count;
    batch->summary += " ";
    if (several)
        batch->caption += "More Than One ";
    batch->summary += several ? "objects of type" : "object of type";
    batch->summary += " ";
    batch->summary += batch->typeName;
    batch->summary += " ";
    batch->caption += batch->typeName;
    batch->caption += " ";
    const char* caption = "Operation";
    const char* verb = "perform operation on";
    const char* done = "operated";
    switch (batch->operation) {
    case commandAdd:
        caption = "Add", verb = "add", done = "added";
        break;
    case commandChange:
        caption = "Change", verb = "change", done = "changed";
        break;
    case commandRemove:
        caption = "Remove", verb = "remove", done = "removed";
        break;
    case commandMove:
        caption = "Move", verb = "move", done = "moved";
        break;
    }
    batch->caption += caption;
    batch->question += verb;
    batch->summary += done;
    if (!several) {
        batch->question += " this ";
        batch->question += batch->typeName;
    } else {
        batch->question += " these ";
        batch->question += count;
        batch->question += " ";
        batch->question += batch->typeName;
        batch->question += "s";
    }
    open.push_back(batch);
}

bool Confirmer::pack(ConfirmBatch* batch, string& error) {
    batch->containers.clear();
    Message container;
    container.setU32("sys-cmd", commandContainer);
    unsigned index = 0;
    size_t total = containerReserve;
    for (const Message& command : batch->commands) {
        string wire;
        // A command too large for a message of its own can never be sent:
        // the whole batch fails rather than losing it on the way.
        if (!command.flatten(wire) || Message::wireFieldSize(string(indexedKey("message", index)), wire) +
                                                  containerReserve > messageLimit) {
            error = formatString("The command is too large to be sent (%zu bytes).", command.wireSize());
            batch->containers.clear();
            return false;
        }
        size_t size = Message::wireFieldSize(string(indexedKey("message", index)), wire);
        if (size + total > messageLimit) {
            batch->containers.push_back(container);
            container = Message();
            container.setU32("sys-cmd", commandContainer);
            index = 0;
            total = containerReserve;
        }
        container.set(indexedKey("message", index), wire);
        total += size;
        ++index;
    }
    batch->containers.push_back(container);
    return true;
}

void Confirmer::commitNow() {
    RefPtr<ConfirmBatch> batch = current;
    current = nullptr;
    if (!batch)
        return;
    describe(batch.get());
    batch->quiet = true;
    send(batch.get(), true);
}

void Confirmer::commitConfirmed(IBase* parent) {
    RefPtr<ConfirmBatch> batch = current;
    current = nullptr;
    if (!batch)
        return;
    describe(batch.get());
    batch->quiet = false;
    if (batch->operation == commandRemove && confirmRemove && confirmRemove() && dialogs) {
        ConfirmBatch* asked = batch.get();
        batch->questionBox = dialogs->showQuestionBox(parent, batch->caption, batch->question, [this, asked](bool yes) {
            RefPtr<ConfirmBatch> hold(asked);
            RefPtr<Request> box = std::move(asked->questionBox);
            send(asked, yes);
        });
        return;
    }
    send(batch.get(), true);
}

RefPtr<Request> Confirmer::confirmRemoval(IBase* parent, const string& caption, const string& question,
                                             const function<void()>& go) {
    if (confirmRemove && confirmRemove() && dialogs)
        if (RefPtr<Request> asked = dialogs->showQuestionBox(parent, caption, question, [go](bool yes) {
                if (yes && go)
                    go();
            }))
            return asked;
    if (go)
        go();
    return nullptr;
}

void Confirmer::copy(const function<string(const Message&)>& writeElement) {
    RefPtr<ConfirmBatch> batch = current;
    current = nullptr;
    if (!batch)
        return;
    batch->quiet = true;
    batch->copy = true;
    batch->writeElement = writeElement;
    describe(batch.get());
    send(batch.get(), true);
}

void Confirmer::send(ConfirmBatch* batch, bool go) {
    RefPtr<ConfirmBatch> hold(batch);
    string error;
    bool packs = batch->commands.size() >= 2 || batch->copy || batch->paste;
    bool fits = true;
    if (go && packs)
        fits = pack(batch, error);
    else if (go && batch->commands.size() == 1) {
        // Sent alone, with the transaction id the switch adds.
        Message stamped = batch->commands[0];
        stamped.setU32("sys-transID", 0);
        if (stamped.wireSize() > messageLimit) {
            error = formatString("The command is too large to be sent (%zu bytes).", batch->commands[0].wireSize());
            fits = false;
        }
    }
    bool sent = go && fits;
    bool finished = false;
    if (sent) {
        Message message;
        if (batch->containers.empty()) {
            if (!batch->commands.empty()) {
                message = batch->commands[0];
                batch->done = true;
            }
        } else {
            message.setU32("sys-cmd", commandOpenBatch);
        }
        if (!message.empty())
            request(batch, message);
        else
            // Nothing to send: the batch is over at once.
            finished = true;
    }
    if (batch->listener) {
        RefPtr<EventListener> listener = batch->listener;
        CommitEvent event(sent);
        listener->onEvent(&event);
    }
    if (go && !fits)
        fail(batch, error);
    else if (finished)
        finish(batch, Message());
    else if (!go)
        // Declined: nothing will answer, so the batch leaves now.
        forget(batch);
}

void Confirmer::request(ConfirmBatch* batch, Message& message) {
    if (!channel) {
        fail(batch, string("Not connected."));
        return;
    }
    batch->pending = channel->request(message, [this, batch](const Message& reply) { onBatchReply(batch, reply); });
    if (batch->pending && replyLimit)
        batch->replyTimer.start(replyLimit, [this, batch] { onReplyTimeout(batch); });
}

void Confirmer::onReplyTimeout(ConfirmBatch* batch) {
    RefPtr<ConfirmBatch> hold(batch);
    // A late reply finds nothing waiting: the objects' pushes tell what the
    // server did after all.
    batch->pending = nullptr;
    debugLog() << "Confirmer: no reply within " << replyLimit << " ms" << endl;
    fail(batch, "The server did not answer within " + formatNumber((replyLimit + 999) / 1000, 10) +
                    " s; what was sent may not have been done.");
}

void Confirmer::onBatchReply(ConfirmBatch* batch, const Message& reply) {
    RefPtr<ConfirmBatch> hold(batch);
    batch->replyTimer.stop();
    // The handle that brought the reply lives until its callback returns.
    RefPtr<Request> running = std::move(batch->pending);
    if (reply.hasError()) {
        if (!batch->callback && !batch->quiet && dialogs)
            dialogs->showMessageBox(nullptr, string("Error"), reply.getError());
        finish(batch, reply);
        return;
    }
    if (batch->batchId == -1)
        batch->batchId = static_cast<int32_t>(reply.getU32("sys-batchID", 0xFFFFFFFFu));
    if (!batch->containers.empty()) {
        Message container = batch->containers[0];
        batch->containers.erase(batch->containers.begin(), batch->containers.begin() + 1);
        container.setU32("sys-batchID", static_cast<uint32_t>(batch->batchId));
        request(batch, container);
        return;
    }
    closeBatch(batch, reply);
}

void Confirmer::closeBatch(ConfirmBatch* batch, const Message& reply) {
    if (batch->done) {
        finish(batch, reply);
        return;
    }
    if (batch->copy) {
        for (unsigned index = 0;; ++index) {
            Message copied = reply.getMessage(indexedKey("message", index));
            if (copied.empty())
                break;
            batch->copies.push_back(copied);
        }
        if (reply.getBool("sys-last")) {
            debugLog() << "copy done" << endl;
            string text = "<?xml version=\"1.0\" ?>\r\n<vesk version=\"";
            text += programVersionText();
            text += "\">\r\n";
            if (batch->writeElement)
                for (const Message& copied : batch->copies)
                    text += batch->writeElement(copied);
            text += "</vesk>\r\n";
            if (clipboard)
                clipboard->setText(text);
            finish(batch, reply);
            return;
        }
    } else {
        batch->done = true;
    }
    Message close;
    close.setU32("sys-cmd", commandCloseBatch);
    close.setU32("sys-batchID", static_cast<uint32_t>(batch->batchId));
    close.setString("sys-descr", batch->summary);
    if (batch->copy)
        close.setBool("sys-copy", true);
    if (batch->paste) {
        close.setBool("sys-paste", true);
        close.setU32("sys-pasteContextTypeID", batch->pasteContext);
    }
    request(batch, close);
}

void Confirmer::finish(ConfirmBatch* batch, const Message& reply) {
    RefPtr<ConfirmBatch> hold(batch);
    if (batch->callback) {
        Callback callback = batch->callback;
        callback(reply);
    }
    forget(batch);
}

void Confirmer::fail(ConfirmBatch* batch, const string& error) {
    Message reply;
    reply.setError(error);
    if (!batch->callback && !batch->quiet && dialogs)
        dialogs->showMessageBox(nullptr, string("Error"), error);
    finish(batch, reply);
}

void Confirmer::forget(ConfirmBatch* batch) {
    for (size_t i = 0; i < open.size(); ++i)
        if (open[i].get() == batch) {
            open.erase(open.begin() + i, open.begin() + i + 1);
            return;
        }
}

RefPtr<Subscription> Confirmer::subscribeBatch() {
    return current ? new BatchSubscription(current) : nullptr;
}

void Confirmer::undo() {
    sendOne(commandUndo);
}

void Confirmer::redo() {
    sendOne(commandRedo);
}

void Confirmer::sendOne(uint32_t command) {
    if (!channel)
        return;
    Message message;
    message.setU32("sys-cmd", command);
    uint32_t number = nextTicket++;
    RefPtr<Request> handle = channel->request(message, [this, number](const Message& reply) { onOneReply(number, reply); });
    tickets.push_back(Ticket{number, handle});
}

void Confirmer::onOneReply(uint32_t number, const Message& reply) {
    RefPtr<Request> running;
    for (size_t i = 0; i < tickets.size(); ++i)
        if (tickets[i].number == number) {
            running = tickets[i].handle;
            tickets.erase(tickets.begin() + i, tickets.begin() + i + 1);
            break;
        }
    if (reply.hasError() && dialogs)
        dialogs->showMessageBox(nullptr, string("Error"), reply.getError());
}
