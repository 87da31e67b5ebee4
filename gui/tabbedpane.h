#pragma once
// Pages under a strip of named tabs (TabbedPane), or stacked without tabs
// under an optional band with the active page's name (PageStack, for
// step-by-step dialogs); both behind one interface.
//
// A TabbedPane switches pages by mouse, by Ctrl+Tab (it answers the tab
// strip interface the dialog keys look for) and by program, remembers the
// active tab and each page's own state in the settings, and folds a strip
// too wide for the pane into the tabs around the active one plus a "..."
// tab whose menu lists them all. Only a choice of the user fires the change
// event; it also gives the new page the focus. No key ever goes to a field
// of a page that is not shown: the focus leaves a page as it hides.
//
//     RefPtr<TabbedPane> tabs = createTabbedPane(frame, false);
//     RefPtr<FormPane> general = ...created with `tabs` as parent...;
//     tabs->addTab("General", general);

#include "base/event.h"
#include "base/function.h"
#include "base/geometry.h"
#include "base/timerslot.h"
#include "gui/interfacepart.h"
#include "gui/keyboardtargets.h"
#include "gui/persistent.h"
#include "gui/tabstriplayout.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class MenuChoice;

class ITabbedPane : public WindowOwner {
public:
    // The page is any object with a window, made with the pane as parent.
    virtual void addTab(const char* name, IBase* page) = 0;
    virtual void selectNext(bool forward) = 0;
    virtual void setActive(int index) = 0;
    virtual void setTabEnabled(int index, bool enabled) = 0;
    // -1 for none.
    virtual int getActive() = 0;
    virtual uint32_t getTabCount() = 0;
    virtual void setTabVisible(int index, bool visible) = 0;
    virtual void removeAll() = 0;
    virtual Dependee* getChangeEvent() = 0;
};

class TabbedPane : public ITabbedPane, public IPersistent {
public:
    ~TabbedPane() override;

    IBase* getIface(uint32_t number) override;

    void addTab(const char* name, IBase* page) override;
    // Cyclically to the next visible and enabled tab, the active one tried
    // last; none left makes no tab active (and changes no page).
    void selectNext(bool forward) override;
    // Nothing for an index out of range or a disabled or hidden tab (a
    // remembered tab the object does not have). Fires nothing. The focus,
    // when it was on the page that hides, moves to the new one.
    void setActive(int index) override;
    // Makes the tab whose page holds the window the active one (a row that
    // refuses a value, shown to the user); nothing when none does.
    void showPageOf(IWindow* inside);
    // Disabling the active tab moves to the next selectable tab; a disabled
    // tab never stays active.
    void setTabEnabled(int index, bool enabled) override;
    int getActive() override { return active; }
    uint32_t getTabCount() override { return uint32_t(tabs.size()); }
    // Hiding the active tab moves to the next selectable one.
    void setTabVisible(int index, bool visible) override;
    bool isTabVisible(int index) const { return index >= 0 && size_t(index) < tabs.size() && tabs[index].visible; }
    void removeAll() override;
    Dependee* getChangeEvent() override { return changeEvent; }

    // "tab-active" holds the active tab's name, "tab-<name>" each page's
    // own state as a nested message.
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    // The strip as laid out for the window's width now (tests).
    const TabStripLayout& getStrip();

    // Told of a page about to be shown, by whatever shows it (a click, a
    // key, the program, the remembered state): a page whose content is
    // made when it is first shown makes it here.
    function<void(int index)> beforeShowing;

    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void onDestroy() override;

private:
    friend RefPtr<TabbedPane> createTabbedPane(IBase* parent, bool vertical);
    explicit TabbedPane(bool vertical);

    struct Tab {
        string name;
        RefPtr<IWindow> page;
        bool visible = true;
        bool enabled = true;
    };
    class StripPart : public InterfacePart<ITabStrip, TabbedPane> {
    public:
        using InterfacePart::InterfacePart;
        void selectNext(bool forward) override { owner->stepByKey(forward); }
    };

    // Ctrl+Tab: the next tab, and the listeners told, as a click tells them.
    void stepByKey(bool forward);
    // After the user chose the active tab: its page takes the focus, the
    // listeners are told.
    void chosen();

    TabStripLayout computeStrip(int clientWidth);
    void changed();
    Rect getPageArea();
    void openOverflowMenu();
    void onMenuChoice(MenuChoice* choice);
    void paint(HDC given);

    bool vertical;
    vector<Tab> tabs;
    TabStripLayout strip;
    bool stripValid;
    int active;
    int pressedTab;
    RefPtr<Dependee> changeEvent;
    RefPtr<IBase> menuHandle;
    RefPtr<PersistentDependence> persistence;
    // A page shown gets its mnemonics once what builds it ran.
    TimerSlot mnemonicsTimer;
    StripPart stripPart{this};
};

// Pages one at a time, without tabs; the band above them shows the active
// page's name when some page has one. Stepping stops at either end;
// enabling and hiding tabs do nothing, and the change event never fires.
class PageStack : public ITabbedPane {
public:
    void addTab(const char* name, IBase* page) override;
    void selectNext(bool forward) override;
    // Shows the page and gives it the focus; an index out of range leaves
    // no page shown.
    void setActive(int index) override;
    void setTabEnabled(int index, bool enabled) override {}
    int getActive() override { return active; }
    uint32_t getTabCount() override { return uint32_t(pages.size()); }
    void setTabVisible(int index, bool visible) override {}
    void removeAll() override {}
    Dependee* getChangeEvent() override;

    void layout() override;
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<PageStack> createPageStack(IBase* parent);
    PageStack() {}

    struct Page {
        string name;
        RefPtr<IWindow> page;
    };
    Point getBandSize();
    void paint(HDC given);

    vector<Page> pages;
    int active = -1;
    bool hasNames = false;
    Point bandSize;
};

// A new pane in a child canvas window of the parent, shown; its
// state registered for its window.
RefPtr<TabbedPane> createTabbedPane(IBase* parent, bool vertical);
// A new stack in a pane window of the parent, shown.
RefPtr<PageStack> createPageStack(IBase* parent);
