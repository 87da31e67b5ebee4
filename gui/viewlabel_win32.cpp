#include "gui/win32.h"

#include "gui/viewlabel.h"

#include "gui/labels.h"
#include "gui/window.h"

RefPtr<ViewLabel> createViewLabel(IBase* parent, const string& text) {
    // A view's caption is the program's own: its mark makes a mnemonic.
    RefPtr<TextLabel> label = createLabel(parent, string());
    label->setMnemonicCaption(true);
    label->setText(text);
    return new ViewLabel(label);
}
