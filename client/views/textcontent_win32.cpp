#include "gui/win32.h"

#include "client/views/textcontent.h"

#include "gui/labels.h"
#include "gui/panes.h"

TextContent::TextContent(IWindow* parent, const char* title, const string& text) : PaneContent(parent), title(title) {
    if (!bodyPane)
        return;
    label = createLabel(bodyPane.get(), text, LabelArgs().wrapping());
    bodyPane->setTop(label.get());
    bodyPane->setMargins(Rect(8, 8, 8, 8));
}

TextContent::~TextContent() {}

void TextContent::show(const string& text) {
    if (!label || text == label->getText())
        return;
    label->setText(text);
    if (IWindow* window = this->window())
        window->layout();
}

const string& TextContent::shownText() const {
    static const string none;
    return label ? label->getText() : none;
}
