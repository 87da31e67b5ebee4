#pragma once
// The event the toolkit's controls fire when the user acts on them: it
// holds the control that fired it for as long as the listeners run.

#include "base/event.h"
#include "ibase.h"
#include "refptr.h"

class WidgetEvent : public IEvent {
public:
    explicit WidgetEvent(IBase* source) : source(source) {}

    // Not retained for the caller.
    IBase* getSource() const { return source; }

private:
    RefPtr<IBase> source;
};
