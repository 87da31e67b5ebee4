#include "client/maps/mapeditorservices.h"

#include "refptr.h"

namespace {

RefPtr<MapEditorServices>& registered() {
    static RefPtr<MapEditorServices> services;
    return services;
}

StackedMapEditorServices* stackedLayer(MapEditorServices* services) {
    return services ? services->asStacked() : nullptr;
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

void pushMapEditorServices(StackedMapEditorServices* layer) {
    if (!layer)
        return;
    for (MapEditorServices* at = registered(); at;) {
        if (at == layer)
            return;
        StackedMapEditorServices* stacked = stackedLayer(at);
        at = stacked ? stacked->before.get() : nullptr;
    }
    layer->before = registered();
    registered() = layer;
}

void removeMapEditorServices(StackedMapEditorServices* layer) {
    if (!layer)
        return;
    RefPtr<StackedMapEditorServices> hold(layer);
    if (registered() == layer) {
        registered() = layer->before;
        layer->before = nullptr;
        return;
    }
    for (StackedMapEditorServices* above = stackedLayer(registered()); above;
         above = stackedLayer(above->before.get())) {
        if (above->before == layer) {
            above->before = layer->before;
            layer->before = nullptr;
            return;
        }
    }
}
