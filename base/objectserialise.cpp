#include "base/objectserialise.h"

#include "base/changesnapshot.h"
#include "base/fieldaccessor.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "base/propertytype.h"

#include <new>

namespace {

bool selected(const ObjectProperty& property, uint32_t mask) {
    return (property.mask & mask & ~SAVE_MODE_BITS) != 0;
}

// Takes the raw value of every property, whatever its mask.
ChangeSnapshot* takeSnapshot(BaseObject& object, const vector<RefPtr<ObjectProperty>>& properties) {
    ChangeSnapshot* snapshot = new ChangeSnapshot;
    string raw;
    for (const RefPtr<ObjectProperty>& property : properties) {
        property->encode(raw, object);
        snapshot->append(raw);
    }
    return snapshot;
}

// The fields of one save, built in key order: each value is encoded in
// place, and the whole set goes into the message at once, as a decoded
// byte form would, instead of one sorted insertion per field. Room is
// opened in steps at the end of the vector and filled slot by slot; the
// slots not filled hold no element and are cut off before the vector is
// handed on or destroyed.
class FieldBatch {
public:
    FieldBatch() : count(0) {}
    ~FieldBatch() { trim(); }
    FieldBatch(const FieldBatch&) = delete;
    FieldBatch& operator=(const FieldBatch&) = delete;

    void reserve(size_t room) {
        if (room > fields.size())
            fields.insert_raw(fields.end(), room - fields.size(), sizeof(MessageField));
    }

    // The value of a new field under the property's key (a later property
    // of the same key replaces the earlier one, as in a message).
    string& add(const ObjectProperty& property) {
        const string& key = property.key;
        if (count) {
            MessageField& last = fields[count - 1];
            if (last.name.size() == key.size() && key.compare(last.name.data(), last.name.size()) == 0)
                return last.value;
        }
        if (count == fields.size())
            reserve(count < 4 ? 4 : 2 * count);
        MessageField* field = new (fields.begin() + count) MessageField{MessageName(key.begin(), key.size()), string()};
        ++count;
        return field->value;
    }

    // Fields of the message with the same name are replaced, others stay.
    void writeTo(Message& message) {
        trim();
        if (fields.empty())
            return;
        message.detach();
        // The body is now the message's own (count 1), so changing its
        // fields in place is a change of this message alone; both lists
        // are in name order with unique names, and so is the result.
        vector<MessageField>& target = const_cast<MessageBody*>(message.sharedBody())->fields;
        if (target.empty()) {
            target.swap(fields);
            count = 0;
            return;
        }
        vector<MessageField> merged;
        merged.reserve(target.size() + fields.size());
        MessageField* old = target.begin();
        MessageField* oldEnd = target.end();
        MessageField* fresh = fields.begin();
        MessageField* freshEnd = fields.end();
        while (old != oldEnd || fresh != freshEnd) {
            int order = old == oldEnd     ? 1
                        : fresh == freshEnd ? -1
                                            : compareName(*old, *fresh);
            if (order < 0) {
                merged.push_back(static_cast<MessageField&&>(*old++));
            } else {
                if (order == 0)
                    ++old;
                merged.push_back(static_cast<MessageField&&>(*fresh++));
            }
        }
        target.swap(merged);
    }

private:
    // The order of message names: signed bytes, a proper prefix first.
    static int compareName(const MessageField& first, const MessageField& second) {
        size_t firstLength = first.name.size();
        size_t secondLength = second.name.size();
        const char* a = first.name.data();
        const char* b = second.name.data();
        for (size_t i = 0; i < firstLength && i < secondLength; ++i)
            if (a[i] != b[i])
                return (signed char)a[i] < (signed char)b[i] ? -1 : 1;
        return firstLength == secondLength ? 0 : firstLength < secondLength ? -1 : 1;
    }

    // Drops the room not filled (no elements live there).
    void trim() { fields.erase_raw(fields.begin() + count, fields.end()); }

    vector<MessageField> fields;
    size_t count;
};

}  // namespace

void saveProperties(BaseObject& object, Message& message, uint32_t mask) {
    ObjectInterface* iface = object.getObjectInterface();
    if (!iface)
        return;
    const vector<RefPtr<ObjectProperty>>& properties = iface->properties;
    const vector<uint32_t>& order = iface->keyOrder();
    FieldBatch batch;

    if ((mask & SAVE_MODE_BITS) == SAVE_CHANGED) {
        ChangeSnapshot* snapshot = object.changeSnapshot;
        if (!snapshot) {
            object.changeSnapshot = takeSnapshot(object, properties);
            saveProperties(object, message, mask & ~SAVE_CHANGED);
            return;
        }
        // A snapshot is as long as the property list it was taken from.
        if (snapshot->size() != properties.size())
            snapshot->resize(properties.size());
        string raw;
        for (uint32_t index : order) {
            const ObjectProperty& property = *properties[index];
            if (index == 0) {
                // The first property, "sys-id", says which object changed.
                property.encode(batch.add(property), object);
                continue;
            }
            if (!selected(property, mask))
                continue;
            property.encode(raw, object);
            if (snapshot->equals(index, raw))
                continue;
            snapshot->set(index, raw);
            batch.add(property).swap(raw);
        }
        batch.writeTo(message);
        return;
    }

    if (mask & SAVE_NON_DEFAULT) {
        string raw;
        for (uint32_t index : order) {
            const ObjectProperty& property = *properties[index];
            if (!selected(property, mask))
                continue;
            property.encode(raw, object);
            if (raw != property.defaultRaw)
                batch.add(property).swap(raw);
        }
        batch.writeTo(message);
        return;
    }

    // Every selected property is written: the batch is sized once.
    size_t count = 0;
    for (const RefPtr<ObjectProperty>& property : properties)
        count += selected(*property, mask);
    batch.reserve(count);
    for (uint32_t index : order) {
        const ObjectProperty& property = *properties[index];
        if (selected(property, mask))
            property.encode(batch.add(property), object);
    }
    batch.writeTo(message);
}

void loadProperties(BaseObject& object, const Message& message, uint32_t mask) {
    ObjectInterface* iface = object.getObjectInterface();
    if (!iface || message.empty())
        return;
    const vector<RefPtr<ObjectProperty>>& properties = iface->properties;
    const vector<uint32_t>& order = iface->keyOrder();
    // Both sides are in key order: one merging walk finds every field.
    const MessageField* field = message.begin();
    const MessageField* end = message.end();
    for (uint32_t index : order) {
        const ObjectProperty& property = *properties[index];
        if (!selected(property, mask))
            continue;
        while (field != end && property.key.compare(field->name.data(), field->name.size()) > 0)
            ++field;
        if (field == end)
            break;
        if (property.key.compare(field->name.data(), field->name.size()) == 0)
            property.decode(object, field->value.begin(), field->value.size());
    }
}

void savePropertiesNv(BaseObject& object, nv::message& message) {
    ObjectInterface* iface = object.getObjectInterface();
    if (!iface)
        return;
    for (const RefPtr<ObjectProperty>& property : iface->properties)
        if (property->accessor)
            property->accessor->save(message, property->memberOf(object));
}

void loadPropertiesNv(BaseObject& object, const nv::message& message) {
    ObjectInterface* iface = object.getObjectInterface();
    if (!iface)
        return;
    for (const RefPtr<ObjectProperty>& property : iface->properties)
        if (property->accessor)
            property->accessor->load(message, property->memberOf(object));
}
