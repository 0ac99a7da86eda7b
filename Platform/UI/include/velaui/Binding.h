#pragma once

#include "velacore/Exception.h"

#include <functional>
#include <memory>

namespace velaui::detail {

template <class Function, class Object, class... Message>
auto CallHandler(const Function& inFunction, Object& ioObject, Message&... inMessage)
{
    if constexpr (std::is_invocable_v<const Function&, Object&, Message&...>)
        return std::invoke(inFunction, ioObject, inMessage...);
    else
        return std::invoke(inFunction, ioObject);
}

} // namespace velaui::detail

namespace velaui::ui {

/// A handler that calls a member function (or anything else that takes the object first), with the message if it
/// takes one. It holds the object weakly: once that is gone it does nothing, and answers false if it has to answer.
/// The object must have its shared owner already, so this cannot be called from its constructor.
template <class Object, class Function>
auto BindMessageFunction(Object* inObject, Function inFunction)
{
    const auto owner = inObject->weak_from_this();
    VELA_THROW_IF(owner.expired(), "Only an object with a shared owner can be bound");

    return [owner, inObject, inFunction](auto&&... inMessage) {
        using Result = decltype(velaui::detail::CallHandler(inFunction, *inObject, inMessage...));
        const auto alive = owner.lock();
        return alive ? velaui::detail::CallHandler(inFunction, *inObject, inMessage...) : Result();
    };
}

} // namespace velaui::ui
