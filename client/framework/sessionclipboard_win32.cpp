#include "gui/win32.h"

#include "client/framework/sessionclipboard.h"

#include "client/framework/clipboard.h"
#include "gui/messagebox.h"

namespace {

class ConfirmToClipboard : public ConfirmClipboard {
public:
    void setText(const string& text) override { getClipboard()->setText(text); }
};

class TransferToClipboard : public TransferClipboard {
public:
    void copyFiles(const vector<string>& paths) override { getClipboard()->copyFiles(paths); }
    void reportNotCopied(const string& text) override { showMessageBox(nullptr, "Copy", text, nullptr); }
};

}  // namespace

ConfirmClipboard* createConfirmClipboard() {
    return new ConfirmToClipboard;
}

TransferClipboard* createTransferClipboard() {
    return new TransferToClipboard;
}
