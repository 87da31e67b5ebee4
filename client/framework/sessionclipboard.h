#pragma once
// The process clipboard as the session's services see it: the confirmer
// puts its copied objects' document there, the transfer list the files it
// downloaded for the clipboard. Each is a new forwarder (count 0).

#include "client/session/confirmer.h"
#include "client/session/transfer.h"
#include "client/session/transferlist.h"
#include "core/refptr.h"

RefPtr<ConfirmClipboard> createConfirmClipboard();
RefPtr<TransferClipboard> createTransferClipboard();
