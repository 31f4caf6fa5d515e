#pragma once
// The desktop's file manager, reached the freedesktop way: the D-Bus service
// org.freedesktop.FileManager1 on the session bus, else xdg-open on a folder.
// Locations travel as file:// URIs, and programs are started from an argument
// vector, never through a shell, so no path can turn into an option or a
// command.
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace korvi::commands {

// The file:// URI of an absolute path, every byte outside the URI's
// unreserved set percent-encoded.
Result<std::string> file_uri(const std::filesystem::path& absolute_path);

// Calls ShowItems([item_uri], "") on org.freedesktop.FileManager1 of the
// session bus named by the environment (DBUS_SESSION_BUS_ADDRESS), waiting
// at most a few seconds; the error is the bus's text.
Status file_manager_show_item(const std::string& item_uri);

// The argument vector that opens `folder_uri` with xdg-open.
std::vector<std::string> xdg_open_argv(const std::string& folder_uri);

// Starts the program of `argv` (found on PATH) without waiting for it; the
// error is the system's text.
Status start_detached(const std::vector<std::string>& argv);

}  // namespace korvi::commands
