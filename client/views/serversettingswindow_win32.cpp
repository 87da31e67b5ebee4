#include "gui/win32.h"

#include "client/views/serversettingswindow.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "client/framework/addressactionview.h"
#include "client/framework/checkedlist.h"
#include "client/framework/convertorviews.h"
#include "client/framework/fontmanager.h"
#include "client/framework/fontview.h"
#include "client/framework/formfields.h"
#include "client/framework/formsection.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/panecontent.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/serverlists.h"
#include "client/views/serversettings.h"
#include "client/views/sessionlists.h"
#include "client/views/settingschoices.h"
#include "client/views/storagesettings.h"
#include "client/views/templatetextfield.h"
#include "common/config.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/templatecontext.h"
#include "common/templatevariableset.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/formpane.h"
#include "gui/labels.h"
#include "gui/mainwindow.h"
#include "gui/tabbedpane.h"
#include "gui/windowsettings.h"

#include <string.h>

namespace {

typedef ServerSettingsRow::Kind Kind;

AMirror* mirrorByName(MirrorRegistry* registry, const char* typeName) {
    BaseObject* entry = registry && typeName ? registry->findType(typeName) : nullptr;
    return entry ? registry->find(entry->id) : nullptr;
}

// A number outside its range stays as typed: the row is refused with its
// caption red, where the plain number field would pull it into the range
// when the field loses the focus and send a value nobody typed.
class StrictRangeConvertor : public Convertor {
public:
    explicit StrictRangeConvertor(const RefPtr<Convertor>& inner) : inner(inner) {}
    string toString(const void* value) override { return inner->toString(value); }
    void fromString(void* value, const string& text) override { inner->fromString(value, text); }
    bool isValid(const string& text) override { return inner->isValid(text); }
    bool isSet(const void* value) override { return inner->isSet(value); }
    void reset(void* value) override { inner->reset(value); }
    bool normalize(string&) override { return false; }
    string describe() override { return inner->describe(); }
    Dependee* getDependee() override { return inner->getDependee(); }
    bool less(const void* first, const void* second) override { return inner->less(first, second); }
    bool orderDigest(const void* value, uint64_t& digest) override { return inner->orderDigest(value, digest); }

private:
    RefPtr<Convertor> inner;
};

// The variables a label template of the element kind offers: those the map
// expands it with. A device's label and tooltip know its type too; a link's
// are expanded for the interface it follows, an SNMP one or a router's, and
// every router interface variable is named as an SNMP one is, so the SNMP
// set offers them all.
IBase* templateVariables(ClientSession* session, const char* kind) {
    TemplateContext* context = session->templateContext();
    if (!context)
        return nullptr;
    if (strcmp(kind, "Device") == 0)
        return context->devicesWithType();
    if (strcmp(kind, "Network") == 0)
        return context->networks();
    if (strcmp(kind, "Submap") == 0)
        return context->netMaps();
    if (strcmp(kind, "Link") == 0)
        return context->snmpInterfaces();
    return nullptr;
}

}  // namespace

ServerSettingsWindow::ServerSettingsWindow(ClientSession* session, IBase* owner, AMirror* configs, ObjectArray* objects)
    : ObjectWindow(owner, ObjectWindowArgs(configs, session->confirmer(), objects).tabbed()) {
    setTracker(session->windowSettings());
    getEdit()->setSendChangesOnly(true);
    Config* working = static_cast<Config*>(getEdit()->getWorkingCopy());
    ObjectInterface* type = Config::descriptor();
    MirrorRegistry* registry = session->registry();
    ObjectForm* form = getForm();
    size_t count = 0;
    const ServerSettingsRow* rows = serverSettingsRows(count);
    rowViews.resize(count);
    rowTabs.resize(count);
    rowSections.resize(count);
    int tab = -1;
    FormSection* section = nullptr;
    RefPtr<ViewEnabler> sectionEnabler;
    for (size_t index = 0; index < count; ++index) {
        const ServerSettingsRow& row = rows[index];
        rowTabs[index] = tab + (row.kind == Kind::tab ? 1 : 0);
        rowSections[index] = row.kind == Kind::tab ? nullptr : section;
        if (row.kind == Kind::tab) {
            form->addPage(row.label, 1);
            ++tab;
            section = nullptr;
            continue;
        }
        if (row.kind == Kind::note) {
            RefPtr<TextLabel> note =
                createLabel(form->getFormPane(), row.label, LabelArgs().wrapping());
            form->addWidget(note.get());
            continue;
        }
        if (row.kind == Kind::section) {
            // Folding stores nothing: the section keeps no flag.
            section = form->addSection(row.label, nullptr);
            rowSections[index] = section;
            sectionEnabler = nullptr;
            if (row.property) {
                // The section's switch, first of its rows; the other rows
                // follow it.
                ObjectProperty* property = type->findProperty(row.property);
                RefPtr<View> visible = createCheckView("Visible", static_cast<bool*>(property->memberOf(*working)));
                section->addView(visible.get(), "");
                addMemberOffset(visible.get(), property->offset);
                rowViews[index] = visible;
                sectionEnabler = form->createEnabler();
                sectionEnabler->addCheckCondition(visible.get(), true);
            }
            continue;
        }
        if (row.kind == Kind::embeddedList) {
            FormPane* page = form->getFormPane();
            RefPtr<IPaneContent> list = createServerObjectList(session, page->getWindow(), row.objects);
            if (list) {
                RefPtr<TextLabel> caption = createLabel(page, row.label);
                form->addWidget(caption.get());
                form->addWidget(contentWindow(list.get()));
                lists.push_back(list);
            }
            continue;
        }
        if (row.kind == Kind::keepTime) {
            addKeepTimeRow(session, rows, count, index);
            continue;
        }
        if (row.kind == Kind::storageSize) {
            if (storage)
                rowViews[index] = storage->sizeRow();
            continue;
        }
        ObjectProperty* property = type->findProperty(row.property);
        if (!property)
            continue;
        void* member = property->memberOf(*working);
        uint32_t* number = static_cast<uint32_t*>(member);
        RefPtr<View> view;
        switch (row.kind) {
        case Kind::address:
            view = createAddressActionView(row.label, number, session, true);
            break;
        case Kind::email:
            view = createEmailFieldView(row.label, static_cast<string*>(member));
            break;
        case Kind::check:
            view = createCheckView(row.label, static_cast<bool*>(member));
            break;
        case Kind::number:
            view = new FieldView(row.label, number,
                                 new StrictRangeConvertor(createNumberConvertor(10, row.minimum, row.maximum)), 0, 1,
                                 false, nullptr);
            break;
        case Kind::numberSelect:
            view = createNumberSelectField(row.label, number, session, row.minimum, row.maximum, false,
                                           vector<uint32_t>());
            break;
        case Kind::intervalSelect:
            view = createIntervalSelectField(row.label, number, session, row.minimum, row.maximum, false);
            break;
        case Kind::color:
            view = createColorField(row.label, number, session);
            break;
        case Kind::colorList:
            view = createColorListField(row.label, static_cast<vector<uint32_t>*>(member), session, row.minimum,
                                        row.maximum);
            break;
        case Kind::font:
            view = createFontField(row.label, static_cast<vector<unsigned char>*>(member), session);
            break;
        case Kind::templateText:
            view = createTemplateTextField(row.label, static_cast<string*>(member),
                                           templateVariables(session, row.objects));
            break;
        case Kind::combo:
        case Kind::radio: {
            RefPtr<IEnum> items;
            if (row.choices)
                items = getEnum(row.choices);
            else if (row.firstName)
                items = prependEnumItem(mirrorRows(mirrorByName(registry, row.objects)), row.firstId, row.firstName);
            else
                items = mirrorRows(mirrorByName(registry, row.objects));
            if (row.kind == Kind::radio)
                view = createRadioView(row.label, number, items.get(), false);
            else
                view = createComboView(row.label, number, items.get());
            break;
        }
        case Kind::shape:
            view = createComboView(row.label, number, getEnum(nodeShapeChoices));
            break;
        case Kind::objectChoice: {
            AMirror* mirror = mirrorByName(registry, row.objects);
            RefPtr<IEnum> items = prependEnumItem(mirrorRows(mirror), row.firstId, row.firstName);
            view = createObjectChoiceView(row.label, number, session, mirror, items.get());
            break;
        }
        case Kind::objectList:
        case Kind::objectSet: {
            IEnum* candidates = mirrorRows(mirrorByName(registry, row.objects));
            vector<uint32_t>* ids = static_cast<vector<uint32_t>*>(member);
            view = row.kind == Kind::objectList
                       ? createObjectListField(row.label, ids, candidates, 10, session,
                                               typeListId(session, row.objects))
                       : createObjectSetField(row.label, ids, candidates, 10, session,
                                              typeListId(session, row.objects));
            break;
        }
        default:
            break;
        }
        if (!view)
            continue;
        rowViews[index] = view;
        if (section) {
            if (sectionEnabler)
                section->addDependentView(view.get(), sectionEnabler.get(), "");
            else
                section->addView(view.get(), "");
            addMemberOffset(view.get(), property->offset);
        } else {
            addMemberView(view.get(), property->offset);
        }
    }
    load();
}

ServerSettingsWindow::~ServerSettingsWindow() {
    lists.clear();
    storage = nullptr;
}

void ServerSettingsWindow::addKeepTimeRow(ClientSession* session, const ServerSettingsRow* rows, size_t count,
                                          size_t index) {
    Config* working = static_cast<Config*>(getEdit()->getWorkingCopy());
    ObjectInterface* type = Config::descriptor();
    // The first of the four builds the section over all of them.
    if (!storage && index + 4 <= count) {
        uint32_t* kept[4] = {};
        for (int level = 0; level < 4; ++level) {
            const ServerSettingsRow& each = rows[index + size_t(level)];
            ObjectProperty* property = each.kind == Kind::keepTime ? type->findProperty(each.property) : nullptr;
            if (!property)
                return;
            kept[level] = static_cast<uint32_t*>(property->memberOf(*working));
        }
        storage = new StorageSettings(session, getForm(), kept, false);
        storageFirstRow = index;
    }
    ObjectProperty* property = type->findProperty(rows[index].property);
    size_t level = index - storageFirstRow;
    if (!storage || !property || level >= 4)
        return;
    View* view = storage->keepTimeView(int(level));
    rowViews[index] = view;
    addMemberOffset(view, property->offset);
}

void openServerSettings(ClientSession* session, IBase* parent) {
    AMirror* configs = getMirror<Config>(session->registry());
    BaseObject* config = configs ? configs->next(nullptr) : nullptr;
    WindowSettings* tracker = session->windowSettings();
    if (!config || !tracker)
        return;
    // At most one for the session.
    const char* typeName = config->getTypeName();
    int key = int(config->getId());
    if (tracker->activate(typeName, key, true))
        return;
    RefPtr<BaseObject> copy = configs->createObject();
    configs->copyObject(copy.get(), config);
    RefPtr<ObjectArray> objects = new ObjectArray(copy.get());
    IBase* owner = parent ? parent : static_cast<IBase*>(getMainWindow());
    RefPtr<IBase> window = new ServerSettingsWindow(session, owner, configs, objects.get());
    tracker->addWindow(window.get(), typeName, key, 0);
}

RefPtr<IBase> createServerSettingsEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects) {
    return new ServerSettingsWindow(session, parent, mirror, objects);
}
