#include "gui/win32.h"

#include "client/charts/spectrumpanel.h"

#include "base/enum.h"
#include "client/charts/timerepresentation.h"
#include "client/framework/objectform.h"
#include "common/session.h"
#include "gui/choiceview.h"
#include "gui/panes.h"
#include "gui/view.h"
#include "gui/window.h"

namespace {

// Settled control values move into the drawer this often.
const uint32_t synchroniseDelay = 100;

}  // namespace

SpectrumPanel::SpectrumPanel(Session* session, IWindow* parent) : PaneContent(parent), session(session) {}

SpectrumPanel::~SpectrumPanel() {}

void SpectrumPanel::addControls(std::initializer_list<RefPtr<View>> controls) {
    row = createFlowPane(bodyPane, FlowPaneArgs().spacing(6).noStretch());
    for (const RefPtr<View>& view : controls) {
        views.push_back(view);
        forms.push_back(createObjectForm(row, nullptr, false));
        forms.back()->addView(view);
    }
    if (IWindow* top = row->getWindow())
        bodyPane->setTop(top);
}

RefPtr<View> SpectrumPanel::createTimeRepresentationView(uint32_t* representation) {
    return createRadioView("Time Representation", representation, getEnum(timeRepresentationChoices), true);
}

void SpectrumPanel::setPicture(IWindow* picture) {
    if (picture)
        bodyPane->setCenter(picture);
}

void SpectrumPanel::loadForms() {
    for (RefPtr<ObjectForm>& form : forms)
        if (form)
            form->load();
}

void SpectrumPanel::startSynchronising() {
    timer.start(synchroniseDelay, [this] {
        synchronise();
        startSynchronising();
    });
}
