#include "gui/win32.h"

#include "client/views/probeviews.h"

#include "base/listaccessor.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "client/framework/addressactionview.h"
#include "client/framework/captionview.h"
#include "client/framework/clientcells.h"
#include "client/framework/convertorviews.h"
#include "client/framework/formfields.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/switchview.h"
#include "client/framework/oidchooser.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/snmpprofilelookup.h"
#include "common/snmpconvertors.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/multiview.h"
#include "net/snmpprofile.h"

#include <stdint.h>

bool isNumericSnmpType(uint32_t type) {
    switch (ProbeSnmpOidType(type)) {
    case ProbeSnmpOidType::octetString:
    case ProbeSnmpOidType::objectId:
    case ProbeSnmpOidType::opaque:
        return false;
    default:
        return true;
    }
}

ProbeList::ProbeList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<Probe>(session), session ? session->confirmer() : nullptr,
                     sessionRootView(session), getObjectOpener(session), "Probes", TypeListWindow::ClipboardReader(),
                     session) {
    ObjectTable* objects = getTable();
    IEnum* kinds = mirrorRows(sessionMirror<ProbeType>(session));
    objects->addMemberFilter("Type", memberOffset(&Probe::typeID), kinds, false);
    addToolbar();
    objects->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                       ColumnArgs(100).takesFreeWidth());
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Probe::typeID)), kinds), "Type", ColumnArgs(100));
    addNotesColumn();
}

ProbeEditor::ProbeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, session->confirmer(), objects)
                               .copies(sessionCopyOpener(session))
                               .removable()
                               .notes(session)) {
    setTracker(session->windowSettings());
    Probe* working = static_cast<Probe*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();
    addMemberView(createTextFieldView("Name", &working->name, 1, 255), memberOffset(&BaseObject::name));
    IEnum* kinds = mirrorRows(sessionMirror<ProbeType>(session));
    RefPtr<View> kind = createComboView("Type", &working->typeID, kinds);
    addMemberView(kind.get(), memberOffset(&Probe::typeID));
    RefPtr<IEnum> agents = createAgentChoices(session);
    addMemberView(createComboView("Agent", &working->agentID, agents.get()), memberOffset(&Probe::agentID));
    form->addSeparator();
    SwitchView* rows = form->addChoiceSwitch(kind.get());

    rows->addPage(uint32_t(ProbeKind::icmp));
    rows->addView(createNoteView("This probe will send ICMP echo request message (what ping program does)"));
    rows->addView(createNumberSelectField("Packet Size", &working->icmpSize, session, 28, 65535, false,
                                          {28, 32, 64, 128, 256, 512, 1024, 1500, 2500, 5000, 10000, 65535}),
                  "bytes");
    rows->addView(createNumberFieldView("TTL", &working->icmpTtl, 10, 0, 255));
    rows->addView(createNumberFieldView("Retry Count", &working->icmpRetryCount, 10, 1, 100), "times");
    rows->addView(createNumberFieldView("Retry Interval", &working->icmpRetryInterval, 10, 10, 0xFFFFFFFFu), "ms");

    rows->addPage(uint32_t(ProbeKind::random));
    rows->addView(createNoteView("Services status will be reported as up with following probability. Useful for "
                                 "debugging"));
    rows->addView(createNumberFieldView("Probability", &working->randomProbability, 10, 0, 100), "%");

    rows->addPage(uint32_t(ProbeKind::tcp));
    rows->addView(createNoteView("General TCP probe, that can be used for various TCP protocol checking"));
    rows->addView(createNumberFieldView("Port", &working->defaultPort, 10, 0, 65535));
    connectOnly = createCheckView("Connect Only", &working->tcpOnlyConnect);
    rows->addView(connectOnly.get());
    ViewEnabler* exchanging = form->createEnabler();
    exchanging->addCheckCondition(connectOnly.get(), false);
    firstReceive = createCheckView("First Receive, Then Send", &working->tcpFirstReceive);
    rows->addDependentView(firstReceive.get(), exchanging, "");
    ViewEnabler* sendingFirst = form->createEnabler();
    sendingFirst->addCheckCondition(connectOnly.get(), false);
    sendingFirst->addCheckCondition(firstReceive.get(), false);
    string* exchanged[6] = {&working->tcpSend1, &working->tcpReceive1, &working->tcpSend2,
                            &working->tcpReceive2, &working->tcpSend3, &working->tcpReceive3};
    for (size_t index = 0; index < 6; ++index) {
        if (index % 2 == 0)
            exchange[index] = createEscapedTextFieldView("Send", exchanged[index]);
        else
            exchange[index] = createRegexFieldView("Receive", exchanged[index]);
        rows->addDependentView(exchange[index].get(), index == 0 ? sendingFirst : exchanging, "");
    }

    rows->addPage(uint32_t(ProbeKind::dns));
    rows->addView(createNoteView("This probe will send DNS resolve requests with following name to resolve and "
                                 "optionally check if hosts response contains specified IP addresses. Service will "
                                 "be decided as up if response contains at least one of them"));
    rows->addView(createNumberFieldView("Port", &working->defaultPort, 10, 0, 65535));
    rows->addView(createDnsNameFieldView("DNS name", &working->dnsName));
    rows->addView(createIpListView("Allowed Addresses", &working->dnsAddresses));

    rows->addPage(uint32_t(ProbeKind::snmp));
    rows->addView(createNoteView("This probe will get single SNMP OIDs value and perform specified comparison. "
                                 "Service will be decided as up if valid response for given OID is received and "
                                 "result of comparison yields logical true"));
    RefPtr<IEnum> profiles =
        createSnmpProfileChoices(session ? session->getConfig() : nullptr, sessionMirror<SnmpProfile>(session));
    rows->addView(createComboView("Snmp Profile", &working->snmpProfileID, profiles.get()));
    rows->addView(createCheckView("Treat service as available only if up", &working->snmpAvailIfUp));
    // The probe reads one value: a node chosen in the MIB gets its instance 0.
    rows->addView(createOidField("Oid", &working->snmpOid, session, true));
    RefPtr<View> oidType = createComboView("Oid Type", &working->snmpOidType, getEnum(probeSnmpOidTypeChoices));
    rows->addView(oidType.get());
    SwitchView* values = rows->addChoiceSwitch(oidType.get());
    struct ValueRow {
        ProbeSnmpOidType type;
        const char* caption;
    };
    auto numericPage = [&](ProbeSnmpOidType type) {
        values->addPage(uint32_t(type));
        values->addView(
            createComboView("Compare Method", &working->snmpCompareMethod, getEnum(probeNumberCompareChoices)));
    };
    auto textualPage = [&](ProbeSnmpOidType type) {
        values->addPage(uint32_t(type));
        values->addView(
            createComboView("Compare Method", &working->snmpCompareMethod, getEnum(probeTextCompareChoices)));
    };
    numericPage(ProbeSnmpOidType::integer);
    values->addView(createFieldView("Integer Value", &working->snmpValueNumber,
                                    RefPtr<Convertor>(createIntegerConvertor(INT32_MIN, INT32_MAX, 0)).get(), 12, 1,
                                    false, nullptr));
    textualPage(ProbeSnmpOidType::octetString);
    values->addView(createTextFieldView("String Value", &working->snmpValueString, 0, 0xFFFFFFFFu));
    textualPage(ProbeSnmpOidType::objectId);
    values->addView(createOidField("Oid Value", &working->snmpValueOid, session, false));
    numericPage(ProbeSnmpOidType::ipAddress);
    values->addView(createAddressActionView("IP Address Value", &working->snmpValueIP, session, true));
    const ValueRow counters[] = {{ProbeSnmpOidType::counter, "Counter Value"},
                                 {ProbeSnmpOidType::gauge, "Gauge Value"},
                                 {ProbeSnmpOidType::unsignedInteger, "Unsigned Integer Value"}};
    for (const ValueRow& row : counters) {
        numericPage(row.type);
        values->addView(createNumberFieldView(row.caption, &working->snmpValueNumber, 10, 0, 0xFFFFFFFFu));
    }
    numericPage(ProbeSnmpOidType::timeticks);
    RefPtr<Convertor> ticks = createTimeticksConvertor();
    values->addView(createFieldView("Timeticks Value", &working->snmpValueNumber, ticks.get(), 20, 1, false, nullptr));
    textualPage(ProbeSnmpOidType::opaque);
    values->addView(createTextFieldView("Opaque Value", &working->snmpValueString, 0, 0xFFFFFFFFu));
    numericPage(ProbeSnmpOidType::counter64);
    values->addView(createU64FieldView("Counter64", &working->snmpValueBigNumber));

    rows->addPage(uint32_t(ProbeKind::udp));
    rows->addView(createNoteView("UDP probe, that can be used for various UDP protocol checking"));
    rows->addView(createNumberFieldView("Port", &working->defaultPort, 10, 0, 65535));
    rows->addView(createEscapedTextFieldView("Send", &working->tcpSend1));
    rows->addView(createRegexFieldView("Receive", &working->tcpReceive1));
    rows->addView(createEscapedTextFieldView("Send", &working->tcpSend2));
    rows->addView(createRegexFieldView("Receive", &working->tcpReceive2));
    rows->addView(createEscapedTextFieldView("Send", &working->tcpSend3));
    rows->addView(createRegexFieldView("Receive", &working->tcpReceive3));

    rows->addPage(uint32_t(ProbeKind::logic));
    rows->addView(createNoteView("Logic probe, that invokes one or more other probes and then performs logical "
                                 "operation on results"));
    rows->addView(createRadioView("Type", &working->logicType, getEnum(probeLogicTypeChoices), true));
    rows->addView(createComboListView("Probes To Use", &working->logicProbeIDs, mirrorRows(mirror), 1, 10));

    rows->addPage(uint32_t(ProbeKind::function));
    rows->addView(createNoteView("Performs custom functions to decide if service is available and up. If up graphs "
                                 "value of another function"));
    rows->addView(createNoteView("Should return true if service is available"));
    rows->addView(createTextFieldView("Available", &working->functionAvailable, 0, 0xFFFFFFFFu));
    rows->addView(createNoteView("If return string is empty then service is assumed up"));
    rows->addView(createTextFieldView("Error", &working->functionError, 0, 0xFFFFFFFFu));
    rows->addView(createNoteView("Should return value to graph if up"));
    rows->addView(createTextFieldView("Value", &working->functionValue, 0, 0xFFFFFFFFu));
    rows->addView(createTextFieldView("Unit", &working->functionUnit, 0, 0xFFFFFFFFu));
    load();
}

RefPtr<IPaneContent> createProbesContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!sessionMirror<Probe>(session))
        return nullptr;
    return new ProbeList(session, parent);
}

RefPtr<IBase> createProbeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new ProbeEditor(session, parent, mirror, objects);
}
