#pragma once
// The MIB's names and arcs (MibSource) over a map of "Mib Node" objects,
// such as the session's mirror of them.

#include "common/mibview.h"
#include "map.h"
#include "refptr.h"

class AMap;

class MibMapSource : public MibSource {
public:
    explicit MibMapSource(AMap* nodes);
    ~MibMapSource() override;

    uint32_t findByArc(uint32_t parent, uint32_t arc) override;
    uint32_t findByName(uint32_t parent, const string& name) override;
    string getName(uint32_t node) override;
    uint32_t getArc(uint32_t node) override;
    Dependee* getDependee() override;

private:
    // The top-level nodes by arc, gathered again when the map's size changes.
    void gatherRoots();

    RefPtr<AMap> nodes;
    map<uint32_t, uint32_t> roots;
    size_t rootsOfSize;
};
