// The pie and bar drawers over a live list of objects made in the test:
// which groups are kept and folded into "other", colours that stay with
// their labels and come back when a label goes, the largest slice that
// keeps its direction, labels that go to two rows for good, and pictures
// compared with golden ones.

#include "client/charts/bardrawer.h"
#include "client/charts/objectgroups.h"
#include "client/charts/piedrawer.h"

#include "base/callbacklist.h"
#include "base/convertor.h"
#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/objectinterface.h"

#include "../gui/goldenimage.h"
#include "chartfixture.h"

#include <doctest/doctest.h>

#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

using charttest::pictureOf;

namespace {

class Flow : public BaseObject {
public:
    Flow(uint32_t id, const char* host, uint32_t bytes, uint32_t packets)
        : BaseObject(id), host(host), bytes(bytes), packets(packets) {}
    string host;
    uint32_t bytes;
    uint32_t packets;
};

class TextConvertor : public Convertor {
public:
    string toString(const void* value) override { return *static_cast<const string*>(value); }
};

// Flows in a list that says when it changed.
class FlowList : public IEnum {
public:
    FlowList() { CallbackList::create(callbacks); }
    BaseObject* get(uint32_t id) override {
        for (auto& flow : flows)
            if (flow->getId() == id)
                return flow;
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return flows.empty() ? nullptr : flows.front().get();
        for (size_t i = 0; i + 1 < flows.size(); ++i)
            if (flows[i] == item)
                return flows[i + 1];
        return nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }
    void add(const char* host, uint32_t bytes, uint32_t packets = 0) {
        flows.push_back(new Flow(uint32_t(flows.size() + 1), host, bytes, packets));
        callbacks->emit(ListChange::added, flows.back());
    }
    void set(const std::vector<std::pair<const char*, uint32_t>>& values) {
        flows.clear();
        for (auto& value : values)
            flows.push_back(new Flow(uint32_t(flows.size() + 1), value.first, value.second, 0));
        callbacks->emit(ListChange::reset, nullptr);
    }

    std::vector<RefPtr<Flow>> flows;
    RefPtr<CallbackList> callbacks;
};

struct Pie {
    Pie() : flows(new FlowList), label(new TextConvertor), pie(new PieDrawer(nullptr, nullptr)) {
        pie->setSource(memberOffset(&Flow::bytes), memberOffset(&Flow::host), label);
        pie->setObjects(flows);
    }
    void draw() { pictureOf(pie, Point(360, 180)); }
    std::string labels() {
        std::string text;
        const map<string, PieDrawer::Slice>& slices = pie->getSlices();
        for (auto position = slices.begin(); position != slices.end(); ++position)
            text += std::string(position->key.c_str()) + "=" + std::to_string(position->value.value) + " ";
        return text;
    }
    uint32_t colorOf(const char* label) {
        auto slice = pie->getSlices().find(label);
        return slice == pie->getSlices().end() ? 0xFFFFFFFF : pie->colorOf(slice->value);
    }
    double middleOf(const char* label) { return pie->getSlices().find(label)->value.middle; }

    RefPtr<FlowList> flows;
    RefPtr<TextConvertor> label;
    RefPtr<PieDrawer> pie;
};

}  // namespace

TEST_CASE("The largest groups are kept, the rest folds into other, objects without a label count nowhere") {
    RefPtr<FlowList> flows = new FlowList;
    RefPtr<TextConvertor> label = new TextConvertor;
    // The order of the labels does not change the result.
    const char* orders[][5] = {{"a", "b", "c", "d", "e"}, {"e", "d", "c", "b", "a"}, {"c", "a", "e", "b", "d"}};
    for (auto& order : orders) {
        flows->flows.clear();
        for (const char* host : order)
            flows->add(host, uint32_t(host[0] - 'a' + 1));
        flows->add("", 1000);
        flows->add("b", 0);
        vector<size_t> values;
        values.push_back(memberOffset(&Flow::bytes));
        map<string, ObjectGroup> groups = groupObjects(flows, memberOffset(&Flow::host), label, values);
        CHECK(groups.size() == 5);
        vector<ObjectGroup> top = topGroups(groups, 4, false);
        REQUIRE(top.size() == 5);
        CHECK(top[0].label == "e");
        CHECK(top[3].label == "b");
        CHECK(top[4].label == otherGroupLabel);
        CHECK(top[4].sums[0] == 1);
        // Within the limit: the smallest kept group folds in as well.
        vector<ObjectGroup> within = topGroups(groups, 4, true);
        REQUIRE(within.size() == 4);
        CHECK(within[3].label == otherGroupLabel);
        CHECK(within[3].sums[0] == 1 + 2);
        // No room at all: nothing but the rest.
        CHECK(topGroups(groups, 0, false).size() == 1);
    }
    // Sums beyond 32 bits do not wrap.
    flows->flows.clear();
    flows->add("big", 0xFFFFFFFF);
    flows->add("big", 0xFFFFFFFF);
    vector<size_t> values;
    values.push_back(memberOffset(&Flow::bytes));
    map<string, ObjectGroup> groups = groupObjects(flows, memberOffset(&Flow::host), label, values);
    CHECK(groups.find("big")->value.sums[0] == 0x1FFFFFFFEull);
}

TEST_CASE("Pie colours stay with their labels across updates and a gone label gives its colour back") {
    srand(47);
    Pie pie;
    REQUIRE(pie.pie->getMaximumSlices() == 4);
    pie.flows->set({{"a", 10}, {"b", 20}, {"c", 30}, {"d", 40}, {"e", 5}});
    pie.draw();
    CHECK(pie.labels() == "a=10 b=20 c=30 d=40 other=5 ");
    CHECK(pie.colorOf("other") == otherSliceColor);
    uint32_t a = pie.colorOf("a"), b = pie.colorOf("b"), c = pie.colorOf("c"), d = pie.colorOf("d");
    CHECK(a != b);
    CHECK(b != c);
    CHECK(c != d);
    CHECK(a != d);
    double middle = pie.middleOf("d");
    // d stays the largest: its middle stays; the others keep their colours.
    pie.flows->set({{"a", 12}, {"b", 25}, {"c", 20}, {"d", 41}});
    pie.draw();
    CHECK(pie.labels() == "a=12 b=25 c=20 d=41 ");
    // The same direction (the angle may come back a whole turn apart).
    CHECK(cos(pie.middleOf("d")) == doctest::Approx(cos(middle)));
    CHECK(sin(pie.middleOf("d")) == doctest::Approx(sin(middle)).epsilon(1e-6));
    CHECK(pie.colorOf("a") == a);
    CHECK(pie.colorOf("b") == b);
    CHECK(pie.colorOf("c") == c);
    // b goes; new labels take the free colours in turn (six colours, three
    // held), b's among them once the turn comes to it.
    std::vector<uint32_t> taken;
    for (const char* host : {"f", "g", "h"}) {
        pie.flows->set({{"a", 12}, {"c", 20}, {"d", 41}, {host, 3}});
        pie.draw();
        CHECK(pie.colorOf("b") == 0xFFFFFFFF);
        uint32_t color = pie.colorOf(host);
        CHECK(color != a);
        CHECK(color != c);
        CHECK(color != d);
        taken.push_back(color);
    }
    CHECK(taken[0] != taken[1]);
    CHECK(taken[2] == b);
    CHECK(pie.colorOf("a") == a);
}

TEST_CASE("A pie's change hook fires when its objects change; without objects fixed slices show the values behind "
          "them") {
    Pie pie;
    int heard = 0;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++heard; });
    RefPtr<Subscription> subscription = subscribe(pie.pie->changeEvent(), listener);
    pie.flows->add("x", 3);
    CHECK(heard == 1);

    RefPtr<PieDrawer> fixed = new PieDrawer(nullptr, nullptr);
    uint32_t up = 7, down = 0;
    fixed->addFixedSlice(&up, "Up", 0x00C000);
    fixed->addFixedSlice(&down, "Down", 0x0000FF);
    pictureOf(fixed, Point(300, 150));
    CHECK(fixed->getSlices().size() == 1);
    down = 3;
    pictureOf(fixed, Point(300, 150));
    REQUIRE(fixed->getSlices().size() == 2);
    CHECK(fixed->colorOf(fixed->getSlices().find("Down")->value) == 0x0000FF);
}

TEST_CASE("Pie and bar pictures: slices, legend and title; grouped bars with their scale") {
    srand(47);
    Pie pie;
    // The system's button face differs between platforms: a fixed one.
    pie.pie->setBackground(0xC8D0D4);
    pie.pie->setTitle("Traffic by host");
    pie.flows->set({{"alpha", 1200}, {"beta", 800}, {"gamma", 450}, {"delta", 300}, {"epsilon", 90}, {"zeta", 60}});
    CHECK_PICTURE(pictureOf(pie.pie, Point(360, 200)), "pie");

    RefPtr<FlowList> flows = new FlowList;
    RefPtr<TextConvertor> label = new TextConvertor;
    RefPtr<BarDrawer> bars = new BarDrawer(nullptr, nullptr);
    bars->setLabelSource(memberOffset(&Flow::host), label);
    bars->addSeries(memberOffset(&Flow::bytes), "bytes", 0xC04000);
    bars->addSeries(memberOffset(&Flow::packets), "packets", 0x00A0E0);
    bars->setBackground(0xC8D0D4);
    bars->setTitle("Flows");
    bars->setObjects(flows);
    flows->add("alpha", 1200, 300);
    flows->add("beta", 800, 900);
    flows->add("gamma", 450, 100);
    flows->add("alpha", 100, 50);
    CHECK_PICTURE(pictureOf(bars, Point(420, 220)), "bars");
    CHECK(bars->getDrawnGroups().size() == 3);
    CHECK(bars->getDrawnGroups()[0] == "alpha");
    CHECK_FALSE(bars->labelsStaggered());
}

TEST_CASE("Bars that cannot place their labels side by side go to two rows for good, then to fewer groups") {
    RefPtr<FlowList> flows = new FlowList;
    RefPtr<TextConvertor> label = new TextConvertor;
    RefPtr<BarDrawer> bars = new BarDrawer(nullptr, nullptr);
    bars->setLabelSource(memberOffset(&Flow::host), label);
    bars->addSeries(memberOffset(&Flow::bytes), "bytes", 0xC04000);
    bars->setObjects(flows);
    const char* hosts[] = {"one", "two", "three", "four", "five", "six", "seven", "eight"};
    for (int i = 0; i < 8; ++i)
        flows->add(hosts[i], uint32_t(100 * (i + 1)));
    pictureOf(bars, Point(1000, 200));
    CHECK_FALSE(bars->labelsStaggered());
    CHECK(bars->getDrawnGroups().size() == 8);
    pictureOf(bars, Point(400, 200));
    CHECK(bars->labelsStaggered());
    size_t narrow = bars->getDrawnGroups().size();
    CHECK(narrow < 8);
    CHECK(narrow >= 2);
    CHECK(bars->getDrawnGroups().back() == otherGroupLabel);
    // Wide again: the labels stay in two rows.
    pictureOf(bars, Point(1000, 200));
    CHECK(bars->labelsStaggered());
    CHECK(bars->getDrawnGroups().size() == 8);
    // No room: the background only.
    pictureOf(bars, Point(40, 30));
    CHECK(bars->getDrawnGroups().empty());
}
