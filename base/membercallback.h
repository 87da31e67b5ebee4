#pragma once
// A counted callback object that binds one object and one of its member
// functions and implements a one-operation callback interface (above all
// EventListener) by calling that member. It does not keep its target alive:
// the target holds whatever holds the callback (subscriptions, timers) and
// lets go of it before it dies.
//
// Each one-operation interface tells MemberCallback how its operation
// reaches the member, by specialising CallbackOperation with a class that
// implements the operation and passes the arguments to Callback::forward:
//
//   template <> struct CallbackOperation<EventListener> {
//       template <class Callback>
//       class Implementation : public Counted<EventListener> {
//       public:
//           void onEvent(IEvent* event) override { static_cast<Callback*>(this)->forward(event); }
//       };
//   };
//
// The member may take narrower types than the operation passes (a listener
// takes a pointer to the event class it expects): each argument is converted
// with static_cast.

#include "core/refcounted.h"
#include "core/refptr.h"

#include <utility>

template <class Interface>
struct CallbackOperation;

namespace member_callback_detail {

template <class Member>
struct MemberCall;

template <class R, class Class, class... Parameters>
struct MemberCall<R (Class::*)(Parameters...)> {
    template <class Target, class... Arguments>
    static R call(Target* target, R (Class::*member)(Parameters...), Arguments&&... arguments) {
        return (target->*member)(static_cast<Parameters>(std::forward<Arguments>(arguments))...);
    }
};

template <class R, class Class, class... Parameters>
struct MemberCall<R (Class::*)(Parameters...) const> {
    template <class Target, class... Arguments>
    static R call(Target* target, R (Class::*member)(Parameters...) const, Arguments&&... arguments) {
        return (target->*member)(static_cast<Parameters>(std::forward<Arguments>(arguments))...);
    }
};

}  // namespace member_callback_detail

template <class Interface, class Target, class Member>
class MemberCallback
    : public CallbackOperation<Interface>::template Implementation<MemberCallback<Interface, Target, Member>> {
public:
    MemberCallback(Target* target, Member member) : callTarget(target), callMember(member) {}

    // The call of the interface's operation, arguments unchanged but for
    // the conversion to the member's parameter types.
    template <class... Arguments>
    decltype(auto) forward(Arguments&&... arguments) {
        return member_callback_detail::MemberCall<Member>::call(callTarget, callMember,
                                                                std::forward<Arguments>(arguments)...);
    }

    Target* target() const { return callTarget; }

private:
    Target* callTarget;
    Member callMember;
};

// A new callback, held by the caller.
//   RefPtr<EventListener> listener = createMemberCallback<EventListener>(this, &Window::onChange);
template <class Interface, class Target, class Member>
RefPtr<MemberCallback<Interface, Target, Member>> createMemberCallback(Target* target, Member member) {
    return new MemberCallback<Interface, Target, Member>(target, member);
}
