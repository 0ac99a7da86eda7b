#pragma once

#include "velacore/Exception.h"

#include <memory>

namespace velacore {
namespace classref {

/// A shared pointer that throws, instead of crashing, when it is followed while empty.
template <class T>
class InterfaceRef : public std::shared_ptr<T>
{
public:
    using std::shared_ptr<T>::shared_ptr;
    InterfaceRef(std::shared_ptr<T> inPointer) : std::shared_ptr<T>(std::move(inPointer)) {}

    T* operator->() const
    {
        if (!*this)
            config::DoThrowNullPtrException(typeid(T));
        return this->get();
    }
    T& operator*() const { return *operator->(); }
};

} // namespace classref

template <class T>
using IntrusivePtr = classref::InterfaceRef<T>;

} // namespace velacore
