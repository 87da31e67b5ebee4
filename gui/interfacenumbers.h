#pragma once
// The numbers that getIface answers across the toolkit and the client
// framework. A window answers windowInterface itself and passes every other
// number to its owner, so asking a window reaches the object that owns it.

#include <stdint.h>

enum InterfaceNumber : uint32_t {
    windowInterface = 1,
    textControlInterface = 2,
    captionInterface = 3,
    checkControlInterface = 4,
    tableInterface = 5,
    formPaneInterface = 10,
    groupControlInterface = 11,
    layoutItemInterface = 13,
    enumInterface = 20,
    objectFormInterface = 21,
    buttonBarInterface = 22,
    tabStripInterface = 23,
    buttonBarItemsInterface = 24,
    choiceViewInterface = 26,
    checkViewInterface = 27,
    viewLabelInterface = 28,
    mnemonicTargetInterface = 29,
};
