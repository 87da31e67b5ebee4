#include "client/framework/sessionclipboard.h"

#include "client/framework/clipboard.h"

namespace {

class ConfirmToClipboard : public ConfirmClipboard {
public:
    void setText(const string& text) override { getClipboard()->setText(text); }
};

class TransferToClipboard : public TransferClipboard {
public:
    void copyFiles(const vector<string>& paths) override { getClipboard()->copyFiles(paths); }
};

}  // namespace

ConfirmClipboard* createConfirmClipboard() {
    return new ConfirmToClipboard;
}

TransferClipboard* createTransferClipboard() {
    return new TransferToClipboard;
}
