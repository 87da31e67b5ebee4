#pragma once
// A callable value passed around like a number: timers, reply callbacks,
// message filters and list notifications all take one.
//
// Layout: one pointer to a table that knows the stored callable, and three
// words of storage. What needs no more than copying its bytes lives in the
// storage if it fits: a plain function, an object bound to a member
// function (object pointer and a two-word member pointer), a lambda that
// captures up to three words. A larger callable of the same kind lives in a
// heap block that the value owns and copies byte for byte; one whose copy
// is more than its bytes (it captures a string, a RefPtr ...) lives in a
// FunctionHolder that copies clone. Nothing else is owned: neither a bound
// object nor a plain function. Nothing points into a value, so arrays may
// move it bitwise.

#include "core/platform/platform.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <type_traits>
#include <utility>

template <class Signature>
class FunctionHolder;

// The owned, cloneable form of a callable. Derived holders keep what they
// captured; a function copies them by clone and deletes them.
template <class R, class... Args>
class FunctionHolder<R(Args...)> {
public:
    virtual R invoke(Args... arguments) = 0;
    // A new holder with copies of the captured values.
    virtual FunctionHolder* clone() const = 0;
    virtual ~FunctionHolder() {}
};

template <class Signature>
class function;

namespace function_detail {

// The storage of a function: three machine words.
union Storage {
    void* pointer;
    unsigned char bytes[3 * sizeof(void*)];
};

enum class Placement : unsigned char { inStorage, heapBlock, holder };

void* allocateBlock(size_t bytes);
[[noreturn]] void calledEmpty();

// A callable held by a function whose copy is its bytes.
template <class F>
struct IsBytes
    : std::integral_constant<bool, std::is_trivially_copyable<F>::value && std::is_trivially_destructible<F>::value> {};

template <class F>
struct FitsStorage : std::integral_constant<bool, IsBytes<F>::value && sizeof(F) <= sizeof(Storage) &&
                                                      alignof(F) <= alignof(Storage)> {};

template <class F>
struct FitsBlock : std::integral_constant<bool, IsBytes<F>::value && !FitsStorage<F>::value &&
                                                 alignof(F) <= alignof(max_align_t)> {};

template <class F>
struct IsFunction : std::false_type {};
template <class Signature>
struct IsFunction<function<Signature>> : std::true_type {};

// A null plain function or member pointer makes an empty function.
template <class F>
bool isNull(const F& callable, std::true_type) {
    return callable == nullptr;
}
template <class F>
bool isNull(const F&, std::false_type) {
    return false;
}
template <class F>
bool isNull(const F& callable) {
    return isNull(callable, std::integral_constant<bool, std::is_pointer<F>::value ||
                                                          std::is_member_pointer<F>::value>());
}

// An object bound to one of its member functions: the object is not owned.
template <class Target, class Member>
struct BoundMember {
    Target* object;
    Member member;

    template <class... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const {
        return (object->*member)(std::forward<Arguments>(arguments)...);
    }
};

}  // namespace function_detail

template <class R, class... Args>
class function<R(Args...)> {
public:
    typedef FunctionHolder<R(Args...)> Holder;

    function() : operations(nullptr) { storage.pointer = nullptr; }
    function(decltype(nullptr)) : function() {}

    // Any callable with this signature; a null function pointer gives an
    // empty value.
    template <class F, class Callable = typename std::decay<F>::type,
              class = typename std::enable_if<!function_detail::IsFunction<Callable>::value &&
                                              !std::is_member_pointer<Callable>::value &&
                                              std::is_invocable_r<R, Callable&, Args...>::value>::type>
    function(F&& callable) : function() {
        if (!function_detail::isNull(callable))
            store<Callable>(std::forward<F>(callable));
    }

    // Binds an object to one of its member functions (a virtual one calls
    // the override of the object's class). The object is not owned. A null
    // member pointer gives an empty value.
    template <class Target, class Member,
              class = typename std::enable_if<std::is_member_function_pointer<Member>::value>::type>
    function(Target* object, Member member) : function() {
        if (member != nullptr)
            store<function_detail::BoundMember<Target, Member>>(
                function_detail::BoundMember<Target, Member>{object, member});
    }

    // Takes over a holder made with new.
    explicit function(Holder* holder) : function() {
        if (holder) {
            operations = &holderOperations;
            storage.pointer = holder;
        }
    }

    function(const function& other) : operations(other.operations), storage(other.storage) {
        if (!operations)
            return;
        if (operations->placement == function_detail::Placement::heapBlock) {
            storage.pointer = function_detail::allocateBlock(operations->blockSize);
            memcpy(storage.pointer, other.storage.pointer, operations->blockSize);
        } else if (operations->placement == function_detail::Placement::holder) {
            storage.pointer = static_cast<Holder*>(other.storage.pointer)->clone();
        }
    }
    function(function&& other) noexcept : operations(other.operations), storage(other.storage) {
        other.operations = nullptr;
        other.storage.pointer = nullptr;
    }
    ~function() { reset(); }

    // The copy is made before the current value goes, so a value can be
    // assigned from something that the current value owns.
    function& operator=(const function& other) {
        if (this != &other) {
            function copy(other);
            swap(copy);
        }
        return *this;
    }
    function& operator=(function&& other) noexcept {
        if (this != &other) {
            function taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    function& operator=(decltype(nullptr)) {
        reset();
        return *this;
    }

    explicit operator bool() const { return operations != nullptr; }
    bool empty() const { return operations == nullptr; }

    // Calling an empty value is a programming error: holders of optional
    // callbacks test first.
    R operator()(Args... arguments) const {
        if (!operations)
            function_detail::calledEmpty();
        void* callable = operations->placement == function_detail::Placement::inStorage
                             ? const_cast<void*>(static_cast<const void*>(storage.bytes))
                             : storage.pointer;
        return operations->invoke(callable, std::forward<Args>(arguments)...);
    }

    void swap(function& other) {
        const Operations* ownOperations = operations;
        function_detail::Storage ownStorage = storage;
        operations = other.operations;
        storage = other.storage;
        other.operations = ownOperations;
        other.storage = ownStorage;
    }

    // Drops the value (freeing a heap block or deleting a holder).
    void reset() {
        if (operations) {
            if (operations->placement == function_detail::Placement::heapBlock)
                free(storage.pointer);
            else if (operations->placement == function_detail::Placement::holder)
                delete static_cast<Holder*>(storage.pointer);
        }
        operations = nullptr;
        storage.pointer = nullptr;
    }

private:
    struct Operations {
        R (*invoke)(void* callable, Args&&... arguments);
        function_detail::Placement placement;
        size_t blockSize;
    };

    template <class F>
    static R invokeCallable(void* callable, Args&&... arguments) {
        return static_cast<R>((*static_cast<F*>(callable))(std::forward<Args>(arguments)...));
    }
    static R invokeHolder(void* holder, Args&&... arguments) {
        return static_cast<Holder*>(holder)->invoke(std::forward<Args>(arguments)...);
    }

    // Keeps a callable whose copy is more than its bytes.
    template <class F>
    class CallableHolder : public Holder {
    public:
        template <class Source>
        explicit CallableHolder(Source&& source) : callable(std::forward<Source>(source)) {}
        R invoke(Args... arguments) override { return static_cast<R>(callable(std::forward<Args>(arguments)...)); }
        Holder* clone() const override { return new CallableHolder(callable); }

    private:
        F callable;
    };

    template <class F>
    struct OperationsOf {
        static constexpr Operations table = {
            &invokeCallable<F>,
            function_detail::FitsStorage<F>::value ? function_detail::Placement::inStorage
                                                   : function_detail::Placement::heapBlock,
            sizeof(F),
        };
    };
    static constexpr Operations holderOperations = {&invokeHolder, function_detail::Placement::holder, 0};

    template <class F, class Source>
    void store(Source&& source) {
        if constexpr (function_detail::FitsStorage<F>::value) {
            new (static_cast<void*>(storage.bytes)) F(std::forward<Source>(source));
            operations = &OperationsOf<F>::table;
        } else if constexpr (function_detail::FitsBlock<F>::value) {
            storage.pointer = new (function_detail::allocateBlock(sizeof(F))) F(std::forward<Source>(source));
            operations = &OperationsOf<F>::table;
        } else {
            storage.pointer = static_cast<Holder*>(new CallableHolder<F>(std::forward<Source>(source)));
            operations = &holderOperations;
        }
    }

    const Operations* operations;
    function_detail::Storage storage;
};
