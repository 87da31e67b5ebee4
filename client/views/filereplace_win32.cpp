#include "client/views/filereplace.h"

#include "base/enum.h"
#include "base/log.h"
#include "base/message.h"
#include "base/propertytype.h"
#include "client/session/clientsession.h"
#include "client/session/confirmer.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/mirrorregistry.h"

namespace {

string quoted(const string& name) {
    return "\"" + name + "\"";
}

// The old file went, the new one kept its free name.
string notRenamed(const string& oldName, const string& uploadedAs, const string& why) {
    return "The old " + quoted(oldName) + " was removed, but the pasted file could not take its name (" + why +
           "): it is kept as " + quoted(uploadedAs) + ".";
}

}  // namespace

FileReplacer::FileReplacer(ClientSession* session, const Report& report)
    : session(session),
      files(session ? getMirror<File>(session->registry()) : nullptr),
      report(report),
      subscriptions(createSubscriptionList()) {
    TransferList* transfers = session ? session->transferList() : nullptr;
    if (transfers)
        transferSubscription = transfers->getNotifier()->subscribe([this](ListChange code, BaseObject* object) {
            if (code == ListChange::changed || code == ListChange::removed)
                onTransferChanged(object);
        });
}

FileReplacer::~FileReplacer() {
    transferSubscription = nullptr;
    subscriptions = nullptr;
}

void FileReplacer::follow(uint32_t transfer, BaseObject* old, const string& uploadedAs) {
    if (!old || transfer == Transfer::noTransfer)
        return;
    jobs[transfer] = Job{old->id, old->name, uploadedAs, BaseObject::noId};
    // An upload that ended at once (it could not start) is heard of here.
    TransferList* transfers = session->transferList();
    if (Transfer* running = transfers ? transfers->find(transfer) : nullptr)
        onTransferChanged(running);
}

void FileReplacer::onTransferChanged(BaseObject* object) {
    auto found = object ? jobs.find(object->id) : jobs.end();
    if (found == jobs.end() || found->value.newId != BaseObject::noId)
        return;
    Transfer* transfer = static_cast<Transfer*>(object);
    if (transfer->isActive())
        return;
    uint32_t id = transfer->id;
    if (transfer->state == TransferState::done) {
        found->value.newId = transfer->fileId;
        removeOld(id);
    } else if (transfer->state == TransferState::failed) {
        fail(id, quoted(found->value.oldName) + " was not replaced: the pasted file could not be uploaded (" +
                     transfer->error + "). The old file is kept.");
    } else {
        // Cancelled by the user: nothing was replaced, and nothing is said.
        jobs.erase(id);
    }
}

void FileReplacer::removeOld(uint32_t transfer) {
    const Job& job = jobs[transfer];
    Confirmer* edits = session->confirmer();
    BaseObject* old = files ? files->find(job.oldId) : nullptr;
    if (!old) {
        // Gone meanwhile (removed by someone else): the name is free.
        rename(transfer);
        return;
    }
    if (!edits) {
        fail(transfer, quoted(job.oldName) + " was not replaced: not connected. The pasted file is kept as " +
                           quoted(job.uploadedAs) + ".");
        return;
    }
    // The kept subscription lets go of the callback when this goes.
    edits->begin(nullptr, [this, transfer](const Message& reply) { onRemoved(transfer, reply); });
    subscriptions->keep(edits->subscribeBatch());
    edits->add(files.get(), Confirmer::commandRemove, old, BaseObject::noId);
    edits->commitNow();
}

void FileReplacer::onRemoved(uint32_t transfer, const Message& reply) {
    if (!jobs.contains(transfer))
        return;
    const Job& job = jobs[transfer];
    if (reply.hasError()) {
        fail(transfer, quoted(job.oldName) + " was not replaced: the server did not remove it (" + reply.getError() +
                           "). The pasted file is kept as " + quoted(job.uploadedAs) + ".");
        return;
    }
    rename(transfer);
}

void FileReplacer::rename(uint32_t transfer) {
    const Job& job = jobs[transfer];
    Confirmer* edits = session->confirmer();
    BaseObject* added = files ? files->find(job.newId) : nullptr;
    if (!added || !edits) {
        fail(transfer, notRenamed(job.oldName, job.uploadedAs, added ? "not connected" : "the server does not list it"));
        return;
    }
    RefPtr<BaseObject> renamed = files->createObject();
    files->copyObject(renamed.get(), added);
    renamed->name = job.oldName;
    edits->begin(nullptr, [this, transfer](const Message& reply) { onRenamed(transfer, reply); });
    subscriptions->keep(edits->subscribeBatch());
    edits->add(files.get(), Confirmer::commandChange, renamed.get(), BaseObject::noId, MASK_CONFIG);
    edits->commitNow();
}

void FileReplacer::onRenamed(uint32_t transfer, const Message& reply) {
    if (!jobs.contains(transfer))
        return;
    const Job& job = jobs[transfer];
    if (reply.hasError()) {
        fail(transfer, notRenamed(job.oldName, job.uploadedAs, reply.getError()));
        return;
    }
    jobs.erase(transfer);
}

void FileReplacer::fail(uint32_t transfer, const string& text) {
    RefPtr<FileReplacer> self(this);
    jobs.erase(transfer);
    debugLog() << "replace: " << text << endl;
    if (report)
        report(text);
}
