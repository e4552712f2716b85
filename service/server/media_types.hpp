#pragma once
#include <string_view>

namespace tessaly::server {

// Content-Type for a file name by its extension; application/octet-stream when unknown.
std::string_view media_type_for(std::string_view file_name);

}  // namespace tessaly::server
