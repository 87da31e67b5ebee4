#include "gui/win32.h"

#include "client/framework/switchview.h"

#include "base/membercallback.h"
#include "client/framework/objectform.h"
#include "gui/formpane.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/window.h"

SwitchView::SwitchView(IChoiceView* source, IBase* object) : source(source), object(object) {
    if (source)
        sourceSubscription = subscribe(source->getChangeEvent(), this, &SwitchView::onSourceChange);
}

SwitchView::SwitchView(uint32_t* value, IBase* object) : member(value), object(object) {}

SwitchView::~SwitchView() {}

uint32_t SwitchView::sourceValue() {
    if (source)
        return source->getValue();
    return member ? *member : 0;
}

void SwitchView::onSourceChange(IEvent*) {
    RefPtr<SwitchView> self(this);
    selectPage(sourceValue());
}

bool SwitchView::isValid() {
    if (!current)
        return true;
    string title;
    string text;
    return current->group->validate(title, text, false);
}

void SwitchView::getError(string& title, string& text, bool focus) {
    if (current)
        current->group->validate(title, text, focus);
}

RefPtr<IBase> SwitchView::createLabel(IBase* parent) {
    card = createCardPane(parent);
    return card;
}

void SwitchView::load() {
    RefPtr<SwitchView> self(this);
    vector<RefPtr<Page>> all = pages;
    for (RefPtr<Page>& page : all)
        page->group->refresh();
    selectPage(sourceValue());
}

void SwitchView::store() {
    if (current)
        current->group->store();
}

bool SwitchView::isChanged() {
    return current && current->group->isChanged();
}

void SwitchView::addPage(uint32_t value) {
    if (!card)
        return;
    RefPtr<Page> page = new Page;
    page->value = value;
    page->group = createViewGroup(object.get());
    page->pane = createFormPane(card.get());
    page->pane->setMargins(Rect(0, 0, 0, 0));
    pages.push_back(page);
    if (!current) {
        current = page;
        card->setActive(int(pages.size()) - 1);
    } else if (IWindow* window = page->pane->getWindow()) {
        window->show(false);
    }
}

void SwitchView::addView(const RefPtr<View>& view) {
    addView(view, "");
}

void SwitchView::addView(const RefPtr<View>& view, const char* note) {
    if (!pages.empty())
        addFormRow(pages.back()->pane.get(), pages.back()->group.get(), view, note);
}

void SwitchView::addViewWithWidget(View* view, IBase* widget) {
    if (pages.empty())
        return;
    Page* page = pages.back().get();
    page->group->add(view);
    RefPtr<IBase> label = view->createLabel(page->pane.get());
    page->pane->addRowAfter(label.get(), widget, nullptr, nullptr);
}

void SwitchView::addDependentView(const RefPtr<View>& view, ViewEnabler* enabler, const char* note) {
    addView(view, note);
    enabler->addView(view);
}

void SwitchView::addSeparator() {
    if (pages.empty())
        return;
    FormPane* pane = pages.back()->pane.get();
    RefPtr<Separator> line = createSeparator(pane, false);
    pane->addItemAfter(line.get(), nullptr);
}

FormPane* SwitchView::getFormPane() const {
    return pages.empty() ? nullptr : pages.back()->pane.get();
}

SwitchView* SwitchView::addSwitch(SwitchView* view) {
    RefPtr<SwitchView> nested = view;
    if (pages.empty())
        return nullptr;
    pages.back()->switches.push_back(nested);
    addView(view, "");
    return view;
}

SwitchView* SwitchView::addChoiceSwitch(IBase* choiceRow) {
    IChoiceView* choice = queryInterface<IChoiceView>(choiceRow);
    return addSwitch(new SwitchView(choice, object.get()));
}

SwitchView* SwitchView::addValueSwitch(uint32_t* value) {
    return addSwitch(new SwitchView(value, object.get()));
}

void SwitchView::selectPage(uint32_t value) {
    RefPtr<Page> found;
    int index = -1;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]->value == value) {
            found = pages[i];
            index = int(i);
            break;
        }
    }
    if (found && found == current)
        return;
    current = found;
    if (card)
        card->setActive(index);
}

int SwitchView::getCurrentIndex() const {
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i] == current)
            return int(i);
    }
    return -1;
}

void SwitchView::getChangedViews(vector<View*>& views) {
    if (!current)
        return;
    for (size_t index = 0; index < current->group->viewCount(); ++index) {
        View* view = current->group->getView(index);
        bool nested = false;
        for (RefPtr<SwitchView>& each : current->switches) {
            if (each.get() == view) {
                each->getChangedViews(views);
                nested = true;
            }
        }
        if (!nested && view->isChanged())
            views.push_back(view);
    }
}
