# Writes a C++ source that embeds every file of the built page (PAGE_DIR) into the program, with
# the assembler's .incbin so that large files cost no compile time. Run with cmake -P.
#   -DPAGE_DIR=<frontend/dist> -DOUTPUT=<generated .cpp>
if(NOT EXISTS "${PAGE_DIR}/index.html")
  message(FATAL_ERROR "embed_page: ${PAGE_DIR}/index.html is missing; build the page first")
endif()

file(GLOB_RECURSE files RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(SORT files)

set(asm "")
set(decls "")
set(table "")
set(index 0)
foreach(file IN LISTS files)
  set(symbol "vh_page_asset_${index}")
  string(REPLACE "\\" "\\\\" path "${PAGE_DIR}/${file}")
  string(REPLACE "\"" "\\\"" path "${path}")
  string(APPEND asm
    "    \".global ${symbol}\\n.balign 16\\n${symbol}:\\n.incbin \\\"${path}\\\"\\n\"\n"
    "    \".global ${symbol}_end\\n${symbol}_end:\\n.byte 0\\n\"\n")
  string(APPEND decls "extern \"C\" const unsigned char ${symbol}[], ${symbol}_end[];\n")
  string(APPEND table "    {\"/${file}\", ${symbol}, ${symbol}_end},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}" "// Generated from the built page; do not edit.
#include \"app/page/page_assets.h\"

// PE has neither .rodata nor .previous; the compiler emits a section directive before the code
// that follows anyway, so going back to .text there is safe.
#ifdef _WIN32
#define VH_PAGE_SECTION \".section .rdata,\\\"dr\\\"\\n\"
#define VH_PAGE_SECTION_END \".text\\n\"
#else
#define VH_PAGE_SECTION \".section .rodata\\n\"
#define VH_PAGE_SECTION_END \".previous\\n\"
#endif

__asm__(VH_PAGE_SECTION
${asm}    VH_PAGE_SECTION_END);

${decls}
namespace vh::page {
namespace {
struct Entry {
  const char* path;
  const unsigned char* begin;
  const unsigned char* end;
};
const Entry kEntries[] = {
${table}};
}  // namespace

std::optional<std::string_view> findPageAsset(std::string_view path) {
  for (const Entry& e : kEntries) {
    if (path == e.path) {
      return std::string_view(reinterpret_cast<const char*>(e.begin), e.end - e.begin);
    }
  }
  return std::nullopt;
}
}  // namespace vh::page
")
