#pragma once
// Property views over members chosen from an enumeration, with the choice
// convertors of the data model: the item's name shown read-only (following
// renames of the item), and a number that may also be typed as an item's
// name.

#include "base/enum.h"
#include "gui/choiceview.h"
#include "gui/infoview.h"
#include "core/text.h"

#include <stdint.h>

// The name of the item with the member's id (createSelectionConvertor).
RefPtr<InfoView> createEnumInfoView(const string& name, const uint32_t* value, IEnum* items);
// An editable combo box of the items: an item's name or a number in the
// base within [minimum, maximum] (createEnumNumberConvertor).
RefPtr<EditComboView> createEnumNumberComboView(const string& name, uint32_t* value, IEnum* items, uint32_t base,
                                         uint32_t minimum, uint32_t maximum, bool sorted);
