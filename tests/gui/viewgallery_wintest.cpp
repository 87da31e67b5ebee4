// The property views in one editor-like form, each kind in the states its
// caption shows (unchanged, changed, not acceptable, disabled), kept as a
// golden picture.

#include "gui/win32.h"

#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/numberconvertors.h"
#include "base/textconvertors.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/labels.h"
#include "gui/multiview.h"
#include "gui/optionalfieldview.h"
#include "gui/optview.h"
#include "gui/window.h"

#include "screenshot.h"
#include "viewform.h"

#include <doctest/doctest.h>

namespace {

class Device : public RefCounted {
public:
    string name = "core-router";
    uint32_t port = 161;
    uint32_t retries = 3;
    uint32_t address = 0x0101A8C0;
    uint32_t limit = 0;
    uint32_t uptime = 86400;
    bool poll = false;
    bool negated = true;
    uint32_t community = 5;
    bool up = true;
    uint32_t kind = 9;
    uint32_t schedule = 1;
    uint32_t gateway = 70000;
    vector<uint32_t> ports = {80, 443};
    bool timeoutSet = false;
    uint32_t timeout = 30;
    bool intervalSet = true;
    uint32_t interval = 60;
    uint32_t low = 1;
    uint32_t high = 1024;
};

} // namespace

TEST_CASE("Property views: every kind in a form, in each caption state") {
    static const char* const kinds[] = {"Router", "Switch", "Printer", nullptr};
    static const char* const schedules[] = {"Hourly", "Daily", "Weekly", nullptr};
    static const char* const gateways[] = {"8080", "3128", nullptr};
    GuiTestSession session;
    RefPtr<Device> device = new Device;
    ViewForm form("Property views", device, Rect(40, 20, 520, 500));

    RefPtr<FieldView> name = createTextFieldView("Name", &device->name, 1, 64);
    form.add(name);
    RefPtr<FieldView> port = createNumberFieldView("Port", &device->port, 10, 1, 65535);
    form.add(port);
    RefPtr<FieldView> retries = createNumberFieldView("Retries", &device->retries, 10, 1, 10);
    form.add(retries);
    RefPtr<IpFieldView> address = createIpFieldView("Address", &device->address, false);
    form.add(address);
    RefPtr<OptionalFieldView> limit = createOptionalNumberFieldView("Limit", &device->limit, 10, 0, 1000);
    form.add(limit);
    RefPtr<InfoView> uptime = createTimeInfoView("Up time", &device->uptime, 1);
    form.add(uptime);
    RefPtr<CheckView> poll = createCheckView("Poll this device", &device->poll);
    form.add(poll);
    RefPtr<NegationView> community =
        createNegationView(&device->negated, createNumberFieldView("Community", &device->community, 10, 0, 99));
    form.add(community);
    RefPtr<FlagView> up = createFlagView("Agent up", &device->up);
    form.add(up);
    RefPtr<ComboView> kind = createComboView("Type", &device->kind, getEnum(kinds));
    form.add(kind);
    RefPtr<RadioView> schedule = createRadioView("Schedule", &device->schedule, getEnum(schedules), true);
    form.add(schedule);
    RefPtr<EditComboView> gateway = new EditComboView("Proxy", &device->gateway, createNumberConvertor(10, 1, 65535, 0),
                                                      getEnum(gateways), EditComboArgs().numberMember());
    form.add(gateway);
    RefPtr<IBase> gatewayLabel = form.labels.back();
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    RefPtr<MultiView> ports =
        createMultiTextView("Ports", &device->ports, accessor, createNumberConvertor(10, 1, 65535, 0), 1, 3);
    form.add(ports);
    RefPtr<OptView> timeout = createOptView(&device->timeoutSet, "Timeout",
                                            createNumberFieldView("Timeout", &device->timeout, 10, 1, 600), "s");
    form.add(timeout);
    RefPtr<OptView> interval = createOptView(&device->intervalSet, "Interval",
                                             createNumberFieldView("Interval", &device->interval, 10, 1, 600), "s");
    form.add(interval);
    RefPtr<PairView> range = createPairView(createNumberFieldView("Ports from", &device->low, 10, 1, 65535),
                                            createNumberFieldView("to", &device->high, 10, 1, 65535), "to");
    form.add(range);
    form.show();

    // Changed, not acceptable, disabled, and changed while disabled.
    port->getEdit()->setText("8161");
    retries->getEdit()->setText("3x");
    address->disable();
    // The boxes toggled as a key does it.
    for (CheckBox* box : {poll->getCheckBox(), community->getCheckBox()}) {
        box->getWindow()->send(WM_KEYDOWN, VK_SPACE, 0);
        box->getWindow()->send(WM_KEYUP, VK_SPACE, 0);
    }
    interval->disable();
    SetFocus(nullptr);
    GuiTestSession::settleWindows();
    CHECK(poll->isChanged());
    CHECK(community->isChanged());
    CHECK(port->isChanged());
    CHECK_FALSE(retries->isValid());
    CHECK(kind->isPending());
    CHECK_FALSE(gateway->isValid());
    CHECK(ports->rowCount() == 2);
    CHECK_FALSE(timeout->isSpecified());
    CHECK(interval->isSpecified());
    TextLabel* gatewayCaption = static_cast<TextLabel*>(
        static_cast<ViewLabel*>(gatewayLabel->getIface(viewLabelInterface))->getCaptionObject());
    CHECK(std::string(gatewayCaption->getText().c_str()) == "Proxy:");
    CHECK(std::string(gatewayCaption->getShownText().c_str()) == "Proxy:");
    CHECK_SCREENSHOT(form.frame->getWindow(), "property-views");
}
