#include "base/objectdumpconvertor.h"

#include "base/convertor.h"
#include "base/object.h"
#include "base/objectdump.h"
#include "core/refptr.h"
#include "core/stringstream.h"
#include "core/vector.h"

namespace {

class ObjectDumpConvertor : public Convertor {
public:
    explicit ObjectDumpConvertor(bool list) : list(list) {}

    string toString(const void* value) override {
        ostringstream text;
        if (!list) {
            const BaseObject* object = static_cast<const RefPtr<BaseObject>*>(value)->get();
            if (!object)
                return string("NULL");
            text << endl << object;
            return text.str();
        }
        text << endl;
        for (const RefPtr<BaseObject>& element : *static_cast<const vector<RefPtr<BaseObject>>*>(value))
            text << static_cast<const BaseObject*>(element.get()) << endl;
        return text.str();
    }

private:
    bool list;
};

}  // namespace

RefPtr<Convertor> createObjectDumpConvertor(bool list) {
    return new ObjectDumpConvertor(list);
}
