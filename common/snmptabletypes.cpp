#include "common/snmptabletypes.h"

#include "base/addressconvertors.h"
#include "base/defaultconvertor.h"
#include "base/log.h"
#include "base/objectproperty.h"
#include "base/propertytype.h"
#include "base/rawdataconvertors.h"
#include "base/timeconvertors.h"
#include "base/timetext.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/displayhint.h"
#include "common/mibview.h"
#include "common/oidtext.h"
#include "common/snmpconvertors.h"
#include "net/ber.h"

#include <stdio.h>
#include <string.h>

#include <new>

namespace {

// The value kind of one node for its "mib value" convertor.
class NodeView : public MibNodeView {
public:
    explicit NodeView(MibNode* node) : node(node) {}
    uint32_t getType() override { return node->type; }
    string getHint() override { return node->hint; }
    bool getEnumName(uint32_t value, string& name) override {
        for (size_t i = 0; i < node->enumIDs.size() && i < node->enumStrings.size(); ++i) {
            if (node->enumIDs[i] == value) {
                name = node->enumStrings[i];
                return true;
            }
        }
        return false;
    }

private:
    RefPtr<MibNode> node;
};

MibNode* nodeOf(AMap* nodes, uint32_t id) {
    return static_cast<MibNode*>(nodes->find(id));
}

bool contains(const vector<uint32_t>& ids, uint32_t id) {
    for (uint32_t each : ids)
        if (each == id)
            return true;
    return false;
}

size_t alignUp(size_t offset, size_t size) {
    size_t alignment = size >= 8 ? 8 : size >= 4 ? 4 : 1;
    return (offset + alignment - 1) / alignment * alignment;
}

string decimal(uint64_t value) {
    char text[24];
    snprintf(text, sizeof text, "%llu", (unsigned long long)value);
    return string(text);
}

string signedDecimal(int32_t value) {
    char text[16];
    snprintf(text, sizeof text, "%d", int(value));
    return string(text);
}

string dottedQuad(uint32_t networkOrder) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&networkOrder);
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return string(text);
}

}  // namespace

// ---- rows

SnmpTableObject::SnmpTableObject(SnmpTableType* type) : BaseObject(noId, string()), tableType(type) {}

SnmpTableObject::~SnmpTableObject() {
    if (!tableType)
        return;
    for (const SnmpTableColumn& column : tableType->columns) {
        ObjectProperty* property = column.property.get();
        if (!property)
            continue;
        void* member = property->memberOf(*this);
        switch (property->type) {
        case PROP_STRING:
            static_cast<string*>(member)->~string();
            break;
        case PROP_BYTES:
            static_cast<vector<unsigned char>*>(member)->~vector();
            break;
        case PROP_U32_LIST:
            static_cast<vector<uint32_t>*>(member)->~vector();
            break;
        case PROP_U32:
        case PROP_U64:
        case PROP_IP:
            break;
        default:
            debugLog() << "don't know how to uninit mem: " << property->type << endl;
        }
    }
}

const char* SnmpTableObject::getTypeName() const {
    return tableType ? tableType->iface.typeName.c_str() : "Snmp Table Object";
}

ObjectInterface* SnmpTableObject::getObjectInterface() const {
    return tableType ? &tableType->iface : BaseObject::getObjectInterface();
}

void* SnmpTableObject::operator new(size_t size, size_t blockSize) {
    void* block = ::operator new(blockSize > size ? blockSize : size);
    memset(block, 0, blockSize > size ? blockSize : size);
    return block;
}

void SnmpTableObject::operator delete(void* block) {
    ::operator delete(block);
}

void SnmpTableObject::operator delete(void* block, size_t) {
    ::operator delete(block);
}

// ---- types

SnmpTableType::SnmpTableType() : iface(nullptr, nullptr), size(firstValueOffset()) {}

size_t SnmpTableType::firstValueOffset() {
    return alignUp(sizeof(SnmpTableObject), 8);
}

RefPtr<SnmpTableObject> SnmpTableType::createRow() {
    SnmpTableObject* row = new (size) SnmpTableObject(this);
    for (const SnmpTableColumn& column : columns) {
        ObjectProperty* property = column.property.get();
        if (!property)
            continue;
        void* member = property->memberOf(*row);
        switch (property->type) {
        case PROP_STRING:
            new (member) string();
            break;
        case PROP_BYTES:
            new (member) vector<unsigned char>();
            break;
        case PROP_U32_LIST:
            new (member) vector<uint32_t>();
            break;
        case PROP_U32:
        case PROP_U64:
        case PROP_IP:
            break;
        default:
            debugLog() << "don't know how to initialize mem: " << property->type << endl;
        }
    }
    return row;
}

// ---- registry

SnmpTableRegistry::SnmpTableRegistry(AMap* nodes, MibSource* names) : nodes(nodes), names(names) {}

SnmpTableType* SnmpTableRegistry::getTableType(uint32_t entryNodeId) {
    SnmpTableType* type = new SnmpTableType;
    MibNode* entry = nodeOf(nodes.get(), entryNodeId);
    if (!entry)
        return type;
    vector<SnmpTableColumn>& columns = type->columns;
    bool complete = true;

    // An index column; external when it is not one of the entry's own.
    auto appendIndex = [&](MibNode* node, bool external) {
        SnmpTableColumn record;
        record.node = node;
        record.external = external;
        record.index = true;
        record.column = false;
        columns.push_back(record);
    };

    if (entry->augments != 0xFFFFFFFFu) {
        MibNode* augmented = nodeOf(nodes.get(), entry->augments);
        if (augmented) {
            for (uint32_t id : augmented->indexes) {
                MibNode* node = nodeOf(nodes.get(), id);
                if (!node) {
                    complete = false;
                    break;
                }
                appendIndex(node, true);
            }
        } else {
            complete = false;
        }
    }
    if (complete) {
        for (uint32_t id : entry->indexes) {
            MibNode* node = nodeOf(nodes.get(), id);
            if (!node) {
                complete = false;
                break;
            }
            appendIndex(node, !contains(entry->childrenIDs, id));
        }
    }
    if (complete) {
        for (uint32_t id : entry->childrenIDs) {
            MibNode* node = nodeOf(nodes.get(), id);
            if (!node)
                break;
            if (node->access == mibAccessNotAccessible)
                continue;
            bool found = false;
            for (SnmpTableColumn& record : columns) {
                if (record.node.get() == node) {
                    record.column = true;
                    found = true;
                    break;
                }
            }
            if (found)
                continue;
            size_t at = 0;
            while (at < columns.size() && columns[at].node->oid <= node->oid)
                ++at;
            SnmpTableColumn record;
            record.node = node;
            record.external = false;
            record.index = false;
            record.column = true;
            columns.insert(columns.begin() + at, record);
        }
    }

    type->iface.rename(entry->name);
    size_t offset = SnmpTableType::firstValueOffset();
    for (SnmpTableColumn& record : columns) {
        MibNode* node = record.node.get();
        uint32_t code;
        RefPtr<Convertor> convertor;
        switch (MibNodeType(node->type)) {
        case MibNodeType::objectIdentifier:
            code = PROP_U32_LIST;
            convertor = createSnmpOidConvertor(names.get());
            break;
        case MibNodeType::octetString:
            code = PROP_STRING;
            convertor = createMibValueConvertor(new NodeView(node));
            break;
        case MibNodeType::integer:
        case MibNodeType::counter:
        case MibNodeType::gauge:
        case MibNodeType::unsignedInteger:
        case MibNodeType::unsigned32:
        case MibNodeType::integer32:
            code = PROP_U32;
            convertor = createMibValueConvertor(new NodeView(node));
            break;
        case MibNodeType::networkAddress:
        case MibNodeType::ipAddress:
            code = PROP_IP;
            convertor = createIpAddressConvertor(true);
            break;
        case MibNodeType::timeticks:
            code = PROP_U32;
            convertor = createTimeticksConvertor();
            break;
        case MibNodeType::opaque:
            code = PROP_BYTES;
            convertor = createRawDataConvertor();
            break;
        case MibNodeType::counter64:
            code = PROP_U64;
            convertor = nullptr;
            break;
        default:
            debugLog() << "unsupported type: " << node->type << endl;
            continue;
        }
        size_t memberSize = getPropertySize(code);
        offset = alignUp(offset, memberSize);
        record.property = type->iface.addMember(node->name.c_str(), offset, memberKindOf(code), 0xFFFFFFFFu, code,
            convertor, nullptr, 0x1);
        offset += memberSize;
    }
    type->size = alignUp(offset, 8);
    return type;
}

// ---- lookups

MibNode* findMibNode(AMap* nodes, const vector<uint32_t>& oid) {
    if (oid.empty() || !nodes)
        return nullptr;
    MibNode* node = nullptr;
    for (BaseObject* each = nodes->next(nullptr); each; each = nodes->next(each)) {
        MibNode* candidate = static_cast<MibNode*>(each);
        if (candidate->parentID == 0xFFFFFFFFu && candidate->oid == oid[0]) {
            node = candidate;
            break;
        }
    }
    MibNode* deepest = nullptr;
    for (size_t arc = 1; node; ++arc) {
        if (node->access != 0 && node->access != 0xFFFFFFFFu)
            deepest = node;
        if (arc == oid.size())
            break;
        MibNode* child = nullptr;
        for (uint32_t id : node->childrenIDs) {
            MibNode* candidate = nodeOf(nodes, id);
            if (candidate && candidate->oid == oid[arc]) {
                child = candidate;
                break;
            }
        }
        node = child;
    }
    return deepest;
}

bool isOidPrefix(const vector<uint32_t>& prefix, const vector<uint32_t>& oid) {
    if (prefix.size() > oid.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (prefix[i] != oid[i])
            return false;
    return true;
}

string snmpValueText(const SnmpOidReply& value, MibNode* node, MibSource* mib) {
    bool plain = !node && !mib;
    if (node) {
        bool numeric = value.type == BER_INTEGER || value.type == BER_COUNTER32 || value.type == BER_GAUGE32 ||
                       value.type == BER_UNSIGNED32;
        bool text = value.type == BER_OCTET_STRING;
        if ((numeric && node->type != MibNodeType::octetString) || (text && node->type == MibNodeType::octetString)) {
            RefPtr<Convertor> convertor = createMibValueConvertor(new NodeView(node));
            if (text)
                return convertor->toString(&value.valueString);
            return convertor->toString(&value.valueNumber);
        }
    }
    switch (value.type) {
    case BER_INTEGER:
        return signedDecimal(int32_t(value.valueNumber));
    case BER_OCTET_STRING:
    case BER_OPAQUE:
        // Shown, not kept: bytes that are no text read as hex.
        return plain ? value.valueString
                     : octetStringText(reinterpret_cast<const unsigned char*>(value.valueString.data()),
                                       value.valueString.size());
    case BER_OID:
        return formatOid(value.valueOid, mib);
    case BER_IP_ADDRESS:
        return plain ? decimal(value.valueIP) : dottedQuad(value.valueIP);
    case BER_COUNTER32:
    case BER_GAUGE32:
    case BER_UNSIGNED32:
        return decimal(value.valueNumber);
    case BER_TIME_TICKS:
        return plain ? decimal(value.valueNumber) : formatTimeticks(value.valueNumber);
    case BER_COUNTER64:
        return decimal(value.valueBigNumber);
    default:
        return string();
    }
}

// ---- fetching through profiles

SnmpFetchReply::SnmpFetchReply() {}

SnmpFetchReply::~SnmpFetchReply() {
    done = nullptr;
    abandonPending();
}

void SnmpFetchReply::abandonPending() {
    // Dropping a reply abandons its call; its callback points here, so it
    // goes first in case someone else still holds the reply.
    for (auto& entry : pending)
        entry.second->callback = nullptr;
    pending.clear();
}

void SnmpFetchReply::onReply(CallReply* reply) {
    auto found = pending.find(reply);
    if (found == pending.end())
        return;
    RefPtr<CallReply> held = found->second;
    RefPtr<SnmpFetchReply> self(this);
    pending.erase(found);
    if (reply->error != CALL_SUCCESS) {
        if (!pending.empty())
            return;
        error = reply->error;
        errorString = reply->errorString;
    } else {
        abandonPending();
        SnmpCallReply* answer = static_cast<SnmpCallReply*>(reply);
        error = answer->error;
        errorString = answer->errorString;
        replies = answer->replies;
        profileId = answer->profileId;
        duration = answer->duration;
    }
    if (done) {
        function<void(SnmpCallReply*)> callback = static_cast<function<void(SnmpCallReply*)>&&>(done);
        done = nullptr;
        callback(this);
    }
}

RefPtr<SnmpFetchReply> fetchThroughProfiles(const vector<RefPtr<SnmpProfile>>& profiles,
    const vector<vector<uint32_t>>& oids, uint32_t address, uint32_t agent,
    function<void(SnmpCallReply*)> callback, const CallRunner& runner) {
    CallRunner run = runner ? runner : localCallRunner();
    // Nothing else holds it: the calls' callbacks reach it raw.
    RefPtr<SnmpFetchReply> result = new SnmpFetchReply;
    result->done = callback;
    for (const RefPtr<SnmpProfile>& profile : profiles) {
        if (!profile || profile->version == SnmpProfileVersion::none)
            continue;
        RefPtr<SnmpCallRequest> request(new SnmpCallRequest);
        for (const vector<uint32_t>& oid : oids) {
            SnmpOidRequest* item = new SnmpOidRequest;
            item->oid = oid;
            request->oids.push_back(RefPtr<SnmpOidRequest>(item));
        }
        request->address = address;
        request->agentID = agent;
        request->profile = profile.get();
        request->tries = profile->tryCount;
        request->tryTimeout = profile->tryTimeout;
        request->timeout = profile->tryCount * profile->tryTimeout;
        SnmpFetchReply* owner = result;
        RefPtr<CallReply> reply = run(request.get(), [owner](CallReply* done) { owner->onReply(done); });
        if (reply)
            result->pending[reply] = reply;
    }
    if (result->pending.empty())
        return nullptr;
    return result;
}
