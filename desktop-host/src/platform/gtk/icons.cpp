/*
 * Turns the compressed PNG icons into pixbufs: a list of them all, the best fit for a width, or a
 * PNG file on disk. Each route goes through decode(), and an entry that fails there is skipped
 * without giving up the rest.
 */
#include "platform/gtk/icons.hpp"

#include <glib/gstdio.h>

#include "assets/brotli_decode.hpp"

namespace tessaly::host::platform::gtk {

namespace {

GObjectRef<GdkPixbuf> decode(const assets::AssetEntry& entry) {
  auto bytes = assets::decompress(entry);
  if (!bytes) return nullptr;
  auto loader = adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return nullptr;
  if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes->data()), bytes->size(), nullptr)) {
    // A pixbuf loader must be closed before its last reference goes, even after a failed write.
    gdk_pixbuf_loader_close(loader.get(), nullptr);
    return nullptr;
  }
  if (!gdk_pixbuf_loader_close(loader.get(), nullptr)) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());  // the loader's own reference
  // The loader drops its reference when this function returns, so the result needs one of its own.
  return pixbuf != nullptr ? share(pixbuf) : nullptr;
}

}  // namespace

PixbufList icon_pixbufs(assets::AssetTable icons) {
  GList* list = nullptr;
  for (const auto& entry : icons) {
    // release() passes the reference to the list. Table order is kept, so "smallest first" depends
    // on the table.
    if (auto pixbuf = decode(entry)) list = g_list_append(list, pixbuf.release());
  }
  return PixbufList(list);
}

GObjectRef<GdkPixbuf> icon_pixbuf(assets::AssetTable icons, int max_size) {
  GObjectRef<GdkPixbuf> best;
  for (const auto& entry : icons) {
    auto pixbuf = decode(entry);
    if (!pixbuf) continue;
    const int width = gdk_pixbuf_get_width(pixbuf.get());
    // With widths 16, 32 and 128 and a max_size of 64, the 32 wins; nothing is scaled.
    if (width <= max_size && (!best || width > gdk_pixbuf_get_width(best.get()))) best = std::move(pixbuf);
  }
  return best;
}

std::string write_icon_file(assets::AssetTable icons, int max_size, const std::string& folder,
                            const std::string& name) {
  auto pixbuf = icon_pixbuf(icons, max_size);
  if (!pixbuf || g_mkdir_with_parents(folder.c_str(), 0700) != 0) return {};
  const std::string path = folder + "/" + name + ".png";
  const bool saved = gdk_pixbuf_save(pixbuf.get(), path.c_str(), "png", nullptr, nullptr);
  return saved ? path : std::string();
}

}  // namespace tessaly::host::platform::gtk
