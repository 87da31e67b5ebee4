#pragma once
// Test object types: "Test Widget" with a property of every type code, and
// two compact-key row types ("Test Row" and the derived "Test Row Detail").
// Registered once per test program on first use.

#include "base/baseobjecttype.h"
#include "base/numberconvertors.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

ObjectInterface* testWidgetInterface();
ObjectInterface* testRowInterface();
ObjectInterface* testRowDetailInterface();

struct TestAddressRange {
    uint32_t first;
    uint32_t second;
};

class TestWidget : public BaseObject {
public:
    TestWidget()
        : flag(true),
          count(60),
          big(0),
          label("admin"),
          ownerID(noId),
          colour(0x336699),
          when(0),
          hidden(7),
          address(0),
          range{0, 0},
          state(0) {}

    const char* getTypeName() const override { return "Test Widget"; }
    ObjectInterface* getObjectInterface() const override { return testWidgetInterface(); }

    bool flag;
    uint32_t count;
    uint64_t big;
    string label;
    vector<unsigned char> blob;
    vector<uint32_t> numbers;
    vector<uint64_t> bigs;
    vector<string> words;
    uint32_t ownerID;
    uint32_t colour;
    uint32_t when;
    uint32_t hidden;
    uint32_t address;
    TestAddressRange range;
    vector<uint32_t> addresses;
    RefPtr<TestWidget> child;
    vector<RefPtr<TestWidget>> children;
    uint32_t state;
    string status;
};

class TestRow : public BaseObject {
public:
    TestRow() : deviceID(noId), speed(0) {}
    const char* getTypeName() const override { return "Test Row"; }
    ObjectInterface* getObjectInterface() const override { return testRowInterface(); }

    uint32_t deviceID;
    string ifName;
    uint32_t speed;
};

class TestRowDetail : public TestRow {
public:
    TestRowDetail() : extra(0) {}
    const char* getTypeName() const override { return "Test Row Detail"; }
    ObjectInterface* getObjectInterface() const override { return testRowDetailInterface(); }

    uint32_t extra;
};

inline RefPtr<BaseObject> createTestWidget() {
    return new TestWidget;
}

inline RefPtr<BaseObject> createTestRow() {
    return new TestRow;
}

inline RefPtr<BaseObject> createTestRowDetail() {
    return new TestRowDetail;
}

// Own ids in the block 90000.
inline ObjectInterface* testWidgetInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    iface = new ObjectInterface(createTestWidget, registerBaseObjectType());
    iface->addProperty("flag", &TestWidget::flag, 90000);
    iface->addProperty("count", &TestWidget::count, 90001);
    iface->addProperty("big", &TestWidget::big, 90002);
    iface->addProperty("label", &TestWidget::label, 90003);
    iface->addProperty("blob", &TestWidget::blob, 90004);
    iface->addProperty("numbers", &TestWidget::numbers, 90005);
    iface->addProperty("bigs", &TestWidget::bigs, 90006);
    iface->addProperty("words", &TestWidget::words, 90007);
    iface->addIdProperty("ownerID", &TestWidget::ownerID, 90008);
    iface->addProperty("colour", &TestWidget::colour, 90009, PROP_COLOR);
    iface->addProperty("when", &TestWidget::when, 90010, PROP_TIME);
    iface->addConvertedProperty("hidden", &TestWidget::hidden, 90011, createNumberConvertor());
    iface->addAddressProperty("address", &TestWidget::address, 90012);
    iface->addAddressRangeProperty("range", &TestWidget::range, 90013);
    iface->addAddressListProperty("addresses", &TestWidget::addresses, 90014);
    iface->addObjectProperty("child", &TestWidget::child, 90015, createTestWidget);
    iface->addObjectListProperty("children", &TestWidget::children, 90016, createTestWidget);
    iface->addProperty("state", &TestWidget::state, 90017, -1, nullptr, nullptr, MASK_STATE);
    iface->addProperty("status", &TestWidget::status, 90018, -1, nullptr, nullptr, MASK_STATE);
    return iface;
}

inline ObjectInterface* testRowInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    iface = new ObjectInterface(createTestRow, registerBaseObjectType());
    iface->addIdProperty("deviceID", &TestRow::deviceID, 91000);
    iface->addProperty("ifName", &TestRow::ifName, 91001);
    iface->addProperty("speed", &TestRow::speed, 91002);
    iface->useCompactKeys();
    return iface;
}

inline ObjectInterface* testRowDetailInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    iface = new ObjectInterface(createTestRowDetail, testRowInterface());
    iface->addProperty("extra", &TestRowDetail::extra, 92000);
    iface->useCompactKeys();
    return iface;
}
