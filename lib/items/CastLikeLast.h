#pragma once
// dynamic_cast for long runs of objects of a few classes, such as the items of collections.
#include <type_traits>
#include <typeinfo>

// The last few classes met, and whether each is a T, are kept per thread, so a repeat costs one
// typeid and a short scan; a class not kept takes the dynamic_cast and replaces the oldest.
// T derives from From without a virtual base.
template <class T, class From> T *CastLikeLast(From *object)
{
    static_assert(std::is_base_of_v<std::remove_cv_t<From>, std::remove_cv_t<T>>);
    if (!object)
        return nullptr;
    constexpr unsigned KKept = 8;
    struct TSeen {
        const std::type_info *Type = nullptr;
        bool IsT = false;
    };
    thread_local TSeen seen[KKept];
    thread_local unsigned oldest = 0;
    const std::type_info *type = &typeid(*object);
    for (const TSeen &s : seen)
        if (s.Type == type)
            return s.IsT ? static_cast<T *>(object) : nullptr;
    T *cast = dynamic_cast<T *>(object);
    seen[oldest] = {type, cast != nullptr};
    oldest = (oldest + 1) % KKept;
    return cast;
}
