#pragma once
// The cells and views that the lists and windows of the views share: a
// member's offset as a cell takes it, a member shown by its choice's name,
// the name column, a signed number, an editor's working row.

#include "base/object.h"
#include "client/framework/objectwindow.h"
#include "common/choiceconvertors.h"
#include "gui/cellfactories.h"
#include "gui/infoview.h"

#include <stddef.h>
#include <stdint.h>

class IEnum;

inline uint32_t cellAt(size_t offset) {
    return uint32_t(offset);
}

// The member at the offset shown as the name of its choice.
inline RefPtr<ICellRenderer> namedCell(size_t offset, IEnum* names) {
    return createMemberCell(cellAt(offset), createSelectionConvertor(names));
}

inline RefPtr<ICellRenderer> nameCell() {
    return createTextCell(uint32_t(memberOffset(&BaseObject::name)));
}

// A member that holds a signed number in its 32 bits.
inline RefPtr<View> signedInfoView(const char* caption, const uint32_t* member) {
    return createIntegerInfoView(caption, reinterpret_cast<const int32_t*>(member));
}

template <class Row>
Row* workingRow(ObjectWindow* window) {
    return static_cast<Row*>(window->getEdit()->getWorkingCopy());
}
