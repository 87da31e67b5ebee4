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

RefPtr<ConfirmClipboard> createConfirmClipboard() {
    return new ConfirmToClipboard;
}

RefPtr<TransferClipboard> createTransferClipboard() {
    return new TransferToClipboard;
}
