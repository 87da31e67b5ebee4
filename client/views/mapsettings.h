#pragma once
// The settings windows of network maps: a map's ("Network Map") and the
// appearance of map elements ("Network Map Element").

#include "client/framework/objectwindow.h"
#include "core/refptr.h"

class ClientSession;
class IPaneContent;
class NetworkMap;
class ObjectArray;

class MapSettingsWindow : public ObjectWindow {
public:
    // maps: the session's "Network Map" mirror; objects: copies of maps or
    // one new map (which takes the configuration's map colours, labels,
    // shapes and fonts).
    MapSettingsWindow(ClientSession* session, IBase* parent, AMirror* maps, ObjectArray* objects);
    ~MapSettingsWindow() override;

    // The "Devices" pie of one stored map; null otherwise.
    View* getDevicePie() const { return devicePie.get(); }
    IPaneContent* getOutages() const { return outages.get(); }

private:
    void buildGeneral(ClientSession* session, NetworkMap* working, bool single);
    void buildPolling(ClientSession* session, NetworkMap* working);
    void buildAppearance(ClientSession* session, NetworkMap* working);
    void buildBackground(ClientSession* session, NetworkMap* working);
    // A row of a value used only when its flag is set.
    void addOptional(bool* flag, size_t flagOffset, const RefPtr<View>& view, size_t valueOffset,
                     const char* note = "");

    RefPtr<IPaneContent> scans;
    RefPtr<IPaneContent> outages;
    RefPtr<View> devicePie;
};

class MapElementAppearancePanel : public ObjectWindow {
public:
    MapElementAppearancePanel(ClientSession* session, IBase* parent, AMirror* elements, ObjectArray* objects);

private:
    void addOptional(bool* flag, size_t flagOffset, const RefPtr<View>& view, size_t valueOffset,
                     const char* note = "");
};

// The object editors.
RefPtr<IBase> createMapSettingsEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
RefPtr<IBase> createMapElementEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
