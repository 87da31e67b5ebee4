#include "gui/win32.h"

#include "client/framework/objectform.h"

#include "base/membercallback.h"
#include "client/framework/formsection.h"
#include "client/framework/switchview.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/formpane.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/messagebox.h"
#include "gui/optview.h"
#include "gui/panes.h"
#include "gui/scrollpane.h"
#include "gui/tabbedpane.h"
#include "gui/viewlabel.h"
#include "gui/window.h"

void ViewEnabler::addCondition(const Condition& condition, Dependee* source) {
    conditions.push_back(condition);
    if (source) {
        if (!listener)
            listener = listenerOf(this, &ViewEnabler::onChange);
        subscriptions.push_back(subscribe(source, listener));
    }
    evaluate();
}

void ViewEnabler::addChoiceCondition(IBase* row, bool (*predicate)(unsigned)) {
    RefPtr<IChoiceView> choice = queryInterface<IChoiceView>(row);
    if (!choice)
        return;
    addCondition([choice, predicate] { return choice->isEnabled() && predicate(choice->getValue()); },
                 choice->getChangeEvent());
}

void ViewEnabler::addCheckCondition(IBase* row, bool expected) {
    RefPtr<ICheckView> check = queryInterface<ICheckView>(row);
    if (!check)
        return;
    addCondition([check, expected] { return check->isEnabled() && check->getValue() == expected; },
                 check->getChangeEvent());
}

void ViewEnabler::addView(const RefPtr<View>& view) {
    views.push_back(RefPtr<View>(view));
    if (!state)
        view->disable();
}

void ViewEnabler::evaluate() {
    bool now = true;
    for (Condition& condition : conditions) {
        if (!condition()) {
            now = false;
            break;
        }
    }
    if (now == state)
        return;
    state = now;
    for (RefPtr<View>& view : views) {
        if (state)
            view->enable();
        else
            view->disable();
    }
}

void ViewEnabler::onChange(IEvent*) {
    RefPtr<ViewEnabler> self(this);
    evaluate();
}

RefPtr<IBase> addFormRow(FormPane* pane, ViewGroup* group, View* view, const char* note) {
    group->add(view);
    RefPtr<IBase> label = view->createLabel(pane);
    RefPtr<IBase> widget = view->createWidget(pane, label.get());
    if (widget) {
        if (label) {
            RefPtr<IBase> noteLabel;
            if (note && *note)
                noteLabel = createLabel(pane, note);
            pane->addRowAfter(label.get(), widget, noteLabel.get(), nullptr);
        } else {
            pane->addItemAfter(widget, nullptr);
        }
    } else if (label) {
        pane->addItemAfter(label.get(), nullptr);
    }
    return label;
}

OptView* addOptionalFormRow(FormPane* pane, ViewGroup* group, bool* specified, View* view, const char* note) {
    RefPtr<OptView> optional = createOptView(specified, string(), view, string());
    addFormRow(pane, group, optional.get(), note);
    return optional.get();
}

ObjectForm::ObjectForm(IBase* parent, IBase* object, bool tabbed) : object(object) {
    IWindow* window = nullptr;
    if (tabbed) {
        tabbedPane = createTabbedPane(parent, false);
        window = tabbedPane->getWindow();
    } else {
        formPane = newFormPane(parent, 0);
        formPane->setMargins(Rect(6, 6, 5, 5));
        window = formPane->getWindow();
    }
    if (window)
        destroySubscription =
            subscribe(window->getDestroyEvent(), this, &ObjectForm::onWindowDestroyed);
    group = createViewGroup(object);
    groups.push_back(group);
}

ObjectForm::~ObjectForm() {
    if (tabbedPane)
        tabbedPane->beforeShowing = function<void(int)>();
}

RefPtr<FormPane> ObjectForm::newFormPane(IBase* parent, int margin) {
    RefPtr<FormPane> pane = createFormPane(parent);
    pane->setMargins(Rect(margin, margin, margin, margin));
    return pane;
}

IBase* ObjectForm::getIface(uint32_t number) {
    if (number == objectFormInterface)
        return this;
    if (tabbedPane)
        return tabbedPane->getIface(number);
    return formPane ? formPane->getIface(number) : nullptr;
}

void ObjectForm::onWindowDestroyed(IEvent*) {
    // Nothing may keep the destroyed widgets: the views go with the groups.
    RefPtr<ObjectForm> self(this);
    group = nullptr;
    groups.clear();
    laterPages.clear();
    if (tabbedPane)
        tabbedPane->beforeShowing = function<void(int)>();
    switches.clear();
    captions.clear();
    destroySubscription = nullptr;
}

void ObjectForm::setMargins(const int margins[4]) {
    if (formPane)
        formPane->setMargins(Rect(margins[0], margins[1], margins[2], margins[3]));
}

void ObjectForm::addView(const RefPtr<View>& view) {
    addView(view, "");
}

void ObjectForm::addView(const RefPtr<View>& view, const char* note) {
    if (!group || !formPane)
        return;
    RefPtr<IBase> label = addFormRow(formPane.get(), group.get(), view, note);
    if (label)
        captions.push_back(Caption{RefPtr<View>(view), label});
}

IBase* ObjectForm::captionOf(View* view) const {
    for (const Caption& caption : captions)
        if (caption.view.get() == view)
            return caption.label.get();
    return nullptr;
}

void ObjectForm::setMixed(View* view, bool mixed) {
    RefPtr<ViewLabel> label = getViewLabel(captionOf(view));
    if (label)
        label->setMixed(mixed);
}

void ObjectForm::addViewWithWidget(View* view, IBase* widget) {
    if (!group || !formPane)
        return;
    group->add(view);
    RefPtr<IBase> label = view->createLabel(formPane.get());
    formPane->addRowAfter(label.get(), widget, nullptr, nullptr);
}

void ObjectForm::addDependentView(const RefPtr<View>& view, ViewEnabler* enabler, const char* note) {
    addView(view, note);
    enabler->addView(view);
}

OptView* ObjectForm::addOptionalView(bool* specified, View* view, const char* note) {
    if (!group || !formPane)
        return nullptr;
    return addOptionalFormRow(formPane.get(), group.get(), specified, view, note);
}

SwitchView* ObjectForm::addSwitch(SwitchView* view) {
    RefPtr<SwitchView> held = view;
    if (!group || !formPane)
        return nullptr;
    switches.push_back(held);
    addView(view, "");
    return view;
}

SwitchView* ObjectForm::addChoiceSwitch(IBase* choiceRow) {
    IChoiceView* choice = queryInterface<IChoiceView>(choiceRow);
    return addSwitch(new SwitchView(choice, object.get()));
}

SwitchView* ObjectForm::addValueSwitch(unsigned* value) {
    return addSwitch(new SwitchView(value, object.get()));
}

FormSection* ObjectForm::addSection(const char* title, bool* expanded) {
    if (!group || !formPane)
        return nullptr;
    RefPtr<FormSection> section = createFormSection(formPane.get(), group.get(), title, expanded);
    group->add(section.get());
    return section.get();
}

void ObjectForm::addSeparator() {
    if (!formPane)
        return;
    RefPtr<Separator> line = createSeparator(formPane.get(), false);
    formPane->addItemAfter(line.get(), nullptr);
}

void ObjectForm::addWidget(const RefPtr<IBase>& widget) {
    if (formPane)
        formPane->addItemAfter(widget, nullptr);
}

ViewEnabler* ObjectForm::createEnabler() {
    RefPtr<ViewEnabler> enabler = new ViewEnabler;
    enablers.push_back(enabler);
    return enabler.get();
}

bool ObjectForm::isChanged() {
    for (RefPtr<ViewGroup>& each : groups) {
        if (each->isChanged())
            return true;
    }
    return false;
}

void ObjectForm::getChangedViews(vector<View*>& views) {
    for (RefPtr<ViewGroup>& each : groups) {
        for (size_t index = 0; index < each->viewCount(); ++index) {
            View* view = each->getView(index);
            bool switched = false;
            for (RefPtr<SwitchView>& switchView : switches) {
                if (switchView.get() == view) {
                    switchView->getChangedViews(views);
                    switched = true;
                }
            }
            if (!switched && view->isChanged())
                views.push_back(view);
        }
    }
}

void ObjectForm::load() {
    loaded = true;
    for (RefPtr<ViewGroup>& each : groups)
        each->load();
}

void ObjectForm::refresh() {
    for (RefPtr<ViewGroup>& each : groups)
        each->refresh();
}

bool ObjectForm::apply(bool quiet) {
    RefPtr<ObjectForm> self(this);
    for (RefPtr<ViewGroup>& each : groups) {
        string title;
        string text;
        // A refused value shows its page: the user sees which row.
        if (View* invalid = each->firstInvalid())
            showPageOf(invalid);
        if (!each->validate(title, text, true)) {
            if (!quiet && !text.empty())
                showMessageBox(getIface(windowInterface), title, text, nullptr);
            return false;
        }
    }
    store();
    return true;
}

void ObjectForm::showPageOf(View* view) {
    IWindow* caption = queryInterface<IWindow>(captionOf(view));
    if (tabbedPane && caption)
        tabbedPane->showPageOf(caption);
}

void ObjectForm::store() {
    for (RefPtr<ViewGroup>& each : groups)
        each->store();
}

string ObjectForm::getErrorText() {
    string errors;
    for (RefPtr<ViewGroup>& each : groups) {
        string title;
        string text;
        if (each->validate(title, text, false))
            continue;
        if (!errors.empty() && !text.empty())
            errors += ", ";
        errors += text;
    }
    return errors;
}

void ObjectForm::addPage(const char* title, unsigned columns) {
    if (!tabbedPane)
        return;
    // A page taller than the screen scrolls: its window fits the screen.
    RefPtr<ScrollPane> scroller = createScrollPane(tabbedPane.get());
    pages.push_back(RefPtr<IBase>(scroller.get()));
    tabbedPane->addTab(title, scroller.get());
    fillPage(scroller, columns);
}

void ObjectForm::fillPage(ScrollPane* scroller, unsigned columns) {
    if (columns <= 1) {
        gridPane = nullptr;
        formPane = newFormPane(scroller, 6);
        pages.push_back(RefPtr<IBase>(formPane.get()));
        scroller->setChild(formPane.get());
        return;
    }
    gridPane = createGridPane(scroller, GridPaneArgs().gaps(6, 6));
    gridPane->setColumns(int(columns));
    pages.push_back(RefPtr<IBase>(gridPane.get()));
    scroller->setChild(gridPane.get());
    formPane = newFormPane(gridPane.get(), 6);
    pages.push_back(RefPtr<IBase>(formPane.get()));
}

void ObjectForm::addPage(const char* title, unsigned columns, const function<void()>& build) {
    if (!tabbedPane)
        return;
    if (!tabbedPane->beforeShowing)
        tabbedPane->beforeShowing = [this](int index) { buildPage(index); };
    RefPtr<ScrollPane> scroller = createScrollPane(tabbedPane.get());
    pages.push_back(RefPtr<IBase>(scroller.get()));
    // Filed first: the first tab added is shown at once.
    laterPages.push_back(LaterPage{int(tabbedPane->getTabCount()), columns, scroller, build});
    tabbedPane->addTab(title, scroller.get());
}

void ObjectForm::buildPage(int index) {
    size_t at = 0;
    while (at < laterPages.size() && laterPages[at].index != index)
        ++at;
    if (at == laterPages.size() || !group)
        return;
    LaterPage page = laterPages[at];
    laterPages.erase(laterPages.begin() + at);
    RefPtr<ObjectForm> self(this);
    // The rows go to the page's panes and a group of their own; the form's
    // own pane and group stay what they were for the pages added later.
    RefPtr<FormPane> formerPane = formPane;
    RefPtr<GridPane> formerGrid = gridPane;
    RefPtr<ViewGroup> formerGroup = group;
    fillPage(page.scroller, page.columns);
    group = createViewGroup(object);
    groups.push_back(group);
    page.build();
    if (loaded)
        group->load();
    formPane = formerPane;
    gridPane = formerGrid;
    group = formerGroup;
    if (IWindow* window = page.scroller->getWindow())
        window->layout();
    if (onPageBuilt)
        onPageBuilt();
}

void ObjectForm::nextColumn() {
    if (!gridPane)
        return;
    formPane = newFormPane(gridPane.get(), 6);
    pages.push_back(RefPtr<IBase>(formPane.get()));
}

void ObjectForm::selectTab(int index) {
    if (tabbedPane)
        tabbedPane->setActive(index);
}

RefPtr<ObjectForm> createObjectForm(IBase* parent, IBase* object, bool tabbed) {
    return new ObjectForm(parent, object, tabbed);
}
