#include "base/nulldependee.h"

Dependee* getNullDependee() {
    static Dependee* instance = [] {
        Dependee* made = new NullDependee;
        made->retain();
        return made;
    }();
    return instance;
}
