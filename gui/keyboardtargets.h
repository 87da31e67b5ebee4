#pragma once
// What the dialog keys (gui/dialogkeys.h) ask of the widgets they drive,
// through getIface: the default and cancel buttons of a button bar (Enter,
// Escape), the focus mark inside a button bar (Tab), and the tabs of a tab
// strip (Ctrl+Tab). The widgets that answer these implement them.

#include "gui/interfacenumbers.h"
#include "core/ibase.h"

class MnemonicKeys;

class IButtonBar : public IBase {
public:
    static const uint32_t interfaceNumber = buttonBarInterface;

    virtual bool hasDefault() = 0;
    virtual bool hasCancel() = 0;
    virtual void pressDefault() = 0;
    virtual void pressCancel() = 0;
};

class IButtonBarItems : public IBase {
public:
    static const uint32_t interfaceNumber = buttonBarItemsInterface;

    // Moves the focus mark to the next (previous) item, taking the keyboard
    // focus when the bar lacks it; false when it ran past the end (the
    // focus then leaves the bar).
    virtual bool moveFocus(bool forward) = 0;
    // The focus coming to the bar from outside: the mark on its first (last)
    // item that takes it, wherever it stood; false when none does.
    virtual bool enterFocus(bool forward) = 0;
};

// A control with mnemonics (gui/mnemonic.h): a caption that takes the user
// to the control after it, a button bar whose items press.
class IMnemonicTarget : public IBase {
public:
    static const uint32_t interfaceNumber = mnemonicTargetInterface;

    // Does what the key stands for when it is one of this control's
    // mnemonics (the letter in upper case or the digit); false otherwise.
    virtual bool takeMnemonic(uint32_t key) = 0;
    // Adds the keys of its shown captions to `taken`; with `giveFree`, a
    // shown caption of the program's own without a mark first gets a free
    // key (withFreeMnemonic).
    virtual void noteMnemonics(MnemonicKeys& taken, bool giveFree) = 0;
};

class ITabStrip : public IBase {
public:
    static const uint32_t interfaceNumber = tabStripInterface;

    // The next tab, or the previous one.
    virtual void selectNext(bool forward) = 0;
};
