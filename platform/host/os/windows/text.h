// UTF-8 <-> UTF-16 and system messages, shared by the Windows seam files.
#pragma once
#include <string>

namespace tshost::os::win {

// False for text that is not valid UTF-8.
bool Widen(const std::string& s, std::wstring& out);
std::string Narrow(const std::wstring& w);
// The system's text for an error code (GetLastError, HRESULT), in UTF-8.
std::string SystemMessage(unsigned long code);

}  // namespace tshost::os::win
