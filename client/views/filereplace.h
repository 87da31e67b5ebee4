#pragma once
// A server file replaced by a pasted or dropped one without the risk of
// losing it: the new file goes up under a free name of the folder first;
// only once the store holds it is the old file removed, and then the new one
// renamed to the old name (a change of its name, as the file's editor
// renames a file). Each step waits for the server's answer to the one
// before; a failure stops there and is told, saying what is where.
//
// The store has no rename over an existing file, so one stretch is not
// atomic: between the removal and the rename the folder holds the new file
// under its free name only.

#include "base/function.h"
#include "base/subscriptionlist.h"
#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class ClientSession;
class Message;

class FileReplacer : public RefCounted {
public:
    // report: a failure's text, for a box over the files' window.
    typedef function<void(const string& text)> Report;

    FileReplacer(ClientSession* session, const Report& report);
    ~FileReplacer() override;

    // The upload of that transfer takes the old file's place once it is
    // stored; `uploadedAs` is the free name it goes up under.
    void follow(uint32_t transfer, BaseObject* old, const string& uploadedAs);
    // Replacements not yet ended (tests).
    size_t pending() const { return jobs.size(); }

private:
    struct Job {
        uint32_t oldId;
        string oldName;
        string uploadedAs;
        uint32_t newId;
    };
    void onTransferChanged(BaseObject* object);
    void removeOld(uint32_t transfer);
    void onRemoved(uint32_t transfer, const Message& reply);
    void rename(uint32_t transfer);
    void onRenamed(uint32_t transfer, const Message& reply);
    void fail(uint32_t transfer, const string& text);

    RefPtr<ClientSession> session;
    RefPtr<AMirror> files;
    Report report;
    // By the upload's transfer id.
    map<uint32_t, Job> jobs;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<Subscription> transferSubscription;
};
