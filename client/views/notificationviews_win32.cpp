#include "gui/win32.h"

#include "client/views/notificationviews.h"

#include "base/event.h"
#include "base/listaccessor.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/textconvertors.h"
#include "client/framework/addressactionview.h"
#include "client/framework/checkedlist.h"
#include "client/framework/clientcells.h"
#include "client/framework/convertorviews.h"
#include "client/framework/formfields.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionopener.h"
#include "client/framework/switchview.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "client/views/soundchoicefield.h"
#include "client/views/statuschanges.h"
#include "client/views/templatetextfield.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/objectfilter.h"
#include "common/templatecontext.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/multiview.h"

NotificationList::NotificationList(ClientSession* session, IWindow* parent)
    : TypeListWindow(parent, sessionMirror<Notification>(session), session ? session->confirmer() : nullptr,
                     sessionRootView(session), getObjectOpener(session), "Notifications",
                     TypeListWindow::ClipboardReader(), session) {
    ObjectTable* objects = getTable();
    IEnum* kinds = mirrorRows(sessionMirror<NotificationType>(session));
    objects->addMemberFilter("Type", memberOffset(&Notification::typeID), kinds, false);
    addToolbar();
    objects->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                       ColumnArgs(100).takesFreeWidth());
    objects->addColumn(createDeviceCell(uint32_t(memberOffset(&Notification::typeID)), kinds), "Type", ColumnArgs(100));
    addNotesColumn();
}

NotificationWindow::NotificationWindow(ClientSession* owner, IBase* parent, AMirror* mirror, ObjectArray* objects,
                                       SoundPlayer* player)
    : ObjectWindow(parent, ObjectWindowArgs(mirror, owner->confirmer(), objects)
                               .tabbed()
                               .copies(sessionCopyOpener(owner))
                               .removable()
                               .notes(owner)),
      session(owner) {
    setTracker(session->windowSettings());
    Notification* working = static_cast<Notification*>(getEdit()->getWorkingCopy());
    ObjectForm* form = getForm();

    form->addPage("General", 1);
    addMemberView(createTextFieldView("Name", &working->name, 0, 255), memberOffset(&BaseObject::name));
    addMemberView(createCheckView("Enabled", &working->enabled), memberOffset(&Notification::enabled));
    IEnum* kinds = mirrorRows(sessionMirror<NotificationType>(session.get()));
    RefPtr<View> kind = createComboView("Type", &working->typeID, kinds);
    addMemberView(kind.get(), memberOffset(&Notification::typeID));
    form->addSeparator();
    SwitchView* settings = form->addChoiceSwitch(kind.get());
    // The texts offer what a service notification can name.
    TemplateContext* context = session->templateContext();
    IBase* variables = context ? context->serviceNotification() : nullptr;
    auto templateField = [variables](const char* caption, string* member) {
        return createTemplateTextField(caption, member, variables);
    };

    settings->addPage(uint32_t(NotificationKind::email));
    settings->addView(createIpFieldView("Server", &working->mailServer, true));
    settings->addView(createNumberFieldView("Server Port", &working->mailPort, 10, 1, 65535));
    settings->addView(createTextFieldView("User", &working->mailUser, 0, 255));
    settings->addView(createPasswordFieldView("Password", &working->mailPassword));
    settings->addView(createComboView("Tls Mode", &working->mailTlsMode, getEnum(mailTlsModeChoices)));
    // A mail goes nowhere without one.
    settings->addView(createEmailFieldView("To", &working->mailTo, NameArgs().required()));
    RefPtr<ListAccessor> texts = createStringListAccessor();
    RefPtr<Convertor> email = createEmailConvertor();
    settings->addView(createMultiTextView("Cc", &working->mailCc, texts.get(), email.get(), 0, 30));
    settings->addView(templateField("Subject", &working->mailSubject));
    mailBody = templateField("Body", &working->textTemplate);
    settings->addView(mailBody.get());

    settings->addPage(uint32_t(NotificationKind::syslog));
    settings->addView(createAddressActionView("Server", &working->syslogServer, session.get(), false));
    settings->addView(createNumberFieldView("Syslog Port", &working->syslogPort, 10, 1, 65535));
    settings->addView(templateField("Text", &working->textTemplate));

    settings->addPage(uint32_t(NotificationKind::popup));
    settings->addView(templateField("Message", &working->textTemplate));
    RefPtr<View> useColor = createCheckView("Color", &working->logUseColor);
    settings->addView(useColor.get());
    ViewEnabler* colorOn = form->createEnabler();
    colorOn->addCheckCondition(useColor.get(), true);
    settings->addDependentView(createColorField("", &working->logColor, session.get()), colorOn, "");

    settings->addPage(uint32_t(NotificationKind::sound));
    sound = new SoundChoiceField("Sound", &working->soundFileID, session.get(), player);
    settings->addView(sound.get());

    for (NotificationKind command : {NotificationKind::executeLocally, NotificationKind::executeOnServer}) {
        settings->addPage(uint32_t(command));
        settings->addView(templateField("Command", &working->textTemplate));
    }

    // A group fires other notifications, never another group.
    settings->addPage(uint32_t(NotificationKind::group));
    RefPtr<ObjectFilter> notGroups =
        notFilter(fieldEqualsFilter(memberOffset(&Notification::typeID), uint32_t(NotificationKind::group)).get());
    RefPtr<IEnum> members = filterEnum(mirrorRows(mirror), notGroups.get());
    settings->addView(createObjectListField("Notifications", &working->groupNotifyIDs, members.get(), 10, session.get(),
                                            BaseObject::noId));

    settings->addPage(uint32_t(NotificationKind::log));
    settings->addView(createTextFieldView("Log Prefix", &working->logPrefix, 0, 255));
    settings->addView(templateField("Text", &working->textTemplate));

    settings->addPage(uint32_t(NotificationKind::speak));
    settings->addView(templateField("Text", &working->textTemplate));
    settings->addView(createTrackSelectField("Rate", &working->speakRate, session.get(), 0, 20, "slow", "fast"));
    settings->addView(createTrackSelectField("Volume", &working->speakVolume, session.get(), 0, 100, "low", "high"));

    form->addPage("Schedule", 1);
    addMemberView(createActiveHoursField("Activity", &working->activity), memberOffset(&Notification::activity));

    form->addPage("Advanced", 1);
    addMemberView(createIntervalSelectField("Delay", &working->delayInterval, session.get(), 0, 86400, false),
                  memberOffset(&Notification::delayInterval));
    addMemberView(
        createIntervalSelectField("Repeat Interval", &working->repeatInterval, session.get(), 0, 86400, false),
        memberOffset(&Notification::repeatInterval));
    addMemberView(createNumberFieldView("Repeat Count", &working->repeatCount, 10, 0, 100),
                  memberOffset(&Notification::repeatCount));
    addMemberView(createObjectListField("On Status", &working->statusList, getEnum(notificationStatusChanges()), 10,
                                        session.get(), BaseObject::noId),
                  memberOffset(&Notification::statusList));

    if (!objects->isMultiple()) {
        ButtonBar* bar = getButtons();
        bar->addSpacer(buttonTestSeparator);
        bar->addItem(buttonTest, "Test", nullptr, nullptr, "");
        testListener = listenerOf(this, &NotificationWindow::onTest);
        testSubscription = subscribe(bar->getClickEvent(buttonTest), testListener);
    }
    load();
}

NotificationWindow::~NotificationWindow() {
    testSubscription = nullptr;
    sound = nullptr;
    testing = nullptr;
}

void NotificationWindow::onTest(IEvent*) {
    test();
}

void NotificationWindow::test() {
    if (isClosed())
        return;
    // The settings as shown: the form's rows into the working copy (the
    // objects themselves stay as they are until Ok or Apply).
    if (!getForm()->apply(false))
        return;
    BaseObject* working = getEdit()->getWorkingCopy();
    RefPtr<NotificationWindow> self(this);
    testing = getEdit()->getMirror()->request(
        commandTest, [self](const Message& reply) { self->onTestReply(reply); }, working, false);
    if (!testing)
        setStatus("not connected", true);
}

void NotificationWindow::onTestReply(const Message& reply) {
    testing = nullptr;
    if (isClosed())
        return;
    if (reply.hasError())
        setStatus(reply.getError(), true);
    else
        setStatus("Ok", false);
}

RefPtr<IPaneContent> createNotificationsContent(ClientSession* session, IWindow* parent, ObjectList*) {
    if (!sessionMirror<Notification>(session))
        return nullptr;
    return new NotificationList(session, parent);
}

RefPtr<IBase> createNotificationEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new NotificationWindow(session, parent, mirror, objects);
}
