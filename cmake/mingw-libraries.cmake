# The libraries of the Windows cross build. The header-only ones come from Debian's packages
# through a private include folder of links: /usr/include itself would pull glibc's headers
# into a Windows build. zlib comes from the MinGW sysroot; GoogleTest is built from its sources.

set(private_include ${PROJECT_BINARY_DIR}/mingw-include)
file(MAKE_DIRECTORY ${private_include})
foreach(folder nlohmann fmt boost)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing (scripts/setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${private_include}/${folder} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${private_include})

# fmt's compiled part, built once here (Debian has no MinGW fmt library).
add_library(vornhall_fmt STATIC ${CMAKE_CURRENT_LIST_DIR}/mingw-fmt.cpp)
target_include_directories(vornhall_fmt SYSTEM PUBLIC ${private_include})
add_library(fmt::fmt ALIAS vornhall_fmt)

# Asio and Beast, header-only; Asio needs Winsock.
add_library(vornhall_boost INTERFACE)
target_include_directories(vornhall_boost SYSTEM INTERFACE ${private_include})
target_link_libraries(vornhall_boost INTERFACE ws2_32 mswsock)

# Linked statically, like the runtime: every program runs without extra DLLs.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
