#pragma once
// The editor of the server's one "Server Configuration" object: twelve
// tabs built from the row table of serversettings.h, with the lists of SNMP
// profiles, agents and syslog rules and the storage section of the chart
// keep times embedded. No Copy, Notes or Remove; Apply sends the properties
// the user changed.

#include "client/framework/objectwindow.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class AMirror;
class ClientSession;
class FormSection;
class IPaneContent;
class StorageSettings;
struct ServerSettingsRow;
class ObjectArray;
class View;

class ServerSettingsWindow : public ObjectWindow {
public:
    ServerSettingsWindow(ClientSession* session, IBase* owner, AMirror* configs, ObjectArray* objects);
    ~ServerSettingsWindow() override;

    // The view of a row of the table by its index; null for rows without
    // one (tabs, notes, sections, lists).
    View* getRowView(size_t row) const { return row < rowViews.size() ? rowViews[row].get() : nullptr; }
    // The tab a row stands on.
    int getRowTab(size_t row) const { return row < rowTabs.size() ? rowTabs[row] : -1; }
    // The section a row stands in; null outside sections.
    FormSection* getRowSection(size_t row) const { return row < rowSections.size() ? rowSections[row] : nullptr; }
    IPaneContent* getList(size_t index) const { return index < lists.size() ? lists[index].get() : nullptr; }
    // The Chart tab's storage section (the keep times without defaults).
    StorageSettings* getStorage() const { return storage.get(); }

private:
    void addKeepTimeRow(ClientSession* session, const ServerSettingsRow* rows, size_t count, size_t index);

    vector<RefPtr<View>> rowViews;
    vector<int> rowTabs;
    // Held by the form.
    vector<FormSection*> rowSections;
    vector<RefPtr<IPaneContent>> lists;
    RefPtr<StorageSettings> storage;
    size_t storageFirstRow = 0;
};

// Opens the settings window of the session's configuration, or brings the
// open one to the front.
void openServerSettings(ClientSession* session, IBase* parent);
// The session opener's editor of "Server Configuration".
RefPtr<IBase> createServerSettingsEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
