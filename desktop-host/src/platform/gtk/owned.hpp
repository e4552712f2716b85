#pragma once
// GLib references and allocations owned by scope, as unique_ptr owns memory. adopt() takes over a reference
// the caller already holds (a *_new() or a "transfer full" result); share() takes a reference of its own.
#include <glib-object.h>

#include <memory>

namespace tessaly::host::platform::gtk {

template <auto Free>
struct FreeWith {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};

// Anything GLib frees with a function of its own: Owned<GBytes, g_bytes_unref>, Owned<char, g_free>, ...
template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

template <class T>
using GObjectRef = Owned<T, g_object_unref>;

template <class T>
GObjectRef<T> adopt(T* object) {
  return GObjectRef<T>(object);
}

template <class T>
GObjectRef<T> share(T* object) {
  return GObjectRef<T>(static_cast<T*>(g_object_ref(object)));
}

}  // namespace tessaly::host::platform::gtk
