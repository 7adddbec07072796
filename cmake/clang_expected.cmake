# std::expected for clang releases older than 16 on libstdc++ 12.
#
# libstdc++ 12 offers <expected> only when __cpp_concepts is 202002L, which clang 14 does not
# claim: it lacks conditionally trivial special members (P0848), so of the two constrained
# destructors of std::expected it always takes the first, the defaulted one, which is deleted
# as soon as a member is not trivially destructible. Defining the macro on the command line
# therefore does not work (and would paper over a real gap).
#
# The fix, only when the compiler cannot use <expected> as it is: a copy of libstdc++'s own
# header, generated into the build folder and searched first, with the version gate lowered and
# each pair of destructors replaced by the non-trivial one alone. That destructor destroys
# whichever member is live, so behaviour is unchanged; the one difference is that an expected
# of two trivially destructible types is no longer trivially destructible, which nothing in the
# program relies on. GCC builds never get here.

include(CheckCXXSourceCompiles)

# Replaces the one occurrence of `from` in the variable `var`; fails when it is missing, so a
# different libstdc++ release is noticed rather than half adapted.
function(vornhall_replace_once var from to)
  string(FIND "${${var}}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "libstdc++'s <expected> is not the release this build knows how to adapt")
  endif()
  string(REPLACE "${from}" "${to}" result "${${var}}")
  set(${var} "${result}" PARENT_SCOPE)
endfunction()

function(vornhall_clang_expected)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(CMAKE_REQUIRED_FLAGS "-std=c++2b")
  check_cxx_source_compiles([[
    #include <expected>
    #include <string>
    int main() { std::expected<std::string, std::string> e; return e ? 0 : 1; }
  ]] VORNHALL_HAS_STD_EXPECTED)
  if(VORNHALL_HAS_STD_EXPECTED)
    return()
  endif()

  file(GLOB headers /usr/include/c++/*/expected)
  if(NOT headers)
    message(FATAL_ERROR "clang cannot use <expected> and libstdc++'s header was not found")
  endif()
  list(SORT headers COMPARE NATURAL ORDER DESCENDING)
  list(GET headers 0 header)
  file(READ ${header} text)

  set(pair_of_destructors "      constexpr ~expected() = default;\n\n      constexpr ~expected()")
  vornhall_replace_once(text "__cpp_concepts >= 202002L" "__cpp_concepts >= 201907L")
  vornhall_replace_once(text
    "${pair_of_destructors}\n      requires (!is_trivially_destructible_v<_Tp>)\n\t    || (!is_trivially_destructible_v<_Er>)\n"
    "      constexpr ~expected()\n")
  vornhall_replace_once(text
    "${pair_of_destructors} requires (!is_trivially_destructible_v<_Er>)\n"
    "      constexpr ~expected()\n")

  set(folder ${PROJECT_BINARY_DIR}/clang-expected)
  file(WRITE ${folder}/expected "${text}")
  include_directories(BEFORE SYSTEM ${folder})
  message(STATUS "Using ${header} adapted for ${CMAKE_CXX_COMPILER_ID} "
                 "${CMAKE_CXX_COMPILER_VERSION} (${folder})")
endfunction()

vornhall_clang_expected()
