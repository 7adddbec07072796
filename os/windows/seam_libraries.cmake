# The Win32 implementations of the seam's desktop, shell, process, statistics, game icon and
# hotkey services, and the platform bundle built from them (included from CMakeLists.txt).

# Calls that read the last-error code, checked wide strings and paths, and the registry.
add_library(vornhall_os_windows_support STATIC
  registry.cpp
  system_error.cpp
  wide_values.cpp
)
target_link_libraries(vornhall_os_windows_support PUBLIC vornhall_base vornhall_os_windows_text
  advapi32)

# Processes: CreateProcessW with quoting and PATHEXT, pipes, ending by image name; PowerShell.
add_library(vornhall_os_windows_processes STATIC
  command_line.cpp
  powershell.cpp
  processes.cpp
)
target_link_libraries(vornhall_os_windows_processes PUBLIC vornhall_os vornhall_os_windows_support
  user32)

# Game icons from the registry, the drives' game folders and executables.
add_library(vornhall_os_windows_icons STATIC
  game_icons.cpp
  icon_extraction.cpp
)
target_link_libraries(vornhall_os_windows_icons PUBLIC vornhall_games vornhall_os
  vornhall_os_windows_processes)

# Desktop (with its window change hook), shell, system figures and hotkeys.
add_library(vornhall_os_windows STATIC
  desktop_arrangement.cpp
  desktop_changes.cpp
  desktop_choice.cpp
  desktop_monitors.cpp
  desktop_owners.cpp
  desktop_preparation.cpp
  desktop_windows.cpp
  display_change_window.cpp
  hotkeys.cpp
  process_launch.cpp
  shell.cpp
  system_probe.cpp
  window_change_hook.cpp
  window_facts.cpp
  window_requests.cpp
)
target_link_libraries(vornhall_os_windows PUBLIC vornhall_os vornhall_os_windows_processes
  vornhall_os_windows_support Threads::Threads PRIVATE user32 shell32 ole32 iphlpapi dwmapi ntdll)

# Everything above bundled as one os::Platform, for the programs.
add_library(vornhall_os_windows_platform INTERFACE)
target_link_libraries(vornhall_os_windows_platform INTERFACE vornhall_os_windows
  vornhall_os_windows_processes vornhall_os_windows_icons vornhall_os_windows_health
  vornhall_os_windows_conventions vornhall_base)

# winternl.h declares ntdll's records, which the other sources' headers may declare again.
set_source_files_properties(process_launch.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
