#pragma once
// The source revision a program was built from, kept out of the libraries: the programs link
// the one written at build time (vornhall_build_revision), so a new commit relinks them and
// nothing else; every other executable (the tests) gets build_revision_unknown.cpp from
// vornhall_app's link line.

#include <string_view>

namespace vh {

// The short revision of the checkout; "Unknown" outside a git checkout and in test programs.
std::string_view buildRevision();

}  // namespace vh
