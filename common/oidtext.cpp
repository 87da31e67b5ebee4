#include "common/oidtext.h"

#include "base/numbertext.h"
#include "common/mibview.h"

string formatOid(const vector<uint32_t>& arcs, MibSource* mib) {
    string text;
    uint32_t node = MibSource::noNode;
    bool onPath = mib != nullptr;
    for (size_t i = 0; i < arcs.size(); ++i) {
        if (i)
            text += '.';
        string name;
        if (onPath) {
            node = mib->findByArc(node, arcs[i]);
            onPath = node != MibSource::noNode;
            if (onPath)
                name = mib->getName(node);
        }
        // A nameless node is written as its number, which reads back to it.
        if (name.empty())
            appendDecimal(text, arcs[i]);
        else
            text += name;
    }
    return text;
}

bool parseOid(const string& text, MibSource* mib, vector<uint32_t>& arcs) {
    vector<uint32_t> read;
    if (!text.empty()) {
        vector<string> pieces = text.split('.');
        if (pieces.size() > maximumOidArcs)
            return false;
        uint32_t node = MibSource::noNode;
        bool onPath = mib != nullptr;
        for (const string& piece : pieces) {
            if (piece.empty())
                return false;
            uint32_t arc;
            if (parseUnsigned32(piece, 10, arc)) {
                if (onPath) {
                    node = mib->findByArc(node, arc);
                    onPath = node != MibSource::noNode;
                }
            } else {
                if (!onPath)
                    return false;
                node = mib->findByName(node, piece);
                if (node == MibSource::noNode)
                    return false;
                arc = mib->getArc(node);
            }
            read.push_back(arc);
        }
    }
    arcs.swap(read);
    return true;
}
