// Room for one object whose life is begun and ended by explicit calls only.
// The holder itself has no destructor: the runtime runs a DLL's static
// destructors at every process detach, process exit included (under the
// loader lock, with other threads already gone), and an object kept here is
// then left alone, for the system to reclaim its memory, views and handles.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class CExplicitLifetime {
  public:
    constexpr CExplicitLifetime() = default;
    CExplicitLifetime(const CExplicitLifetime&) = delete;
    CExplicitLifetime& operator=(const CExplicitLifetime&) = delete;

    // Creates the object unless it exists; returns it.
    template <typename... Args>
    T& Create(Args&&... args) {
        if (object_ == nullptr)
            object_ = ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
        return *object_;
    }
    // Ends the object's life, if it has one.
    void Destroy() noexcept {
        if (object_ == nullptr) return;
        T* object = object_;
        object_ = nullptr;
        object->~T();
    }
    T* Get() const { return object_; }

  private:
    alignas(T) unsigned char storage_[sizeof(T)];
    T* object_ = nullptr;
};
