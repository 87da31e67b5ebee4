#include "base/fieldaccessor.h"

#include "base/nvmessage.h"
#include "core/text.h"
#include "core/vector.h"

namespace {

class BoolFieldAccessor : public FieldAccessor {
public:
    explicit BoolFieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagBool) {}
    void load(const nv::message& message, void* member) override {
        if (message.hasBool(key()))
            *static_cast<bool*>(member) = message.getBool(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setBool(key(), *static_cast<const bool*>(member));
    }
};

class U32FieldAccessor : public FieldAccessor {
public:
    explicit U32FieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagU32) {}
    void load(const nv::message& message, void* member) override {
        if (message.hasU32(key()))
            *static_cast<uint32_t*>(member) = message.getU32(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setU32(key(), *static_cast<const uint32_t*>(member));
    }
};

class U64FieldAccessor : public FieldAccessor {
public:
    explicit U64FieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagU64) {}
    void load(const nv::message& message, void* member) override {
        if (message.has(key()))
            *static_cast<uint64_t*>(member) = message.getU64(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setU64(key(), *static_cast<const uint64_t*>(member));
    }
};

class StringFieldAccessor : public FieldAccessor {
public:
    explicit StringFieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagString) {}
    void load(const nv::message& message, void* member) override {
        if (message.has(key()))
            *static_cast<string*>(member) = message.getString(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setString(key(), *static_cast<const string*>(member));
    }
};

class BytesFieldAccessor : public FieldAccessor {
public:
    explicit BytesFieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagRaw) {}
    void load(const nv::message& message, void* member) override {
        if (message.has(key()))
            *static_cast<vector<unsigned char>*>(member) = message.getRaw(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setRaw(key(), *static_cast<const vector<unsigned char>*>(member));
    }
};

class U32ListFieldAccessor : public FieldAccessor {
public:
    explicit U32ListFieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagU32Array) {}
    void load(const nv::message& message, void* member) override {
        if (message.hasArray(key()))
            *static_cast<vector<uint32_t>*>(member) = message.getU32Array(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setU32Array(key(), *static_cast<const vector<uint32_t>*>(member));
    }
};

class U64ListFieldAccessor : public FieldAccessor {
public:
    explicit U64ListFieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagU64Array) {}
    void load(const nv::message& message, void* member) override {
        if (message.hasArray(key()))
            *static_cast<vector<uint64_t>*>(member) = message.getU64Array(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setU64Array(key(), *static_cast<const vector<uint64_t>*>(member));
    }
};

class StringListFieldAccessor : public FieldAccessor {
public:
    explicit StringListFieldAccessor(uint32_t id) : FieldAccessor(id, nv::tagStringArray) {}
    void load(const nv::message& message, void* member) override {
        if (message.hasArray(key()))
            *static_cast<vector<string>*>(member) = message.getStringArray(key());
    }
    void save(nv::message& message, const void* member) override {
        message.setStringArray(key(), *static_cast<const vector<string>*>(member));
    }
};

}  // namespace

RefPtr<FieldAccessor> createBoolFieldAccessor(uint32_t id) {
    return new BoolFieldAccessor(id);
}

RefPtr<FieldAccessor> createU32FieldAccessor(uint32_t id) {
    return new U32FieldAccessor(id);
}

RefPtr<FieldAccessor> createU64FieldAccessor(uint32_t id) {
    return new U64FieldAccessor(id);
}

RefPtr<FieldAccessor> createStringFieldAccessor(uint32_t id) {
    return new StringFieldAccessor(id);
}

RefPtr<FieldAccessor> createBytesFieldAccessor(uint32_t id) {
    return new BytesFieldAccessor(id);
}

RefPtr<FieldAccessor> createU32ListFieldAccessor(uint32_t id) {
    return new U32ListFieldAccessor(id);
}

RefPtr<FieldAccessor> createU64ListFieldAccessor(uint32_t id) {
    return new U64ListFieldAccessor(id);
}

RefPtr<FieldAccessor> createStringListFieldAccessor(uint32_t id) {
    return new StringListFieldAccessor(id);
}
