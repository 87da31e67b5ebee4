#include "gui/win32.h"

#include "client/views/mapsettings.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "client/framework/checkedlist.h"
#include "client/framework/fontmanager.h"
#include "client/framework/fontview.h"
#include "client/framework/formfields.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/panecontent.h"
#include "client/framework/sessionopener.h"
#include "client/maps/mapeditmath.h"
#include "client/session/clientsession.h"
#include "client/views/chartslots.h"
#include "client/views/discoverysettings.h"
#include "client/views/filechoicefield.h"
#include "client/views/mapdefaults.h"
#include "client/views/outagelist.h"
#include "client/views/outagequery.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "client/views/statusflags.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/labels.h"
#include "gui/optview.h"
#include "gui/tabbedpane.h"
#include "gui/windowsettings.h"

namespace {

const uint32_t dayOfSeconds = 86400;

}  // namespace

MapSettingsWindow::MapSettingsWindow(ClientSession* session, IBase* parent, AMirror* maps, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(maps, session->confirmer(), objects)
                               .tabbed()
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    NetworkMap* working = static_cast<NetworkMap*>(getEdit()->getWorkingCopy());
    if (getEdit()->isNew())
        takeMapDefaults(working, session->getConfig());
    bool single = !objects->isMultiple() && !getEdit()->isNew();
    buildGeneral(session, working, single);
    // The other pages' rows (the appearance alone has some 150 windows)
    // are made when their tab is first shown.
    ObjectForm* form = getForm();
    form->addPage("Polling", 1, [this, session, working] { buildPolling(session, working); });
    if (single) {
        TabbedPane* tabs = form->getTabbedPane();
        outages = new OutageList(session, tabs->getWindow(), OutageQuery::byMap, working->id);
        tabs->addTab("Outages", contentWindow(outages.get()));
    }
    form->addPage("Appearance", 1, [this, session, working] { buildAppearance(session, working); });
    form->addPage("Background", 1, [this, session, working] { buildBackground(session, working); });
    load();
}

MapSettingsWindow::~MapSettingsWindow() {
    scans = nullptr;
    outages = nullptr;
}

void MapSettingsWindow::addOptional(bool* flag, size_t flagOffset, const RefPtr<View>& view, size_t valueOffset,
                                    const char* note) {
    addOptionalMemberView(flag, flagOffset, view, {valueOffset}, note);
}

void MapSettingsWindow::buildGeneral(ClientSession* session, NetworkMap* working, bool single) {
    ObjectForm* form = getForm();
    form->addPage("General", 1);
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    addMemberView(createComboView("Default Zoom", &working->defaultZoom, getEnum(mapZoomChoices)),
                  memberOffset(&NetworkMap::defaultZoom));
    if (single) {
        form->addView(
            createInfoView("Status", &working->status, createSelectionConvertor(deviceStatusFlagChoices()), 0, 0),
            nullptr);
        devicePie = getViewCharts()->createMapDevicePie("Devices", working, session);
        form->addView(devicePie.get());
    }
    addMemberView(createCheckView("Report Scan Status", &working->reportScanning),
                  memberOffset(&NetworkMap::reportScanning));
    if (single) {
        // The map's discovery jobs.
        form->addSeparator();
        TabbedPane* tabs = form->getTabbedPane();
        scans = createDiscoveryList(session, tabs->getWindow(), working->id);
        if (scans)
            tabs->addTab("Auto Scan", contentWindow(scans.get()));
    }
}

void MapSettingsWindow::buildPolling(ClientSession* session, NetworkMap* working) {
    ObjectForm* form = getForm();
    addMemberView(createCheckView("Enabled", &working->probeEnabled), memberOffset(&NetworkMap::probeEnabled));
    addMemberView(createIntervalSelectField("Probe Interval", &working->probeInterval, session, 1, dayOfSeconds, false),
                  memberOffset(&NetworkMap::probeInterval));
    addMemberView(createIntervalSelectField("Probe Timeout", &working->probeTimeout, session, 1, dayOfSeconds, false),
                  memberOffset(&NetworkMap::probeTimeout));
    addMemberView(createNumberSelectField("Probe Down Count", &working->probeDownCount, session, 1, 100, false,
                                          vector<uint32_t>()),
                  memberOffset(&NetworkMap::probeDownCount));
    RefPtr<View> use = createCheckView("Use Notifications", &working->notifyUse);
    addMemberView(use.get(), memberOffset(&NetworkMap::notifyUse));
    AMirror* notifications = getMirror<Notification>(session->registry());
    RefPtr<View> list = createObjectSetField("Notifications", &working->notifyIDs,
                                             notifications ? notifications->enumeration() : getEmptyEnum(), 10,
                                             session, typeListId(session, "Notification"));
    ViewEnabler* enabler = form->createEnabler();
    enabler->addCheckCondition(use.get(), true);
    form->addDependentView(list.get(), enabler, "");
    addMemberOffset(list.get(), memberOffset(&NetworkMap::notifyIDs));
}

void MapSettingsWindow::buildAppearance(ClientSession* session, NetworkMap* w) {
    ObjectForm* form = getForm();
    // 0 ("default"): the configuration's interval, as maps are stored.
    addMemberView(createIntervalSelectField("Label Refresh Interval", &w->labelRefreshInterval, session, 1,
                                            dayOfSeconds, true),
                  memberOffset(&NetworkMap::labelRefreshInterval));
    form->addWidget(RefPtr<TextLabel>(createLabel(form->getFormPane(),
                                                  "Global values of following settings are used for this map if not "
                                                  "specified here or in items specific appearance settings",
                                                  LabelArgs().wrapping())));
    struct ColorRow {
        const char* caption;
        bool NetworkMap::*flag;
        uint32_t NetworkMap::*value;
    };
    auto colors = [&](std::initializer_list<ColorRow> rows) {
        for (const ColorRow& row : rows)
            addOptional(&(w->*row.flag), memberOffset(row.flag),
                        createColorField(row.caption, &(w->*row.value), session), memberOffset(row.value));
    };
    auto label = [&](bool NetworkMap::*flag, string NetworkMap::*value) {
        addOptional(&(w->*flag), memberOffset(flag), createTextFieldView("Label", &(w->*value), 0, 1024),
                    memberOffset(value));
    };
    auto shape = [&](bool NetworkMap::*flag, uint32_t NetworkMap::*value) {
        addOptional(&(w->*flag), memberOffset(flag),
                    createComboView("Shape", &(w->*value), getEnum(nodeShapeChoices)), memberOffset(value));
    };
    auto font = [&](bool NetworkMap::*flag, vector<unsigned char> NetworkMap::*value) {
        addOptional(&(w->*flag), memberOffset(flag), createFontField("Font", &(w->*value), session),
                    memberOffset(value));
    };
    auto group = [&](const char* caption, bool NetworkMap::*visible) {
        form->addSeparator();
        addMemberView(createCheckView(caption, &(w->*visible)), memberOffset(visible));
    };
    colors({{"Background", &NetworkMap::useBackgroundColor, &NetworkMap::backgroundColor}});
    group("Device", &NetworkMap::deviceVisible);
    colors({{"Unknown", &NetworkMap::useUnknownColor, &NetworkMap::unknownColor},
            {"Up", &NetworkMap::useUpColor, &NetworkMap::upColor},
            {"Down Partial", &NetworkMap::useDownPartialColor, &NetworkMap::downPartialColor},
            {"Down Complete", &NetworkMap::useDownCompleteColor, &NetworkMap::downCompleteColor},
            {"Acked", &NetworkMap::useAckedColor, &NetworkMap::ackedColor}});
    label(&NetworkMap::useDeviceLabel, &NetworkMap::deviceLabel);
    shape(&NetworkMap::useDeviceShape, &NetworkMap::deviceShape);
    font(&NetworkMap::useDeviceFont, &NetworkMap::deviceFont);
    group("Network", &NetworkMap::networkVisible);
    colors({{"Color", &NetworkMap::useNetworkColor, &NetworkMap::networkColor}});
    label(&NetworkMap::useNetworkLabel, &NetworkMap::networkLabel);
    shape(&NetworkMap::useNetworkShape, &NetworkMap::networkShape);
    font(&NetworkMap::useNetworkFont, &NetworkMap::networkFont);
    group("Submap", &NetworkMap::submapVisible);
    colors({{"All Unknown", &NetworkMap::useSubmapColor, &NetworkMap::submapColor},
            {"All Up", &NetworkMap::useSubmapUpColor, &NetworkMap::submapUpColor},
            {"Some Partially Down", &NetworkMap::useSubmapDownPartialColor, &NetworkMap::submapDownPartialColor},
            {"Some Completely Down", &NetworkMap::useSubmapDownCompleteColor, &NetworkMap::submapDownCompleteColor},
            {"Some Acknowledged", &NetworkMap::useSubmapAckedColor, &NetworkMap::submapAckedColor}});
    label(&NetworkMap::useSubmapLabel, &NetworkMap::submapLabel);
    shape(&NetworkMap::useSubmapShape, &NetworkMap::submapShape);
    font(&NetworkMap::useSubmapFont, &NetworkMap::submapFont);
    group("Static", &NetworkMap::staticVisible);
    colors({{"Color", &NetworkMap::useStaticColor, &NetworkMap::staticColor}});
    shape(&NetworkMap::useStaticShape, &NetworkMap::staticShape);
    font(&NetworkMap::useStaticFont, &NetworkMap::staticFont);
    group("Link", &NetworkMap::linkVisible);
    colors({{"Link", &NetworkMap::useLinkColor, &NetworkMap::linkColor},
            {"Link Label", &NetworkMap::useLinkLabelColor, &NetworkMap::linkLabelColor},
            {"Link Full", &NetworkMap::useLinkFullColor, &NetworkMap::linkFullColor},
            {"Link Full Label", &NetworkMap::useLinkFullLabelColor, &NetworkMap::linkFullLabelColor}});
    label(&NetworkMap::useLinkLabel, &NetworkMap::linkLabel);
    font(&NetworkMap::useLinkFont, &NetworkMap::linkFont);
    addOptional(&w->useLinkThickness, memberOffset(&NetworkMap::useLinkThickness),
                createNumberFieldView("Thickness", &w->linkThickness, 10, 1, 10),
                memberOffset(&NetworkMap::linkThickness));
}

void MapSettingsWindow::buildBackground(ClientSession* session, NetworkMap* working) {
    addMemberView(createImageChoiceField("Image", &working->imageID, session), memberOffset(&NetworkMap::imageID));
    addMemberView(createNumberSliderField("Scale", &working->imageScale, session, 1, 1000),
                  memberOffset(&NetworkMap::imageScale), "%");
    addMemberView(createCheckView("Tile", &working->imageTile), memberOffset(&NetworkMap::imageTile));
}

MapElementAppearancePanel::MapElementAppearancePanel(ClientSession* session, IBase* parent, AMirror* elements,
                                                     ObjectArray* objects)
    : ObjectWindow(parent,
                   ObjectWindowArgs(elements, session->confirmer(), objects).tabbed().removable().notes(session)) {
    setTracker(session->windowSettings());
    NetworkMapElement* w = static_cast<NetworkMapElement*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();
    form->addPage("General", 1);
    form->addView(
        createInfoView("Type", &w->type, createSelectionConvertor(getEnum(networkMapElementTypeChoices)), 0, 0),
        nullptr);
    typedef NetworkMapElement E;
    struct ColorRow {
        const char* caption;
        bool E::*flag;
        uint32_t E::*value;
    };
    auto colors = [&](std::initializer_list<ColorRow> rows) {
        for (const ColorRow& row : rows)
            addOptional(&(w->*row.flag), memberOffset(row.flag),
                        createColorField(row.caption, &(w->*row.value), session), memberOffset(row.value));
    };
    // 0 ("default"): the map's interval.
    auto refresh = [&] {
        addMemberView(createIntervalSelectField("Label Refresh Interval", &w->labelRefreshInterval, session, 1,
                                                dayOfSeconds, true),
                      memberOffset(&E::labelRefreshInterval));
    };
    auto label = [&] {
        addOptional(&w->itemUseLabel, memberOffset(&E::itemUseLabel),
                    createTextFieldView("Label", &w->name, 0, 1024), memberOffset(&BaseObject::name));
    };
    if (w->type == MapElementType::item) {
        form->addView(createInfoView("Item Type", &w->itemType,
                                     createSelectionConvertor(getEnum(networkMapElementItemTypeChoices)), 0, 0),
                      nullptr);
        form->addWidget(RefPtr<TextLabel>(
            createLabel(form->getFormPane(),
                        "Map specific values of following settings are used for this item if not specified here",
                        LabelArgs().wrapping())));
        switch (MapItemType(w->itemType)) {
        case MapItemType::device:
            label();
            refresh();
            colors({{"Unknown", &E::itemUseUnknownColor, &E::itemUnknownColor},
                    {"Up", &E::itemUseUpColor, &E::itemUpColor},
                    {"Down Partial", &E::itemUseDownPartialColor, &E::itemDownPartialColor},
                    {"Down Complete", &E::itemUseDownCompleteColor, &E::itemDownCompleteColor},
                    {"Acked", &E::itemUseAckedColor, &E::itemAckedColor}});
            break;
        case MapItemType::network:
            label();
            refresh();
            colors({{"Color", &E::itemUseUpColor, &E::itemUpColor}});
            break;
        case MapItemType::submap:
            label();
            refresh();
            colors({{"All Unknown", &E::itemUseUnknownColor, &E::itemUnknownColor},
                    {"All Up", &E::itemUseUpColor, &E::itemUpColor},
                    {"Some Partially Down", &E::itemUseDownPartialColor, &E::itemDownPartialColor},
                    {"Some Completely Down", &E::itemUseDownCompleteColor, &E::itemDownCompleteColor},
                    {"Some Acknowledged", &E::itemUseAckedColor, &E::itemAckedColor}});
            break;
        default:
            // A static item's label is its text, always used.
            addMemberView(createFieldView("Label", &w->name, createTextConvertor(), 20, 3, false, nullptr),
                          memberOffset(&BaseObject::name));
            refresh();
            colors({{"Color", &E::itemUseUpColor, &E::itemUpColor}});
            break;
        }
        addOptional(&w->itemUseShape, memberOffset(&E::itemUseShape),
                    createComboView("Shape", &w->itemShape, getEnum(nodeShapeChoices)),
                    memberOffset(&E::itemShape));
    } else if (w->type == MapElementType::link) {
        label();
        refresh();
        addOptional(&w->linkUseWidth, memberOffset(&E::linkUseWidth),
                    createNumberFieldView("Thickness", &w->linkWidth, 10, 1, 10), memberOffset(&E::linkWidth));
        // The link roles of the four colour pairs.
        colors({{"Color", &E::itemUseUpColor, &E::itemUpColor},
                {"Label Color", &E::itemUseDownPartialColor, &E::itemDownPartialColor},
                {"Full Color", &E::itemUseDownCompleteColor, &E::itemDownCompleteColor},
                {"Full Label Color", &E::itemUseUnknownColor, &E::itemUnknownColor}});
    }
    addOptional(&w->itemUseFont, memberOffset(&E::itemUseFont), createFontField("Font", &w->itemFont, session),
                memberOffset(&E::itemFont));
    form->addPage("Image", 1);
    addOptional(&w->itemUseImage, memberOffset(&E::itemUseImage),
                createImageChoiceField("Image", &w->itemImage, session), memberOffset(&E::itemImage));
    addOptional(&w->itemUseImageScale, memberOffset(&E::itemUseImageScale),
                createNumberSliderField("Scale", &w->itemImageScale, session, 1, 1000),
                memberOffset(&E::itemImageScale), "%");
    load();
}

void MapElementAppearancePanel::addOptional(bool* flag, size_t flagOffset, const RefPtr<View>& view, size_t valueOffset,
                                            const char* note) {
    addOptionalMemberView(flag, flagOffset, view, {valueOffset}, note);
}

RefPtr<IBase> createMapSettingsEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new MapSettingsWindow(session, parent, mirror, objects);
}

RefPtr<IBase> createMapElementEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new MapElementAppearancePanel(session, parent, mirror, objects);
}
