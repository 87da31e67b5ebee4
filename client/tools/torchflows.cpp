#include "client/tools/torchflows.h"

#include "base/clock.h"
#include "common/amirror.h"

namespace {

uint32_t saturated(uint64_t value) {
    return value > UINT32_MAX ? UINT32_MAX : uint32_t(value);
}

}  // namespace

TorchFlow::TorchFlow(const ZorvanixTorch& flow) : TorchRow(flow) {
    update(flow);
}

void TorchFlow::update(const ZorvanixTorch& flow) {
    static_cast<ZorvanixTorch&>(*this) = flow;
    computeTotals();
    chartBytes = saturated(totalBytes);
    chartPackets = saturated(totalPackets);
    reported = getTickMicros();
}

TorchFlows::TorchFlows(AMirror* torches, size_t capacity, uint32_t maxAgeMs)
    : torches(torches), capacity(capacity ? capacity : 1), maxAgeMs(maxAgeMs), device(BaseObject::noId),
      torch(BaseObject::noId), bound(false) {
    CallbackList::create(listeners);
    if (torches && torches->enumeration())
        mirrorConnection = torches->enumeration()->subscribe(
            [this](ListChange code, BaseObject* object) { onMirrorChange(code, object); });
}

TorchFlows::~TorchFlows() {
    mirrorConnection = nullptr;
}

bool TorchFlows::matches(BaseObject* object) const {
    ZorvanixTorch* flow = static_cast<ZorvanixTorch*>(object);
    return bound && flow->deviceID == device && flow->sessionID == torch;
}

void TorchFlows::bind(uint32_t deviceId, uint32_t torchId) {
    device = deviceId;
    torch = torchId;
    bound = true;
    rows.clear();
    if (torches)
        for (BaseObject* object = torches->next(nullptr); object; object = torches->next(object))
            if (matches(object) && rows.size() < capacity)
                rows.push_back(RefPtr<TorchFlow>(new TorchFlow(*static_cast<ZorvanixTorch*>(object))));
    listeners->emit(ListChange::reset, nullptr);
}

size_t TorchFlows::indexOf(uint32_t id) const {
    for (size_t at = 0; at < rows.size(); ++at)
        if (rows[at]->id == id)
            return at;
    return rows.size();
}

void TorchFlows::drop(size_t at) {
    RefPtr<TorchFlow> gone = rows[at];
    listeners->emit(ListChange::removed, gone);
    rows.erase(rows.begin() + at);
}

void TorchFlows::take(ZorvanixTorch* flow) {
    size_t at = indexOf(flow->id);
    if (at < rows.size()) {
        rows[at]->update(*flow);
        listeners->emit(ListChange::changed, rows[at]);
        return;
    }
    if (rows.size() >= capacity) {
        size_t stalest = 0;
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i]->reported < rows[stalest]->reported)
                stalest = i;
        drop(stalest);
    }
    rows.push_back(RefPtr<TorchFlow>(new TorchFlow(*flow)));
    listeners->emit(ListChange::added, rows.back());
}

void TorchFlows::onMirrorChange(ListChange code, BaseObject* object) {
    if (code == ListChange::reset) {
        if (bound)
            bind(device, torch);
        return;
    }
    if (!object || !matches(object))
        return;
    if (code == ListChange::removed) {
        size_t at = indexOf(object->id);
        if (at < rows.size())
            drop(at);
        return;
    }
    take(static_cast<ZorvanixTorch*>(object));
}

void TorchFlows::prune() {
    uint64_t now = getTickMicros();
    uint64_t age = uint64_t(maxAgeMs) * 1000;
    for (size_t at = rows.size(); at-- > 0;)
        if (now - rows[at]->reported > age)
            drop(at);
}

BaseObject* TorchFlows::get(uint32_t id) {
    size_t at = indexOf(id);
    return at < rows.size() ? rows[at].get() : nullptr;
}

BaseObject* TorchFlows::next(BaseObject* item) {
    if (!item)
        return rows.empty() ? nullptr : rows[0].get();
    for (size_t at = 0; at + 1 < rows.size(); ++at)
        if (rows[at].get() == item)
            return rows[at + 1];
    return nullptr;
}

RefPtr<Subscription> TorchFlows::subscribe(const EnumCallback& callback) {
    return listeners->connect(callback);
}
