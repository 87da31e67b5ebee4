#pragma once
// What the waterfall and density panels share: a row of controls above the
// picture's window, each control in a form of its own, and a
// synchronisation of controls, source and drawer every 100 ms.

#include "base/timerslot.h"
#include "client/framework/panecontent.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>

class FlowPane;
class ObjectForm;
class Session;
class View;

class SpectrumPanel : public PaneContent {
public:
    ~SpectrumPanel() override;

    // One tick of the synchronisation.
    virtual void synchronise() = 0;

protected:
    SpectrumPanel(Session* session, IWindow* parent);

    // The controls in a row at the top of the body, then the picture's
    // window in its centre; only with a body.
    void addControls(std::initializer_list<RefPtr<View>> controls);
    // "Time Representation", stored as a TimeRepresentation.
    static RefPtr<View> createTimeRepresentationView(uint32_t* representation);
    void setPicture(IWindow* picture);
    void loadForms();
    // Synchronises every 100 ms from now on.
    void startSynchronising();

    // The control of that index, in the order added; null for none.
    View* control(size_t index) const { return index < views.size() ? views[index].get() : nullptr; }

    RefPtr<Session> session;

private:
    RefPtr<FlowPane> row;
    vector<RefPtr<View>> views;
    vector<RefPtr<ObjectForm>> forms;
    TimerSlot timer;
};
