#pragma once
#include <string>

namespace tessaly::host::config {

// The policy sent with every HTML page of the embedded UI. ipc_origin is the shell's own IPC endpoint
// (plain HTTP) that connect-src allows beside every http and https origin.
std::string content_security_policy(const std::string& ipc_origin = "http://ipc.localhost");

}  // namespace tessaly::host::config
