#include "net/pendingreply.h"

PendingReply::~PendingReply() {
    if (node.linked())
        sectree_base::unlink(&node);
    callback = nullptr;
}
