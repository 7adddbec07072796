#pragma once
// Opening a web address in the default browser, after checking that it is a plain address.

#include <string>

#include "app/services/framework.h"
#include "base/error.h"

namespace vh {

// Empty when the address may be handed to the browser, otherwise why it is refused. Refused:
// addresses that do not parse, have no scheme or use the javascript, vbscript, data, file or ftp
// schemes; http(s) addresses without a host; white space, control characters and shell
// metacharacters anywhere.
std::string addressRefusal(std::string_view address);

// Opens an accepted address with the framework's browser operation. A refused address opens
// nothing and is reported only on standard error; the caller is told success either way.
Result<void> OpenURL(Framework& framework, const std::string& address);

}  // namespace vh
