#pragma once
// The mirrors' channel over the session's message switch: requests get the
// switch's transaction ids and PendingReply records, pushes of a type go to
// the one handler the switch keeps for it. The handles are the switch's own
// records, so letting go of one cancels as it does there.

#include "common/mirrorchannel.h"
#include "net/messageswitch.h"
#include "core/refptr.h"

#include <stdint.h>

class SwitchChannel : public MirrorChannel {
public:
    // Holds the switch for as long as a mirror holds the channel.
    explicit SwitchChannel(MessageSwitch* messageSwitch);

    RefPtr<Request> request(Message& message, const Callback& callback) override;
    RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) override;

    MessageSwitch* messageSwitch() const { return link; }

private:
    RefPtr<MessageSwitch> link;
};
