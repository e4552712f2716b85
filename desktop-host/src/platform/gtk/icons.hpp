#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "assets/asset_table.hpp"
#include "platform/gtk/owned.hpp"

namespace tessaly::host::platform::gtk {

inline void free_pixbuf_list(GList* list) { g_list_free_full(list, g_object_unref); }
// A list of pixbufs that owns one reference to each.
using PixbufList = Owned<GList, free_pixbuf_list>;

// Every PNG of the icon table as a pixbuf, smallest first.
PixbufList icon_pixbufs(assets::AssetTable icons);

// The largest image of the table at most max_size pixels wide, or none.
GObjectRef<GdkPixbuf> icon_pixbuf(assets::AssetTable icons, int max_size);

// Writes the icon at max_size pixels to folder/name.png for tray hosts that want a file; empty on failure.
std::string write_icon_file(assets::AssetTable icons, int max_size, const std::string& folder, const std::string& name);

}  // namespace tessaly::host::platform::gtk
