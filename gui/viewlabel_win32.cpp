#include "gui/win32.h"

#include "gui/viewlabel.h"

#include "gui/labels.h"
#include "gui/window.h"

ViewLabel* createViewLabel(IBase* parent, const string& text) {
    RefPtr<TextLabel> label = createLabel(parent, text, false);
    return new ViewLabel(label);
}
