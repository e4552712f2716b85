#include "platform/gtk/icons.hpp"

#include <glib/gstdio.h>

#include "assets/brotli_decode.hpp"

namespace tessaly::host::platform::gtk {

namespace {

GdkPixbuf* decode(const assets::AssetEntry& entry) {
  auto bytes = assets::decompress(entry);
  if (!bytes) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()), bytes->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf != nullptr) g_object_ref(pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return pixbuf;
}

}  // namespace

GList* icon_pixbufs(assets::AssetTable icons) {
  GList* list = nullptr;
  for (const auto& entry : icons) {
    if (GdkPixbuf* pixbuf = decode(entry)) list = g_list_append(list, pixbuf);
  }
  return list;
}

GdkPixbuf* icon_pixbuf(assets::AssetTable icons, int max_size) {
  GdkPixbuf* best = nullptr;
  for (const auto& entry : icons) {
    GdkPixbuf* pixbuf = decode(entry);
    if (pixbuf == nullptr) continue;
    const int width = gdk_pixbuf_get_width(pixbuf);
    if (width <= max_size && (best == nullptr || width > gdk_pixbuf_get_width(best))) {
      if (best != nullptr) g_object_unref(best);
      best = pixbuf;
    } else {
      g_object_unref(pixbuf);
    }
  }
  return best;
}

std::string write_icon_file(assets::AssetTable icons, int max_size, const std::string& folder,
                            const std::string& name) {
  GdkPixbuf* pixbuf = icon_pixbuf(icons, max_size);
  if (pixbuf == nullptr || g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    if (pixbuf != nullptr) g_object_unref(pixbuf);
    return {};
  }
  const std::string path = folder + "/" + name + ".png";
  const bool saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  return saved ? path : std::string();
}

}  // namespace tessaly::host::platform::gtk
