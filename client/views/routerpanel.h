#pragma once
// A managed router's own tables as the server reads them on request
// (interfaces, addresses, routes, ARP, packages, files, neighbours,
// wireless registrations, simple queues, DHCP leases): a list per table,
// restricted to one device or over every device, and the device window's
// "Zorvanix" panel of the ten lists.
//
// Every list asks once for its table when it is built. The interface list
// polls the router's traffic once a second, and the registration and queue
// lists refresh every ten seconds, only while they are shown: the timer
// runs from the moment the tab is shown until it is hidden. The panel
// starts hidden: its owner says when it shows (setVisible).

#include "base/timerslot.h"
#include "client/framework/tabbedpanel.h"
#include "client/framework/typelistwindow.h"
#include "client/session/routerrequests.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class FileDropHandler;
class FileTableDragDrop;
class ButtonBarClick;
class ConfigView;
class MenuChoice;
class MenuEvent;
class ObjectArray;
class SubscriptionList;
class ClientSession;
class IEnum;
class IPaneContent;
class IWindow;

class ZorvanixList : public TypeListWindow {
public:
    // What the list asks for while it is shown.
    enum class Polling { none, traffic, refresh };

    // The list over the mirror, restricted to the device unless it is -1,
    // with its first fetch sent; the caller adds the toolbar and columns.
    ZorvanixList(ClientSession* session, IWindow* parent, AMirror* mirror, const char* title, unsigned options,
                 uint32_t deviceId, Polling polling);

    unsigned getFlags() override { return options; }
    // The IP, ARP, route and queue lists of a device give new and opened
    // objects the device before their window is built.
    RefPtr<IBase> createEditor(ObjectArray* objects) override;
    void setVisible(bool visible) override;

    // The first fetch again (5, -1, -1).
    void fetch();
    void setGivesDevice(bool value) { givesDevice = value; }
    uint32_t getDevice() const { return device; }
    ClientSession* getSession() const { return session.get(); }
    AMirror* getMirror() const { return table.get(); }
    bool isPolling() const { return timer.pending(); }

private:
    void poll();
    void schedule();

    RefPtr<ClientSession> session;
    RefPtr<AMirror> table;
    unsigned options;
    uint32_t device;
    Polling polling;
    bool givesDevice = false;
    TimerSlot timer;
};

// The package list: Enable, Disable, Uninstall and Unschedule, each sent
// once per selected package.
class ZorvanixPackageList : public ZorvanixList {
public:
    enum : int { separatorCommands = 1000, buttonUninstall = 1001, buttonUnschedule = 1002 };

    ZorvanixPackageList(ClientSession* session, IWindow* parent, uint32_t deviceId);
    ~ZorvanixPackageList() override;
    // The command of a button for every selected package; how many went.
    size_t runPackageCommand(int button);

private:
    void onButton(ButtonBarClick* click);
    RefPtr<SubscriptionList> commandSubscriptions;
};

// The device's files as a tree (a file's parent is the file whose "oid" is
// its "container"), with Copy and Paste through the file clipboard, and
// files dragged in and out.
class ZorvanixFileList : public ZorvanixList {
public:
    ZorvanixFileList(ClientSession* session, IWindow* parent, uint32_t deviceId);
    ~ZorvanixFileList() override;
    void onSelectionChanged() override;
    // The router folder a paste goes to: the selected folder, else the
    // selected file's folder, else the top (-1).
    uint32_t pasteFolder();
    // The router folder a drop onto the row goes to, by the same rule.
    uint32_t folderOf(uint32_t rowId);
    void copySelected();
    void paste();
    // Copy and Paste follow the selection and the clipboard.
    void updateButtons();

private:
    void onButton(ButtonBarClick* click);
    void onMenu(MenuEvent* event);
    void onMenuChoice(MenuChoice* choice);
    // Made on first use; it keeps the copies' folders while they are on
    // the clipboard.
    FileDropHandler* dropHandler();
    RefPtr<SubscriptionList> fileSubscriptions;
    RefPtr<FileDropHandler> drops;
    RefPtr<FileTableDragDrop> dragDrop;
};

class ZorvanixDevicePanel : public TabbedPanel {
public:
    ZorvanixDevicePanel(ClientSession* session, IWindow* parent, uint32_t deviceId);
    ~ZorvanixDevicePanel() override;
    void getTitle(string& out) override { out = "Zorvanix"; }

    // The first fetch of every list again.
    void refetchAll();
    size_t listCount() const { return lists.size(); }
    ZorvanixList* getList(size_t index) const { return index < lists.size() ? lists[index] : nullptr; }

private:
    // Held by the tabs.
    vector<ZorvanixList*> lists;
    RefPtr<IEnum> interfaces;
    RefPtr<ConfigView> config;
};

// The device window's "Zorvanix" tab, and its refetch.
RefPtr<IPaneContent> createZorvanixPanel(ClientSession* session, IWindow* parent, uint32_t deviceId);
void refetchZorvanixPanel(IPaneContent* panel);
// A router list over every device (tab: one of the panel's tab titles), or
// null for another title.
RefPtr<ZorvanixList> createZorvanixList(ClientSession* session, IWindow* parent, const char* tab, uint32_t deviceId);
