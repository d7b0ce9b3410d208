#pragma once
// A document opened in the desktop's own viewer: a local file by its path, anything else
// as a web address.
#include <string>

void OpenDesktopDocument(const std::string& address);
