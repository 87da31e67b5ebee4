#include <winsock2.h>
#include <windows.h>

#include "client/views/discoverdialog.h"

#include "base/addressconvertors.h"
#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/listaccessor.h"
#include "base/subscriptionlist.h"
#include "client/framework/checkedlist.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectform.h"
#include "client/maps/discoveryrequest.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/session/clientsession.h"
#include "client/views/settingschoices.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/devicetypes.h"
#include "gui/buttonbar.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/multiview.h"
#include "gui/topwindow.h"
#include "gui/window.h"

namespace {

enum : int { discoverItem = 1, cancelItem = 2 };
const uint32_t maxScanNetworks = 10;
const int objectSetRows = 10;

}  // namespace

DiscoverDialog* DiscoverDialog::open(ClientSession* session, NetworkMapEditor* editor, NetworkMap* map,
                                     bool firstConnection) {
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    if (!session || !drawer || !map || !drawer->mirrors().mapMirror())
        return nullptr;
    RefPtr<TopWindow> frame =
        createTopWindow(editor->canvasWindow(), "Device Discovery", nullptr, 0, 0, false, Point());
    if (!frame->getWindow())
        return nullptr;
    RefPtr<DiscoverDialog> dialog = new DiscoverDialog;
    dialog->session = session;
    dialog->editor = editor;
    dialog->frame = frame;
    dialog->subscriptions = new SubscriptionList;
    dialog->discovery = makeDiscoveryRequest(session->getConfig(), map->id, firstConnection);
    dialog->layoutFlag = firstConnection;
    DiscoverInfo* request = dialog->discovery;
    MirrorRegistry* registry = session->registry();

    ObjectForm* form = dialog->form = createObjectForm(frame, request, true);
    form->addPage("General", 1);
    form->addWidget(
        RefPtr<TextLabel>(createLabel(form->getFormPane(), "Enter subnet number you want to scan for devices")));
    RefPtr<ListAccessor> ranges = createRangeListAccessor();
    form->addView(createMultiTextView("Scan Networks", &request->scanNetworks, ranges.get(),
                                      createIpRangeConvertor(AddressArgs().zeroAllowed()), 1, maxScanNetworks),
                  nullptr);
    RefPtr<IEnum> agents = createAgentChoices(session);
    form->addView(createComboView("Agent", &request->agentID, agents.get()), nullptr);
    form->addView(createCheckView("Add Networks To Auto Scan", &request->addToAuto), nullptr);
    AMirror* addressLists = getMirror<AddressList>(registry);
    if (addressLists) {
        RefPtr<IEnum> lists = createMirrorChoices(addressLists, "none");
        form->addView(createObjectChoiceView("Black List", &request->blackListID, session, addressLists, lists.get()),
                      nullptr);
    }
    form->addView(createComboView("Device Name Preference", &request->namePreference,
                                  getEnum(discoverNamePreferenceChoices)),
                  nullptr);
    form->addView(createRadioView("Discovery Mode", &request->mode, getEnum(discoverModeChoices), false), nullptr);
    form->addView(createNumberSliderField("Recursive Hops", &request->hops, session, 0, 100), nullptr);
    form->addView(createCheckView("Layout Map After Discovery Complete", &dialog->layoutFlag), nullptr);

    AMirror* probes = getMirror<Probe>(registry);
    form->addPage("Services", 1);
    form->addView(createObjectSetField("Services To Discover", &request->probeIDs,
                                       probes ? probes->enumeration() : getEmptyEnum(), objectSetRows, session,
                                       typeListId(session, "Probe")),
                  nullptr);
    AMirror* types = getMirror<DeviceType>(registry);
    form->addPage("Device Types", 1);
    form->addView(createObjectSetField("Device Types To Discover", &request->typeIDs,
                                       types ? types->enumeration() : getEmptyEnum(), objectSetRows, session,
                                       typeListId(session, "Device Type")),
                  nullptr);

    form->addPage("Advanced", 1);
    struct {
        const char* caption;
        bool* member;
    } checks[] = {{"Identify Device Types", &request->typeIdentification},
                  {"Add Networks", &request->addNetworks},
                  {"Add Links", &request->addLinks},
                  {"Layer 2 Structure", &request->layer2},
                  {"PPP Links", &request->ppp},
                  {"Graph Service Poll Times", &request->graphServices},
                  {"Graph Link Bit Rate", &request->graphLinks},
                  {"Add Serviceless", &request->addServiceLess}};
    for (auto& check : checks)
        form->addView(createCheckView(check.caption, check.member), nullptr);
    form->addView(createNumberFieldView("Max Simultaneous", &request->maxSimultaneous, 10, 0, 0xFFFFFFFFu), nullptr);
    form->load();
    form->selectTab(0);
    frame->setCenter(form);
    frame->setMargins(Rect(6, 6, 6, 4));

    dialog->buttons = createButtonBar(frame);
    dialog->buttons->setMargins(Rect(5, 4, 3, 3));
    dialog->buttons->addItem(discoverItem, "Discover", nullptr, nullptr, "");
    dialog->buttons->addItem(cancelItem, "Cancel", nullptr, nullptr, "");
    dialog->buttons->setDefaultId(discoverItem);
    dialog->buttons->setCancelId(cancelItem);
    frame->setBottom(dialog->buttons);
    DiscoverDialog* raw = dialog;
    IWindow* window = frame->getWindow();
    dialog->subscriptions->subscribe(dialog->buttons->getClickEvent(discoverItem),
                                     new FunctionListener([raw](IEvent*) { raw->discover(); }));
    dialog->subscriptions->subscribe(dialog->buttons->getClickEvent(cancelItem),
                                     new FunctionListener([window](IEvent*) { window->close(); }));
    dialog->subscriptions->subscribe(window->getDestroyEvent(), raw, &DiscoverDialog::onDestroyed);
    frame->holdUntilDestroyed(dialog);

    Point size = frame->getPreferredSize(-1, -1);
    Point origin = editor->canvasWindow() ? editor->canvasWindow()->clientToScreen(Point(40, 40)) : Point(40, 40);
    window->setRect(nullptr, Rect(origin, window->adjustRect(size)), 0);
    window->show(true);
    return dialog.get();
}

DiscoverDialog::DiscoverDialog() = default;
DiscoverDialog::~DiscoverDialog() = default;

void DiscoverDialog::onDestroyed(IEvent*) {
    editor = nullptr;
    subscriptions = nullptr;
    // The frame holds this dialog until it is destroyed.
    frame = nullptr;
}

IBase* DiscoverDialog::getIface(uint32_t number) {
    if (number == windowInterface && frame)
        return frame->getIface(number);
    return nullptr;
}

bool DiscoverDialog::discover() {
    NetMapDrawer* drawer = editor ? editor->drawer() : nullptr;
    AMirror* maps = drawer ? drawer->mirrors().mapMirror() : nullptr;
    if (!maps || !form->apply(false))
        return false;
    sent = maps->request(commandDiscover, AMirror::ReplyCallback(), discovery, false);
    editor->discoveryRequested(layoutFlag);
    if (frame && frame->getWindow())
        frame->getWindow()->close();
    return true;
}
