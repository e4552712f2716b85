#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "assets/asset_table.hpp"

namespace tessaly::host::platform::gtk {

// Every PNG of the icon table as a pixbuf, smallest first (caller frees with g_list_free_full(.., g_object_unref)).
GList* icon_pixbufs(assets::AssetTable icons);

// The largest image of the table at most max_size pixels wide, or nullptr.
GdkPixbuf* icon_pixbuf(assets::AssetTable icons, int max_size);

// Writes the icon at max_size pixels to folder/name.png for tray hosts that want a file; empty on failure.
std::string write_icon_file(assets::AssetTable icons, int max_size, const std::string& folder, const std::string& name);

}  // namespace tessaly::host::platform::gtk
