#pragma once
// One interface of a counted object, answered by a member instead of a
// second base (so that the object still converts to IBase* without
// ambiguity): the part counts with the object and passes getIface to it,
// and states only the interface's own calls. Every part of the toolkit and
// the client is one (WindowPart, CaptionPart, LayoutItemPart, the mnemonic
// targets); none forwards the count by hand.
//
//     class MnemonicPart : public InterfacePart<IMnemonicTarget, CheckBox> {
//     public:
//         using InterfacePart::InterfacePart;
//         bool takeMnemonic(uint32_t key) override { return owner->takeMnemonic(key); }
//     };
//     MnemonicPart mnemonicPart{this};   // a member of the check box

#include "core/ibase.h"

#include <stdint.h>

template <class Interface, class Owner>
class InterfacePart : public Interface {
public:
    explicit InterfacePart(Owner* owner) : owner(owner) {}
    InterfacePart(const InterfacePart&) = delete;
    InterfacePart& operator=(const InterfacePart&) = delete;

    void retain() override { owner->retain(); }
    void release() override { owner->release(); }
    IBase* getIface(uint32_t number) override { return owner->getIface(number); }

protected:
    Owner* const owner;
};
