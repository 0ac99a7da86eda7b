#pragma once

namespace velacore {

/// The process's one T, made on first use and never destroyed: workers may still need it while the process exits.
template <class T>
T& Immortal()
{
    static T& sInstance = *new T;
    return sInstance;
}

} // namespace velacore
