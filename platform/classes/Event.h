#pragma once
// Events: method pointers of the component model. An Event holds a callable (usually an
// object and one of its methods), counts as set when it holds one, compares equal to another
// Event bound to the same object and method, and can be bound by method name from a layout
// through the published method table of the root's class.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class TObject;

// The code part of a method pointer, type-erased: the address of the call thunk for one
// method of one signature. Two events bound to the same method share it.
using TMethodCode = void (*)();

// A method pointer without its signature: code, the object (as the thunk expects it) and the
// object as TObject (null when the bound class is not a TObject), used by the streaming code.
struct TMethod {
    TMethodCode Code = nullptr;
    void* Data = nullptr;
    TObject* Object = nullptr;
    bool operator==(const TMethod&) const = default;
};

namespace ZelEventDetail {
template <class M> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> {
    using Class = C;
    using Sig = R(A...);
};
} // namespace ZelEventDetail

template <class Sig> class Event;

template <class R, class... Args> class Event<R(Args...)> {
public:
    using TThunk = R (*)(void*, Args...);
    using Signature = R(Args...);

    Event() = default;
    Event(std::nullptr_t) {}
    // Holds any callable (a lambda, a free function). Copies compare equal to each other.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Event> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Event(F&& Fn) : FFunc(std::make_shared<std::function<R(Args...)>>(std::forward<F>(Fn))) {}

    // An event bound to Obj's method M: Event<void(TObject*)>::Method<&TForm1::Button1Click>(this)
    template <auto M, class C> static Event Method(C* Obj) {
        Event E;
        E.template Bind<M>(Obj);
        return E;
    }
    template <auto M, class C> void Bind(C* Obj) {
        static_assert(std::is_same_v<typename ZelEventDetail::MemberOf<decltype(M)>::Sig, R(Args...)>,
                      "the method's signature differs from the event's");
        using Cls = typename ZelEventDetail::MemberOf<decltype(M)>::Class;
        Cls* Target = Obj;
        FFunc.reset();
        FData = static_cast<void*>(Target);
        FThunk = &Thunk<M>;
        if constexpr (std::is_base_of_v<TObject, Cls>)
            FObject = static_cast<TObject*>(Target);
        else
            FObject = nullptr;
    }
    // The call thunk of method M; its address is the method's code identity.
    template <auto M> static R Thunk(void* Data, Args... A) {
        using Cls = typename ZelEventDetail::MemberOf<decltype(M)>::Class;
        return (static_cast<Cls*>(Data)->*M)(std::forward<Args>(A)...);
    }

    bool Assigned() const { return FThunk != nullptr || FFunc != nullptr; }
    explicit operator bool() const { return Assigned(); }
    void Clear() {
        FThunk = nullptr;
        FData = nullptr;
        FObject = nullptr;
        FFunc.reset();
    }
    // Calls the handler; an unset event does nothing (and yields R's default value).
    R operator()(Args... A) const {
        if (FThunk) return FThunk(FData, std::forward<Args>(A)...);
        if (FFunc) return (*FFunc)(std::forward<Args>(A)...);
        if constexpr (!std::is_void_v<R>) return R();
    }
    bool operator==(const Event& O) const {
        return FThunk == O.FThunk && FData == O.FData && FFunc == O.FFunc;
    }

    // The type-erased method pointer (Code is null for a callable that is not a method).
    TMethod GetMethod() const {
        return TMethod{reinterpret_cast<TMethodCode>(FThunk), FData, FObject};
    }
    // Binds from a type-erased method pointer whose code is a thunk of this signature.
    void SetMethod(const TMethod& M) {
        FFunc.reset();
        FThunk = reinterpret_cast<TThunk>(M.Code);
        FData = FThunk ? M.Data : nullptr;
        FObject = FThunk ? M.Object : nullptr;
    }

private:
    TThunk FThunk = nullptr;
    void* FData = nullptr;
    TObject* FObject = nullptr;
    std::shared_ptr<std::function<R(Args...)>> FFunc;
};

template <class Sig> inline bool Assigned(const Event<Sig>& E) { return E.Assigned(); }
inline bool Assigned(const void* P) { return P != nullptr; }

// The event type of most notifications: the sender only.
using TNotifyEvent = Event<void(TObject*)>;
