#pragma once
// A pane content made of tabs, one content each: charts with their lines
// and data sources, a device's tables, files by kind. The owner's drag,
// open and replace callbacks reach every tab; only the selected tab's
// content is told it is visible, and only while the panel itself is (a
// panel starts shown; one inside another hears when it hides, and a tab
// restored or added meanwhile stays hidden); a tab's state change (or a change of
// tab) makes the owner store the panel's state, which holds the selected
// tab and each tab's state under "tab-0", "tab-1"...

#include "base/event.h"
#include "client/framework/panecontent.h"
#include "gui/tabbedpane.h"
#include "core/refptr.h"
#include "core/vector.h"

class TabbedPanel : public PaneContent {
public:
    explicit TabbedPanel(IWindow* parent);
    ~TabbedPanel() override;

    // The content must be made in tabs() (its window the pane's child).
    void addTab(const string& title, const RefPtr<IPaneContent>& content);
    TabbedPane* tabs() const { return pane; }
    size_t tabCount() const { return contents.size(); }
    IPaneContent* tab(size_t index) const { return contents[index]; }
    int visibleIndex() const { return visible; }

    void setVisible(bool value) override;
    void setDragCallback(EventListener* callback) override;
    void setOpenCallback(EventListener* callback) override;
    void setReplaceCallback(EventListener* callback) override;
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

private:
    void onChange(IEvent* event);
    bool isTab(int index) const { return index >= 0 && size_t(index) < contents.size(); }

    int visible;
    bool shown = true;
    RefPtr<Subscription> changeSubscription;
    RefPtr<TabbedPane> pane;
    vector<RefPtr<IPaneContent>> contents;
    RefPtr<EventListener> changeListener;
};
