#pragma once
// An event handler held out of line: one pointer while no handler is set, as most of an object's
// events never get one. Assigned, copied, tested and called like the std::function it holds; an
// event without a handler does nothing when raised. Keep handlers as slots: a std::function made
// from a slot holds the slot and so counts as set even when the slot is empty.
#include <functional>
#include <memory>
#include <type_traits>

template <class Signature> class TEventSlot;

template <class R, class... Args> class TEventSlot<R(Args...)> {
public:
    using TFunction = std::function<R(Args...)>;

    TEventSlot() = default;
    TEventSlot(std::nullptr_t) {}
    TEventSlot(const TEventSlot &other) : FHandler(other.FHandler ? std::make_unique<TFunction>(*other.FHandler) : nullptr) {}
    TEventSlot(TEventSlot &&) noexcept = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEventSlot> &&
                                                std::is_constructible_v<TFunction, F &&>>>
    TEventSlot(F &&handler)
    {
        Set(TFunction(std::forward<F>(handler)));
    }

    TEventSlot &operator=(const TEventSlot &other)
    {
        if (this != &other)
            FHandler = other.FHandler ? std::make_unique<TFunction>(*other.FHandler) : nullptr;
        return *this;
    }
    TEventSlot &operator=(TEventSlot &&) noexcept = default;
    TEventSlot &operator=(std::nullptr_t)
    {
        FHandler.reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEventSlot> &&
                                                std::is_constructible_v<TFunction, F &&>>>
    TEventSlot &operator=(F &&handler)
    {
        Set(TFunction(std::forward<F>(handler)));
        return *this;
    }

    explicit operator bool() const { return FHandler != nullptr; }
    friend bool operator==(const TEventSlot &slot, std::nullptr_t) { return !slot.FHandler; }

    R operator()(Args... args) const
    {
        if (FHandler)
            return (*FHandler)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>)
            throw std::bad_function_call();
    }

private:
    void Set(TFunction &&handler)
    {
        if (handler)
            FHandler = std::make_unique<TFunction>(std::move(handler));
        else
            FHandler.reset();
    }

    std::unique_ptr<TFunction> FHandler;
};

// The slot for handlers of a std::function type.
template <class Function> struct TFunctionSignature;
template <class Signature> struct TFunctionSignature<std::function<Signature>> {
    using Type = Signature;
};
template <class Function> using TEventSlotFor = TEventSlot<typename TFunctionSignature<Function>::Type>;
