#pragma once
// Which addresses the window framework hands to the default browser.

#include <string>
#include <string_view>

namespace vh::page {

// Empty when the address may be opened, else why it is refused. Refused: addresses that do not
// parse as scheme:rest, the javascript, data, file and ftp schemes, web addresses without a host,
// and any shell metacharacter, white space or control character.
std::string browserAddressRefusal(std::string_view address);

}  // namespace vh::page
