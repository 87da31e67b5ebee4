#include "client/maps/mapeditorservices.h"

#include "refptr.h"

namespace {

RefPtr<MapEditorServices>& registered() {
    static RefPtr<MapEditorServices> services;
    return services;
}

}  // namespace

void setMapEditorServices(MapEditorServices* services) {
    registered() = services;
}

MapEditorServices* getMapEditorServices() {
    return registered();
}

bool mapEditorOffers(MapEditorServices::Service service) {
    MapEditorServices* services = registered();
    return services && services->offers(service);
}
