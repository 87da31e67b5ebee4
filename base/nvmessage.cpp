#include "base/nvmessage.h"

#include "base/log.h"
#include "core/ostream.h"

#include <limits.h>
#include <string.h>

#include <new>

namespace nv {

namespace {

const uint32_t freeKey = 0xFFFFFFFFu;
const uint32_t removedKey = 0xFFFFFFFEu;
const size_t firstSlotCount = 11;
const uint16_t magic = 0x324D;  // "M2" read little-endian
const size_t maximumLength = 0xFFFF;

// Type codes (bits 31-27 of a key).
enum TypeCode : uint32_t {
    codeBool = 0,
    codeU32 = 1,
    codeU64 = 2,
    codeAddress = 3,
    codeString = 4,
    codeMessage = 5,
    codeRaw = 6,
    codeBoolArray = 16,
    codeU32Array = 17,
    codeU64Array = 18,
    codeAddressArray = 19,
    codeStringArray = 20,
    codeMessageArray = 21,
    codeRawArray = 22,
};

uint32_t typeCode(uint32_t key) {
    return key >> 27;
}

// The key of a field of the kind with the given type bits.
uint32_t keyOf(uint32_t key, uint32_t tag) {
    return (key & ~(typeMask | shortFlag)) | tag;
}

uint32_t storedKey(uint32_t key) {
    return key & ~shortFlag;
}

uint16_t loadLittle16(const unsigned char* at) {
    return uint16_t(at[0] | at[1] << 8);
}

uint32_t loadLittle32(const unsigned char* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint64_t loadLittle64(const unsigned char* at) {
    return uint64_t(loadLittle32(at)) | uint64_t(loadLittle32(at + 4)) << 32;
}

// Open addressing with linear probing, as the byte form's writer walks the
// slots in order: a key starts at (key mod slot count) and probes at most
// once around; removed entries are marked and reused by inserts.
template <class V>
class SlotTable {
public:
    struct Slot {
        uint32_t key;
        V value;
    };

    size_t slotCount() const { return slots.size(); }
    size_t size() const { return count; }
    const Slot* begin() const { return slots.begin(); }
    const Slot* end() const { return slots.end(); }

    const V* find(uint32_t key) const {
        size_t slotTotal = slots.size();
        if (!slotTotal)
            return nullptr;
        size_t start = key % slotTotal;
        for (size_t i = 0; i < slotTotal; ++i) {
            const Slot& slot = slots[(start + i) % slotTotal];
            if (slot.key == freeKey)
                return nullptr;
            if (slot.key == key)
                return &slot.value;
        }
        return nullptr;
    }

    // The value of the key, made 0 when absent. The table doubles first
    // when one more entry would pass its load limit.
    V& findOrInsert(uint32_t key) {
        if (!slots.size())
            reset(firstSlotCount);
        else if (count + 1 > slots.size() / 16 + slots.size() / 2)
            reset(2 * slots.size());
        return place(key);
    }

    bool remove(uint32_t key) {
        V* value = const_cast<V*>(find(key));
        if (!value)
            return false;
        Slot* slot = reinterpret_cast<Slot*>(reinterpret_cast<char*>(value) - offsetof(Slot, value));
        slot->key = removedKey;
        --count;
        return true;
    }

    void clear() {
        slots.clear();
        count = 0;
    }

private:
    void reset(size_t slotTotal) {
        vector<Slot> old;
        old.swap(slots);
        slots.resize(slotTotal, Slot{freeKey, V()});
        count = 0;
        for (const Slot& slot : old) {
            if (slot.key != freeKey && slot.key != removedKey)
                place(slot.key) = slot.value;
        }
    }

    V& place(uint32_t key) {
        size_t slotTotal = slots.size();
        size_t start = key % slotTotal;
        Slot* reusable = nullptr;
        for (size_t i = 0; i < slotTotal; ++i) {
            Slot& slot = slots[(start + i) % slotTotal];
            if (slot.key == key)
                return slot.value;
            if (slot.key == removedKey) {
                if (!reusable)
                    reusable = &slot;
            } else if (slot.key == freeKey) {
                if (!reusable)
                    reusable = &slot;
                break;
            }
        }
        // The load limit keeps free or removed slots in every table.
        reusable->key = key;
        reusable->value = V();
        ++count;
        return reusable->value;
    }

    vector<Slot> slots;
    size_t count = 0;
};

struct ScalarField {
    uint32_t key;
    uint64_t number;
    address ip;
    string text;
    bytes data;  // raw bytes or a nested message
};

struct ArrayField {
    uint32_t key;
    vector<bool> truths;
    vector<uint32_t> numbers;
    vector<uint64_t> wideNumbers;
    vector<address> addresses;
    vector<string> texts;
    vector<bytes> blobs;  // raw strings or nested messages
};

template <class T>
const T& emptyOf() {
    static const T empty;
    return empty;
}

}  // namespace

// Truth values live inline while there is one, then in a table; 32-bit
// numbers in a table; the other scalars and the arrays in lists kept oldest
// first (the byte form and the key list walk them newest first).
struct message::Body {
    int32_t references = 1;
    bool shareable = true;
    bool hasInlineBool = false;
    uint32_t inlineBoolKey = 0;
    bool inlineBool = false;
    SlotTable<bool> bools;
    SlotTable<uint32_t> numbers;
    vector<ScalarField> scalars;
    vector<ArrayField> arrays;

    Body() {}
    Body(const Body& other)
        : hasInlineBool(other.hasInlineBool),
          inlineBoolKey(other.inlineBoolKey),
          inlineBool(other.inlineBool),
          bools(other.bools),
          numbers(other.numbers),
          scalars(other.scalars),
          arrays(other.arrays) {}

    const bool* findBool(uint32_t key) const {
        if (hasInlineBool)
            return inlineBoolKey == key ? &inlineBool : nullptr;
        return bools.find(key);
    }

    bool& boolSlot(uint32_t key) {
        if (bools.slotCount())
            return bools.findOrInsert(key);
        if (!hasInlineBool) {
            hasInlineBool = true;
            inlineBoolKey = key;
            inlineBool = false;
            return inlineBool;
        }
        if (inlineBoolKey == key)
            return inlineBool;
        // The second truth value: both go to the table.
        hasInlineBool = false;
        bools.findOrInsert(inlineBoolKey) = inlineBool;
        return bools.findOrInsert(key);
    }

    const ScalarField* findScalar(uint32_t key) const {
        for (const ScalarField& field : scalars)
            if (field.key == key)
                return &field;
        return nullptr;
    }

    ScalarField& scalar(uint32_t key) {
        ScalarField* found = const_cast<ScalarField*>(findScalar(key));
        if (found)
            return *found;
        scalars.push_back(ScalarField{key, 0, address(), string(), bytes()});
        return scalars.back();
    }

    const ArrayField* findArray(uint32_t key) const {
        for (const ArrayField& field : arrays)
            if (field.key == key)
                return &field;
        return nullptr;
    }

    ArrayField& array(uint32_t key) {
        ArrayField* found = const_cast<ArrayField*>(findArray(key));
        if (found)
            return *found;
        arrays.push_back(ArrayField{key, {}, {}, {}, {}, {}, {}});
        return arrays.back();
    }
};

bool operator==(const address& first, const address& second) {
    return memcmp(first.bytes, second.bytes, sizeof first.bytes) == 0;
}

message::message(const void* data, size_t size) : body(nullptr), whole(true) {
    whole = read(data, size);
}

message::message(const bytes& data) : body(nullptr), whole(true) {
    whole = read(data.begin(), data.size());
}

message::message(const message& other) : body(other.body), whole(other.whole) {
    if (!body)
        return;
    if (body->shareable) {
        ++body->references;
    } else {
        // Someone holds a reference into that body: this copy must not see
        // what is written through it.
        body = new Body(*other.body);
    }
}

message::~message() {
    if (body && --body->references == 0)
        delete body;
}

message& message::operator=(const message& other) {
    if (this != &other) {
        message copy(other);
        *this = static_cast<message&&>(copy);
    }
    return *this;
}

message& message::operator=(message&& other) noexcept {
    if (this != &other) {
        if (body && --body->references == 0)
            delete body;
        body = other.body;
        whole = other.whole;
        other.body = nullptr;
    }
    return *this;
}

message::Body* message::mutableBody() {
    if (!body) {
        body = new Body;
    } else if (body->references > 1) {
        Body* copy = new Body(*body);
        --body->references;
        body = copy;
    }
    return body;
}

message::Body* message::unshareableBody() {
    Body* own = mutableBody();
    own->shareable = false;
    return own;
}

// Reading.

namespace {

// A cursor over the input that checks every read against the end.
class Reader {
public:
    Reader(const unsigned char* at, const unsigned char* end) : at(at), end(end) {}

    size_t remaining() const { return size_t(end - at); }
    bool take(size_t count, const unsigned char*& bytes) {
        if (count > remaining())
            return false;
        bytes = at;
        at += count;
        return true;
    }
    bool byte(uint32_t& value) {
        const unsigned char* bytes;
        if (!take(1, bytes))
            return false;
        value = bytes[0];
        return true;
    }
    bool little16(uint32_t& value) {
        const unsigned char* bytes;
        if (!take(2, bytes))
            return false;
        value = loadLittle16(bytes);
        return true;
    }
    bool little32(uint32_t& value) {
        const unsigned char* bytes;
        if (!take(4, bytes))
            return false;
        value = loadLittle32(bytes);
        return true;
    }
    bool little64(uint64_t& value) {
        const unsigned char* bytes;
        if (!take(8, bytes))
            return false;
        value = loadLittle64(bytes);
        return true;
    }
    bool ip(address& value) {
        const unsigned char* bytes;
        if (!take(16, bytes))
            return false;
        memcpy(value.bytes, bytes, 16);
        return true;
    }
    // A length (1 or 2 bytes) and that many bytes.
    bool blob(bool shortLength, const unsigned char*& bytes, size_t& length) {
        uint32_t value;
        if (!(shortLength ? byte(value) : little16(value)))
            return false;
        length = value;
        return take(length, bytes);
    }

private:
    const unsigned char* at;
    const unsigned char* end;
};

string textOf(const unsigned char* bytes, size_t length) {
    return length ? string(reinterpret_cast<const char*>(bytes), length) : string();
}

bytes bytesOf(const unsigned char* data, size_t length) {
    return length ? bytes(data, data + length) : bytes();
}

// The elements of an array field; the field is replaced as a whole.
bool readArray(Reader& in, message::Body& body, uint32_t key, uint32_t code, size_t count) {
    ArrayField fresh{key, {}, {}, {}, {}, {}, {}};
    for (size_t i = 0; i < count; ++i) {
        switch (code) {
        case codeBoolArray: {
            uint32_t value;
            if (!in.byte(value))
                return false;
            fresh.truths.push_back(value != 0);
            break;
        }
        case codeU32Array: {
            uint32_t value;
            if (!in.little32(value))
                return false;
            fresh.numbers.push_back(value);
            break;
        }
        case codeU64Array: {
            uint64_t value;
            if (!in.little64(value))
                return false;
            fresh.wideNumbers.push_back(value);
            break;
        }
        case codeAddressArray: {
            address value;
            if (!in.ip(value))
                return false;
            fresh.addresses.push_back(value);
            break;
        }
        default: {
            const unsigned char* data;
            size_t length;
            if (!in.blob(false, data, length))
                return false;
            if (code == codeStringArray)
                fresh.texts.push_back(textOf(data, length));
            else
                fresh.blobs.push_back(bytesOf(data, length));
            break;
        }
        }
    }
    body.array(key) = static_cast<ArrayField&&>(fresh);
    return true;
}

bool readCurrent(Reader& in, message::Body& body) {
    for (;;) {
        if (in.remaining() < 4)
            return in.remaining() == 0;
        uint32_t written;
        in.little32(written);
        bool isShort = (written & shortFlag) != 0;
        uint32_t key = storedKey(written);
        uint32_t code = typeCode(key);
        switch (code) {
        case codeBool:
            body.boolSlot(key) = isShort;
            break;
        case codeU32: {
            uint32_t value;
            if (!(isShort ? in.byte(value) : in.little32(value)))
                return false;
            body.numbers.findOrInsert(key) = value;
            break;
        }
        case codeU64: {
            uint64_t value;
            if (!in.little64(value))
                return false;
            body.scalar(key).number = value;
            break;
        }
        case codeAddress: {
            address value;
            if (!in.ip(value))
                return false;
            body.scalar(key).ip = value;
            break;
        }
        case codeString:
        case codeMessage:
        case codeRaw: {
            const unsigned char* data;
            size_t length;
            if (!in.blob(isShort, data, length))
                return false;
            if (code == codeString)
                body.scalar(key).text = textOf(data, length);
            else
                body.scalar(key).data = bytesOf(data, length);
            break;
        }
        case codeBoolArray:
        case codeU32Array:
        case codeU64Array:
        case codeAddressArray:
        case codeStringArray:
        case codeMessageArray:
        case codeRawArray: {
            uint32_t count;
            if (!in.little16(count) || !readArray(in, body, key, code, count))
                return false;
            break;
        }
        default:
            return false;
        }
    }
}

// The older form: a field count, then per field a 9-byte header (element
// type, id, element count, two unused bytes) and its values.
bool readOlder(Reader& in, message::Body& body) {
    uint32_t fields;
    in.little16(fields);
    for (uint32_t f = 0; f < fields; ++f) {
        const unsigned char* header;
        if (!in.take(9, header))
            return false;
        unsigned elementType = header[0];
        uint32_t id = loadLittle32(header + 1);
        uint32_t count = loadLittle16(header + 5);
        uint32_t space;
        switch ((id >> 24) & 0xF) {
        case 1:
            space = namespaceStandard;
            break;
        case 2:
            space = namespaceLocal;
            break;
        case 3:
            space = namespaceSystem;
            break;
        default:
            space = 0;
            break;
        }
        uint32_t code;
        switch (elementType) {
        case 1:
            code = codeBool;
            break;
        case 2:
            code = codeU32;
            break;
        case 3:
            code = codeString;
            break;
        case 4:
            code = codeRaw;
            break;
        case 5:
            code = codeMessage;
            break;
        default:
            return false;
        }
        bool isArray = count != 1;
        if (isArray)
            code |= 16;
        uint32_t key = code << 27 | space << 16 | (id & 0xFFFF);
        if (isArray) {
            // Booleans take one byte, numbers four, the rest a 2-byte
            // length and their bytes, the same as in the current form.
            if (!readArray(in, body, key, code, count))
                return false;
            continue;
        }
        switch (code) {
        case codeBool: {
            uint32_t value;
            if (!in.byte(value))
                return false;
            body.boolSlot(key) = value != 0;
            break;
        }
        case codeU32: {
            uint32_t value;
            if (!in.little32(value))
                return false;
            body.numbers.findOrInsert(key) = value;
            break;
        }
        default: {
            const unsigned char* data;
            size_t length;
            if (!in.blob(false, data, length))
                return false;
            if (code == codeString)  // the stored terminator is dropped
                body.scalar(key).text = textOf(data, length ? length - 1 : 0);
            else
                body.scalar(key).data = bytesOf(data, length);
            break;
        }
        }
    }
    return true;
}

}  // namespace

bool message::read(const void* data, size_t size) {
    Body* own = mutableBody();
    if (!size)
        return true;
    if (size < 2)
        return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    Reader in(bytes, bytes + size);
    uint16_t first = loadLittle16(bytes);
    if (first == magic) {
        const unsigned char* skipped;
        in.take(2, skipped);
        return readCurrent(in, *own);
    }
    if (first > 255)
        return false;
    return readOlder(in, *own);
}

// Presence and reading.

bool message::hasBool(uint32_t key) const {
    return body && body->findBool(keyOf(key, tagBool));
}

bool message::hasU32(uint32_t key) const {
    return body && body->numbers.find(keyOf(key, tagU32));
}

bool message::has(uint32_t key) const {
    return body && body->findScalar(storedKey(key));
}

bool message::hasArray(uint32_t key) const {
    return body && body->findArray(storedKey(key));
}

bool message::getBool(uint32_t key, bool fallback) const {
    const bool* found = body ? body->findBool(keyOf(key, tagBool)) : nullptr;
    return found ? *found : fallback;
}

uint32_t message::getU32(uint32_t key, uint32_t fallback) const {
    const uint32_t* found = body ? body->numbers.find(keyOf(key, tagU32)) : nullptr;
    return found ? *found : fallback;
}

uint64_t message::getU64(uint32_t key, uint64_t fallback) const {
    const ScalarField* found = body ? body->findScalar(keyOf(key, tagU64)) : nullptr;
    return found ? found->number : fallback;
}

string message::getString(uint32_t key, const string& fallback) const {
    const ScalarField* found = body ? body->findScalar(keyOf(key, tagString)) : nullptr;
    return found ? found->text : fallback;
}

bytes message::getRaw(uint32_t key, const bytes& fallback) const {
    const ScalarField* found = body ? body->findScalar(keyOf(key, tagRaw)) : nullptr;
    return found ? found->data : fallback;
}

bytes message::getMessage(uint32_t key, const bytes& fallback) const {
    const ScalarField* found = body ? body->findScalar(keyOf(key, tagMessage)) : nullptr;
    return found ? found->data : fallback;
}

size_t message::arraySize(uint32_t key) const {
    const ArrayField* found = body ? body->findArray(storedKey(key)) : nullptr;
    if (!found)
        return 0;
    switch (typeCode(found->key)) {
    case codeBoolArray:
        return found->truths.size();
    case codeU32Array:
        return found->numbers.size();
    case codeU64Array:
        return found->wideNumbers.size();
    case codeAddressArray:
        return found->addresses.size();
    case codeStringArray:
        return found->texts.size();
    default:
        return found->blobs.size();
    }
}

const vector<bool>& message::getBoolArray(uint32_t key) const {
    const ArrayField* found = body ? body->findArray(keyOf(key, tagBoolArray)) : nullptr;
    return found ? found->truths : emptyOf<vector<bool>>();
}

const vector<uint32_t>& message::getU32Array(uint32_t key) const {
    const ArrayField* found = body ? body->findArray(keyOf(key, tagU32Array)) : nullptr;
    return found ? found->numbers : emptyOf<vector<uint32_t>>();
}

const vector<uint64_t>& message::getU64Array(uint32_t key) const {
    const ArrayField* found = body ? body->findArray(keyOf(key, tagU64Array)) : nullptr;
    return found ? found->wideNumbers : emptyOf<vector<uint64_t>>();
}

const vector<string>& message::getStringArray(uint32_t key) const {
    const ArrayField* found = body ? body->findArray(keyOf(key, tagStringArray)) : nullptr;
    return found ? found->texts : emptyOf<vector<string>>();
}

const vector<bytes>& message::getMessageArrayBytes(uint32_t key) const {
    const ArrayField* found = body ? body->findArray(keyOf(key, tagMessageArray)) : nullptr;
    return found ? found->blobs : emptyOf<vector<bytes>>();
}

vector<message> message::getMessageArray(uint32_t key) const {
    vector<message> result;
    const vector<bytes>& items = getMessageArrayBytes(key);
    result.reserve(items.size());
    for (const bytes& item : items)
        result.push_back(message(item));
    return result;
}

// Changing.

void message::setBool(uint32_t key, bool value) {
    mutableBody()->boolSlot(keyOf(key, tagBool)) = value;
}

void message::setU32(uint32_t key, uint32_t value) {
    mutableBody()->numbers.findOrInsert(keyOf(key, tagU32)) = value;
}

void message::setU64(uint32_t key, uint64_t value) {
    mutableBody()->scalar(keyOf(key, tagU64)).number = value;
}

void message::setAddress(uint32_t key, const address& value) {
    mutableBody()->scalar(keyOf(key, tagAddress)).ip = value;
}

void message::setString(uint32_t key, const string& value) {
    mutableBody()->scalar(keyOf(key, tagString)).text = value;
}

void message::setRaw(uint32_t key, const bytes& value) {
    mutableBody()->scalar(keyOf(key, tagRaw)).data = value;
}

void message::setMessage(uint32_t key, const bytes& value) {
    mutableBody()->scalar(keyOf(key, tagMessage)).data = value;
}

bool message::setMessage(uint32_t key, const message& value) {
    bytes form;
    if (!value.flatten(form))
        return false;
    mutableBody()->scalar(keyOf(key, tagMessage)).data.swap(form);
    return true;
}

void message::setBoolArray(uint32_t key, const vector<bool>& value) {
    mutableBody()->array(keyOf(key, tagBoolArray)).truths = value;
}

void message::setU32Array(uint32_t key, const vector<uint32_t>& value) {
    mutableBody()->array(keyOf(key, tagU32Array)).numbers = value;
}

void message::setU64Array(uint32_t key, const vector<uint64_t>& value) {
    mutableBody()->array(keyOf(key, tagU64Array)).wideNumbers = value;
}

void message::setAddressArray(uint32_t key, const vector<address>& value) {
    mutableBody()->array(keyOf(key, tagAddressArray)).addresses = value;
}

void message::setStringArray(uint32_t key, const vector<string>& value) {
    mutableBody()->array(keyOf(key, tagStringArray)).texts = value;
}

void message::setRawArray(uint32_t key, const vector<bytes>& value) {
    mutableBody()->array(keyOf(key, tagRawArray)).blobs = value;
}

void message::setMessageArray(uint32_t key, const vector<bytes>& value) {
    mutableBody()->array(keyOf(key, tagMessageArray)).blobs = value;
}

bool& message::boolRef(uint32_t key) {
    return unshareableBody()->boolSlot(keyOf(key, tagBool));
}

uint32_t& message::u32Ref(uint32_t key) {
    return unshareableBody()->numbers.findOrInsert(keyOf(key, tagU32));
}

string& message::stringRef(uint32_t key) {
    return unshareableBody()->scalar(keyOf(key, tagString)).text;
}

vector<uint32_t>& message::u32ArrayRef(uint32_t key) {
    return unshareableBody()->array(keyOf(key, tagU32Array)).numbers;
}

vector<bytes>& message::messageArrayRef(uint32_t key) {
    return unshareableBody()->array(keyOf(key, tagMessageArray)).blobs;
}

bool message::removeBool(uint32_t key) {
    key = keyOf(key, tagBool);
    if (!hasBool(key))
        return false;
    Body* own = mutableBody();
    if (own->hasInlineBool)
        own->hasInlineBool = false;
    else
        own->bools.remove(key);
    return true;
}

bool message::removeU32(uint32_t key) {
    key = keyOf(key, tagU32);
    if (!hasU32(key))
        return false;
    return mutableBody()->numbers.remove(key);
}

bool message::remove(uint32_t key) {
    key = storedKey(key);
    if (!has(key))
        return false;
    Body* own = mutableBody();
    own->scalars.erase(const_cast<ScalarField*>(own->findScalar(key)));
    return true;
}

void message::clear() {
    if (body && --body->references == 0)
        delete body;
    body = nullptr;
}

vector<uint32_t> message::keys() const {
    vector<uint32_t> result;
    if (!body)
        return result;
    result.reserve(fieldCount());
    if (body->hasInlineBool)
        result.push_back(body->inlineBoolKey);
    for (const auto& slot : body->bools)
        if (slot.key != freeKey && slot.key != removedKey)
            result.push_back(slot.key);
    for (const auto& slot : body->numbers)
        if (slot.key != freeKey && slot.key != removedKey)
            result.push_back(slot.key);
    for (size_t i = body->scalars.size(); i-- > 0;)
        result.push_back(body->scalars[i].key);
    for (size_t i = body->arrays.size(); i-- > 0;)
        result.push_back(body->arrays[i].key);
    return result;
}

size_t message::fieldCount() const {
    if (!body)
        return 0;
    return (body->hasInlineBool ? 1 : 0) + body->bools.size() + body->numbers.size() + body->scalars.size() +
           body->arrays.size();
}

size_t message::u32TableSlots() const {
    return body ? body->numbers.slotCount() : 0;
}

// Writing.

namespace {

size_t elementBytes(const ArrayField& field) {
    switch (typeCode(field.key)) {
    case codeBoolArray:
        return field.truths.size();
    case codeU32Array:
        return 4 * field.numbers.size();
    case codeU64Array:
        return 8 * field.wideNumbers.size();
    case codeAddressArray:
        return 16 * field.addresses.size();
    case codeStringArray: {
        size_t total = 0;
        for (const string& item : field.texts)
            total += 2 + item.size();
        return total;
    }
    default: {
        size_t total = 0;
        for (const bytes& item : field.blobs)
            total += 2 + item.size();
        return total;
    }
    }
}

size_t elementCount(const ArrayField& field) {
    switch (typeCode(field.key)) {
    case codeBoolArray:
        return field.truths.size();
    case codeU32Array:
        return field.numbers.size();
    case codeU64Array:
        return field.wideNumbers.size();
    case codeAddressArray:
        return field.addresses.size();
    case codeStringArray:
        return field.texts.size();
    default:
        return field.blobs.size();
    }
}

size_t scalarLength(const ScalarField& field) {
    return typeCode(field.key) == codeString ? field.text.size() : field.data.size();
}

// Whether every count and length fits the 16 bits the form gives it.
bool representable(const message::Body& body) {
    for (const ScalarField& field : body.scalars) {
        uint32_t code = typeCode(field.key);
        if ((code == codeString || code == codeMessage || code == codeRaw) && scalarLength(field) > maximumLength)
            return false;
    }
    for (const ArrayField& field : body.arrays) {
        if (elementCount(field) > maximumLength)
            return false;
        for (const string& item : field.texts)
            if (item.size() > maximumLength)
                return false;
        for (const bytes& item : field.blobs)
            if (item.size() > maximumLength)
                return false;
    }
    return true;
}

// The exact length of the byte form.
size_t exactSize(const message::Body& body) {
    size_t total = 2 + 4 * (body.hasInlineBool ? 1 : 0) + 4 * body.bools.size();
    for (const auto& slot : body.numbers)
        if (slot.key != freeKey && slot.key != removedKey)
            total += slot.value > 255 ? 8 : 5;
    for (const ScalarField& field : body.scalars) {
        switch (typeCode(field.key)) {
        case codeU64:
            total += 12;
            break;
        case codeAddress:
            total += 20;
            break;
        default: {
            size_t length = scalarLength(field);
            total += 4 + (length > 255 ? 2 : 1) + length;
            break;
        }
        }
    }
    for (const ArrayField& field : body.arrays)
        total += 6 + elementBytes(field);
    return total;
}

class Writer {
public:
    explicit Writer(unsigned char* at) : at(at) {}
    void byte(uint32_t value) { *at++ = (unsigned char)value; }
    void little16(uint32_t value) {
        byte(value);
        byte(value >> 8);
    }
    void little32(uint32_t value) {
        little16(value);
        little16(value >> 16);
    }
    void little64(uint64_t value) {
        little32(uint32_t(value));
        little32(uint32_t(value >> 32));
    }
    void raw(const void* data, size_t length) {
        if (length)
            memcpy(at, data, length);
        at += length;
    }
    unsigned char* position() const { return at; }

private:
    unsigned char* at;
};

void writeArray(Writer& out, const ArrayField& field) {
    out.little32(field.key);
    out.little16(uint32_t(elementCount(field)));
    switch (typeCode(field.key)) {
    case codeBoolArray:
        for (bool item : field.truths)
            out.byte(item ? 1 : 0);
        break;
    case codeU32Array:
        for (uint32_t item : field.numbers)
            out.little32(item);
        break;
    case codeU64Array:
        for (uint64_t item : field.wideNumbers)
            out.little64(item);
        break;
    case codeAddressArray:
        for (const address& item : field.addresses)
            out.raw(item.bytes, 16);
        break;
    case codeStringArray:
        for (const string& item : field.texts) {
            out.little16(uint32_t(item.size()));
            out.raw(item.begin(), item.size());
        }
        break;
    default:
        for (const bytes& item : field.blobs) {
            out.little16(uint32_t(item.size()));
            out.raw(item.begin(), item.size());
        }
        break;
    }
}

void writeScalar(Writer& out, const ScalarField& field) {
    switch (typeCode(field.key)) {
    case codeU64:
        out.little32(field.key);
        out.little64(field.number);
        break;
    case codeAddress:
        out.little32(field.key);
        out.raw(field.ip.bytes, 16);
        break;
    default: {
        const void* data = typeCode(field.key) == codeString ? static_cast<const void*>(field.text.begin())
                                                             : static_cast<const void*>(field.data.begin());
        size_t length = scalarLength(field);
        if (length > 255) {
            out.little32(field.key);
            out.little16(uint32_t(length));
        } else {
            out.little32(field.key | shortFlag);
            out.byte(uint32_t(length));
        }
        out.raw(data, length);
        break;
    }
    }
}

const uint32_t sysToKey = tagU32Array | SYS_TO;
const uint32_t sysFromKey = tagU32Array | SYS_FROM;

}  // namespace

size_t message::size() const {
    size_t total = 2;
    if (!body)
        return total;
    total += 4 * ((body->hasInlineBool ? 1 : 0) + body->bools.size()) + 8 * body->numbers.size();
    for (const ScalarField& field : body->scalars) {
        switch (typeCode(field.key)) {
        case codeU64:
            total += 12;
            break;
        case codeAddress:
            total += 20;
            break;
        default:
            total += 6 + scalarLength(field);
            break;
        }
    }
    for (const ArrayField& field : body->arrays)
        total += 6 + elementBytes(field);
    return total;
}

int message::flatten(void* buffer, size_t capacity) const {
    static const Body empty;
    const Body& source = body ? *body : empty;
    if (!representable(source))
        return -1;
    size_t need = exactSize(source);
    if (need > size_t(INT_MAX))
        return -1;
    if (capacity < need) {
        errorLog() << "WARNING: too small buffer for flatten" << endl;
        return -1;
    }
    Writer out(static_cast<unsigned char*>(buffer));
    out.little16(magic);
    // The routing arrays go first, the destination before the source.
    const ArrayField* to = source.findArray(sysToKey);
    const ArrayField* from = source.findArray(sysFromKey);
    if (to)
        writeArray(out, *to);
    if (from)
        writeArray(out, *from);
    for (size_t i = source.arrays.size(); i-- > 0;) {
        const ArrayField& field = source.arrays[i];
        if (&field != to && &field != from)
            writeArray(out, field);
    }
    if (source.hasInlineBool)
        out.little32(source.inlineBoolKey | (source.inlineBool ? shortFlag : 0));
    for (const auto& slot : source.bools)
        if (slot.key != freeKey && slot.key != removedKey)
            out.little32(slot.key | (slot.value ? shortFlag : 0));
    for (const auto& slot : source.numbers) {
        if (slot.key == freeKey || slot.key == removedKey)
            continue;
        if (slot.value > 255) {
            out.little32(slot.key);
            out.little32(slot.value);
        } else {
            out.little32(slot.key | shortFlag);
            out.byte(slot.value);
        }
    }
    for (size_t i = source.scalars.size(); i-- > 0;)
        writeScalar(out, source.scalars[i]);
    return int(out.position() - static_cast<unsigned char*>(buffer));
}

bool message::flatten(bytes& output) const {
    output.resize(size());
    int written = flatten(output.begin(), output.size());
    if (written < 0) {
        output.clear();
        return false;
    }
    output.resize(size_t(written));
    return true;
}

// Comparison.

namespace {

bool sameArray(const ArrayField& first, const ArrayField& second) {
    return first.truths == second.truths && first.numbers == second.numbers &&
           first.wideNumbers == second.wideNumbers && first.addresses == second.addresses &&
           first.texts == second.texts && first.blobs == second.blobs;
}

bool sameScalar(const ScalarField& first, const ScalarField& second) {
    return first.number == second.number && first.ip == second.ip && first.text == second.text &&
           first.data == second.data;
}

}  // namespace

bool operator==(const message& first, const message& second) {
    if (first.fieldCount() != second.fieldCount())
        return false;
    if (!first.fieldCount())
        return true;
    // Both have a body here.
    const message::Body& left = *first.body;
    const message::Body& right = *second.body;
    for (uint32_t key : first.keys()) {
        switch (typeCode(key)) {
        case codeBool: {
            const bool* mine = left.findBool(key);
            const bool* theirs = right.findBool(key);
            if (!theirs || *mine != *theirs)
                return false;
            break;
        }
        case codeU32: {
            const uint32_t* mine = left.numbers.find(key);
            const uint32_t* theirs = right.numbers.find(key);
            if (!theirs || *mine != *theirs)
                return false;
            break;
        }
        default:
            if (key & arrayBit) {
                const ArrayField* theirs = right.findArray(key);
                if (!theirs || !sameArray(*left.findArray(key), *theirs))
                    return false;
            } else {
                const ScalarField* theirs = right.findScalar(key);
                if (!theirs || !sameScalar(*left.findScalar(key), *theirs))
                    return false;
            }
            break;
        }
    }
    return true;
}

}  // namespace nv
