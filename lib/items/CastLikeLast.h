#pragma once
// dynamic_cast for long runs of objects of one class, such as the items of a collection.
#include <type_traits>
#include <typeinfo>

// The last class found to be a T is kept per thread, so a repeat costs one typeid. T derives from
// From without a virtual base.
template <class T, class From> T *CastLikeLast(From *object)
{
    static_assert(std::is_base_of_v<std::remove_cv_t<From>, std::remove_cv_t<T>>);
    if (!object)
        return nullptr;
    thread_local const std::type_info *last = nullptr;
    const std::type_info &type = typeid(*object);
    if (&type == last)
        return static_cast<T *>(object);
    T *cast = dynamic_cast<T *>(object);
    if (cast)
        last = &type;
    return cast;
}
