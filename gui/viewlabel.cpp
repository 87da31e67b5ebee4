#include "gui/viewlabel.h"

#include "base/assert.h"
#include "base/color.h"
#include "gui/caption.h"

ViewLabel::ViewLabel(IBase* caption) : caption(caption) {}

IBase* ViewLabel::getIface(uint32_t number) {
    if (number == viewLabelInterface)
        return this;
    return caption ? caption->getIface(number) : nullptr;
}

void ViewLabel::enable() {
    if (!enabling.enable())
        return;
    recolor();
    announce();
}

void ViewLabel::disable() {
    if (!enabling.disable())
        return;
    recolor();
    announce();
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
    announce();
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

void ViewLabel::setMixed(bool value) {
    if (mixed == value)
        return;
    mixed = value;
    if (isEnabled())
        recolor();
}

Color ViewLabel::captionColor() const {
    if (!isEnabled())
        return Color(Color::grayText);
    bool error = false;
    bool changed = false;
    for (LabelState state : states) {
        error = error || state == labelChangedInvalid || (state == labelInvalid && !mixed);
        changed = changed || state == labelChanged;
    }
    if (error)
        return Color::fromRgb(255, 0, 0);
    if (changed)
        return Color::fromRgb(0, 0, 255);
    return Color(Color::windowText);
}

void ViewLabel::announce() {
    RefPtr<Dependee> source = getLabelChangeEvent();
    LabelChangeEvent event(this);
    source->fire(&event);
}

void ViewLabel::recolor() {
    if (ICaption* text = getCaption(caption))
        text->setTextColor(captionColor());
}

Dependee* getLabelChangeEvent() {
    // Kept to the end of the process: listeners come and go with windows.
    static Dependee* source = [] {
        Dependee* made = new Dependee;
        made->retain();
        return made;
    }();
    return source;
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
