#include "gui/viewlabel.h"

#include "base/assert.h"
#include "base/color.h"
#include "gui/caption.h"

ViewLabel::ViewLabel(IBase* caption) : caption(caption), enableCount(0) {}

IBase* ViewLabel::getIface(uint32_t number) {
    if (number == viewLabelInterface)
        return this;
    return caption ? caption->getIface(number) : nullptr;
}

void ViewLabel::enable() {
    if (++enableCount == 0)
        recolor();
}

void ViewLabel::disable() {
    if (enableCount-- == 0)
        recolor();
}

unsigned ViewLabel::addState() {
    states.push_back(labelUnchanged);
    return unsigned(states.size() - 1);
}

void ViewLabel::setState(unsigned id, LabelState state) {
    ASSERT(id < states.size());
    if (id >= states.size() || states[id] == state)
        return;
    states[id] = state;
    if (isEnabled())
        recolor();
}

LabelState ViewLabel::getState(unsigned id) const {
    ASSERT(id < states.size());
    return id < states.size() ? states[id] : labelUnchanged;
}

bool ViewLabel::isChanged(unsigned id) const {
    ASSERT(id < states.size());
    return id < states.size() && (states[id] == labelChanged || states[id] == labelChangedInvalid);
}

bool ViewLabel::isError(unsigned id) const {
    ASSERT(id < states.size());
    return id < states.size() && (states[id] == labelChangedInvalid || states[id] == labelInvalid);
}

void ViewLabel::recolor() {
    ICaption* text = getCaption(caption);
    if (!text)
        return;
    if (!isEnabled()) {
        text->setTextColor(Color(Color::grayText));
        return;
    }
    bool error = false;
    bool changed = false;
    for (LabelState state : states) {
        error = error || state == labelChangedInvalid || state == labelInvalid;
        changed = changed || state == labelChanged;
    }
    if (error)
        text->setTextColor(Color::fromRgb(255, 0, 0));
    else if (changed)
        text->setTextColor(Color::fromRgb(0, 0, 255));
    else
        text->setTextColor(Color(Color::windowText));
}

ViewLabel* getViewLabel(IBase* label) {
    if (!label)
        return nullptr;
    if (IBase* own = label->getIface(viewLabelInterface))
        return static_cast<ViewLabel*>(own);
    if (label->getIface(captionInterface))
        return new ViewLabel(label);
    return nullptr;
}
