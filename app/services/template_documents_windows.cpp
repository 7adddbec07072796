// The texts of the built-in templates on Windows. Each document is held exactly as it is written to
// disk: two-space indentation, "&" written as \u0026 like every document the program writes.

#include "app/services/template_documents.h"

namespace vh {
namespace {

// Step 1's PowerShell command prints a line and sleeps one second, and it is waited for, so
// notepad.exe starts after it. Unlike the Linux starter, the editor is named outright instead of
// through the text editor placeholder, and title_match is notepad. Teardown kills notepad.exe by
// name.
constexpr std::string_view kNotepadDevFlow = R"json({
  "workspace_id": "notepad_dev_flow",
  "name": "Developer Flow - Notepad",
  "hotkey": "Ctrl+Alt+4",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "powershell.exe",
      "arguments": ["-Command", "Write-Host 'Bootstrapping developer workspace...'; Start-Sleep -Seconds 1"],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "notepad.exe",
      "arguments": [],
      "window_rules": {
        "title_match": "notepad",
        "monitor": 1,
        "x": 100,
        "y": 100,
        "width": 960,
        "height": 600
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "notepad.exe"
    }
  ]
})json";

// Step 1 starts the launcher application, and step 2 is the battlenet_game step naming the game's
// own executable; both window_rules have an empty title_match. Teardown names only the game's
// process, so it does not end the launcher from step 1. Its Ctrl+Shift+C is the only hotkey in
// this set without Ctrl+Alt, and virtual_desktop 1 is set here as in the other three game
// documents.
constexpr std::string_view kColdWarBattleNet = R"json({
  "workspace_id": "cold_war_bnet",
  "name": "Call of Duty: Cold War",
  "hotkey": "Ctrl+Shift+C",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "C:\\Program Files (x86)\\Battle.net\\Battle.net Launcher.exe",
      "arguments": [],
      "window_rules": {
        "title_match": "",
        "monitor": 1,
        "x": 100,
        "y": 100,
        "width": 900,
        "height": 600
      }
    },
    {
      "step": 2,
      "type": "battlenet_game",
      "executable": "C:\\XboxGames\\Call of Duty Black Ops Cold War\\BlackOpsColdWar.exe",
      "arguments": [],
      "window_rules": {
        "title_match": "",
        "monitor": 1,
        "x": 100,
        "y": 100,
        "width": 900,
        "height": 600
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "BlackOpsColdWar.exe"
    }
  ],
  "virtual_desktop": 1
})json";

// One ea_game step naming the game's executable on drive D; it is the only launch step in this set
// with no arguments field. Teardown kills bf6.exe, the file name of that executable, so renaming
// one means renaming the other.
constexpr std::string_view kBattlefieldEA = R"json({
  "workspace_id": "battlefield_ea",
  "name": "Battlefield 6 (EA Game)",
  "hotkey": "Ctrl+Alt+B",
  "launch_sequence": [
    {
      "step": 1,
      "type": "ea_game",
      "executable": "D:\\EAGames\\Battlefield 6\\bf6.exe",
      "window_rules": {
        "title_match": "Battlefield 6",
        "monitor": 1,
        "x": 100,
        "y": 100,
        "width": 1280,
        "height": 720
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "bf6.exe"
    }
  ],
  "virtual_desktop": 1
})json";

// The xbox_game step's executable holds a code, not a file path. Teardown names a process,
// GOWDE-WinGDK.exe, that the launch step never mentions, so the two are edited separately. The
// Linux set has no document of this type.
constexpr std::string_view kGearsOfWarXbox = R"json({
  "workspace_id": "gears_of_war_xbox",
  "name": "Gears of War Reloaded (Xbox Game)",
  "hotkey": "Ctrl+Alt+G",
  "launch_sequence": [
    {
      "step": 1,
      "type": "xbox_game",
      "executable": "9P8PS6993LSL",
      "arguments": [],
      "window_rules": {
        "title_match": "Gears of War: Reloaded",
        "monitor": 1,
        "x": 100,
        "y": 100,
        "width": 1280,
        "height": 720
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "GOWDE-WinGDK.exe"
    }
  ],
  "virtual_desktop": 1
})json";

// The same text as the Linux set's steam_descendant document; an edit to one is not seen by the
// other. Its executable is a bare number rather than a path, and teardown goes by the game's
// process name.
constexpr std::string_view kSteamDescendant = R"json({
  "workspace_id": "steam_descendant",
  "name": "The First Descendant (Steam Game)",
  "hotkey": "Ctrl+Alt+D",
  "launch_sequence": [
    {
      "step": 1,
      "type": "steam_game",
      "executable": "2074920",
      "arguments": [],
      "window_rules": {
        "title_match": "The First Descendant",
        "monitor": 1,
        "x": 100,
        "y": 100,
        "width": 1280,
        "height": 720
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "TheFirstDescendant.exe"
    }
  ],
  "virtual_desktop": 1
})json";

// @COMPOSE_FILE@ stands for the compose file's path, escaped as the inside of a JSON string.
constexpr std::string_view kQuillpadDockerFlow = R"json({
  "workspace_id": "quillpad_docker_flow",
  "name": "Quillpad Docker",
  "hotkey": "Ctrl+Alt+E",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "docker",
      "arguments": [
        "compose",
        "-f",
        "@COMPOSE_FILE@",
        "up",
        "-d"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "background_process",
      "executable": "powershell.exe",
      "arguments": [
        "-Command",
        "Start-Sleep -Seconds 2"
      ],
      "wait_for_completion": true
    },
    {
      "step": 3,
      "type": "url",
      "executable": "",
      "arguments": [
        "http://localhost:3024"
      ]
    }
  ],
  "teardown_sequence": [
    {
      "type": "command",
      "executable": "docker",
      "arguments": [
        "compose",
        "-f",
        "@COMPOSE_FILE@",
        "down"
      ]
    }
  ]
})json";

// cmd /c start opens a separate console. The argument after start matches title_match, /d gives
// the working folder, and pwsh.exe -NoExit -Command runs the program and keeps the shell open
// after it ends. cmd exits once start has launched the window, so waiting on step 1 does not wait
// for the program. Teardown kills pwsh.exe, where the Linux version kills the program itself, and
// the card lists this document as check_operations_terminal.
constexpr std::string_view kOperationsTerminal = R"json({
  "workspace_id": "operations_terminal",
  "name": "Operations Terminal",
  "hotkey": "Ctrl+Alt+F",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "cmd.exe",
      "arguments": [
        "/c",
        "start",
        "Operations Terminal",
        "/d",
        "C:\\Users\\Developer\\Programming\\operations-terminal",
        "pwsh.exe",
        "-NoExit",
        "-Command",
        ".\\operations_terminal.exe"
      ],
      "wait_for_completion": true,
      "window_rules": {
        "title_match": "Operations Terminal",
        "monitor": 1,
        "x": 0,
        "y": 0,
        "width": 1024,
        "height": 600
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "pwsh.exe"
    }
  ]
})json";

// Step 1 opens code.exe on the folder that step 2's PowerShell command changes into before git
// pull. Both spell out the full path, so a moved project means editing both. In step 3, cmd /c
// start hands the repository page to its registered handler, where the Linux version uses
// xdg-open. The document's name differs from its card's.
constexpr std::string_view kVornhallIDE = R"json({
  "workspace_id": "vornhall_ide",
  "name": "Kestrelo - Generic IDE",
  "hotkey": "Ctrl+Alt+1",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "code.exe",
      "arguments": [
        "C:\\Users\\Developer\\Programming\\Vornhall"
      ],
      "window_rules": {
        "title_match": "Visual Studio Code",
        "monitor": 1,
        "x": 0,
        "y": 0,
        "width": 1920,
        "height": 1080
      }
    },
    {
      "step": 2,
      "type": "background_process",
      "executable": "powershell.exe",
      "arguments": [
        "-Command",
        "cd C:\\Users\\Developer\\Programming\\Vornhall; git pull"
      ],
      "wait_for_completion": true
    },
    {
      "step": 3,
      "type": "url",
      "executable": "cmd",
      "arguments": [
        "/c",
        "start",
        "https://github.com/developer/vornhall"
      ]
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "Code.exe"
    }
  ]
})json";

// Launches kiro on the Quillpad folder, then opens the repository page through cmd /c start, as
// vornhall_ide does; teardown names kiro.exe. It runs no git step, and its 2048 by 1440 window on
// monitor 1 is the same as in the Linux document.
constexpr std::string_view kKiroIDE = R"json({
  "workspace_id": "kiro_ide",
  "name": "Kiro IDE",
  "hotkey": "Ctrl+Alt+3",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "kiro",
      "arguments": [
        "C:\\Users\\Developer\\Programming\\Quillpad"
      ],
      "window_rules": {
        "title_match": "Kiro",
        "monitor": 1,
        "x": 0,
        "y": 0,
        "width": 2048,
        "height": 1440
      }
    },
    {
      "step": 2,
      "type": "url",
      "executable": "cmd",
      "arguments": [
        "/c",
        "start",
        "https://github.com/developer/quillpad"
      ]
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "kiro.exe"
    }
  ]
})json";

constexpr std::string_view kFedoraVM = R"json({
  "workspace_id": "vmware_workstation_fedora",
  "name": "Fedora Virtual",
  "hotkey": "Ctrl+Alt+S",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "C:\\Program Files\\VMware\\VMware Workstation\\vmware.exe",
      "arguments": [
        "-X",
        "C:\\Users\\Developer\\Documents\\Virtual Machines\\Fedora 64-bit\\Fedora 64-bit.vmx"
      ],
      "window_rules": {
        "title_match": "Fedora 64-bit - VMware Worksta",
        "monitor": 1,
        "x": 0,
        "y": 0,
        "width": 3440,
        "height": 1440
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "command",
      "executable": "C:\\Program Files\\VMware\\VMware Workstation\\vmrun.exe",
      "arguments": [
        "stop",
        "C:\\Users\\Developer\\Documents\\Virtual Machines\\Fedora 64-bit\\Fedora 64-bit.vmx",
        "soft"
      ]
    },
    {
      "type": "kill_process",
      "process_name": "vmware.exe"
    }
  ]
})json";

constexpr std::string_view kWslGoUbuntu = R"json({
  "workspace_id": "wsl_go_ubuntu",
  "name": "WSL Go Ubuntu",
  "hotkey": "Ctrl+Alt+5",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "wsl.exe",
      "arguments": [
        "-d",
        "Ubuntu",
        "-e",
        "bash",
        "-c",
        "cd ~/Programming/Quillpad \u0026\u0026 git restore . \u0026\u0026 git pull"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "code.exe",
      "arguments": [
        "--folder-uri",
        "vscode-remote://wsl+Ubuntu/home/developer/Programming/Quillpad"
      ],
      "window_rules": {
        "title_match": "Visual Studio Code",
        "monitor": 2,
        "x": 0,
        "y": 0,
        "width": 1920,
        "height": 1080
      }
    },
    {
      "step": 3,
      "type": "application",
      "executable": "wt.exe",
      "arguments": [
        "-w",
        "0",
        "nt",
        "-d",
        "\\\\wsl.localhost\\Ubuntu\\home\\developer\\Programming\\Quillpad",
        "wsl.exe",
        "-d",
        "Ubuntu"
      ],
      "window_rules": {
        "title_match": "Ubuntu",
        "monitor": 2,
        "x": 0,
        "y": 0,
        "width": 1720,
        "height": 1440
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "Code.exe"
    }
  ]
})json";

// The same three steps as wsl_go_ubuntu, for the tolv folder, but step 1 only pulls, so
// uncommitted edits survive. Its terminal step has the same title_match, Ubuntu, as
// wsl_go_ubuntu's. The card lists this document as wsl_go_tolv, while its workspace_id is
// wsl_go_ubuntu_tolv.
constexpr std::string_view kWslGoTolv = R"json({
  "workspace_id": "wsl_go_ubuntu_tolv",
  "name": "WSL Go TOLV Dev",
  "hotkey": "Ctrl+Alt+6",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "wsl.exe",
      "arguments": [
        "-d",
        "Ubuntu",
        "-e",
        "bash",
        "-c",
        "cd ~/Programming/tolv \u0026\u0026 git pull"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "code.exe",
      "arguments": [
        "--folder-uri",
        "vscode-remote://wsl+Ubuntu/home/developer/Programming/tolv"
      ],
      "window_rules": {
        "title_match": "Visual Studio Code",
        "monitor": 2,
        "x": 0,
        "y": 0,
        "width": 1920,
        "height": 1080
      }
    },
    {
      "step": 3,
      "type": "application",
      "executable": "wt.exe",
      "arguments": [
        "-w",
        "0",
        "nt",
        "-d",
        "\\\\wsl.localhost\\Ubuntu\\home\\developer\\Programming\\tolv",
        "wsl.exe",
        "-d",
        "Ubuntu"
      ],
      "window_rules": {
        "title_match": "Ubuntu",
        "monitor": 2,
        "x": 0,
        "y": 0,
        "width": 1720,
        "height": 1440
      }
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "Code.exe"
    }
  ]
})json";

// Runs docker-compose, with a hyphen, where the Linux version runs docker compose; in both
// PowerShell commands, cd and compose are separated by ;. Teardown brings the containers down
// before Code.exe is killed. The url step carries two pages in one arguments array and names no
// executable.
constexpr std::string_view kProjectAlphaBackend = R"json({
  "workspace_id": "proj_alpha_backend",
  "name": "Project Alpha - Go Backend",
  "hotkey": "Ctrl+Alt+A",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "powershell.exe",
      "arguments": ["-Command", "cd C:\\Developer\\Projects\\alpha; docker-compose up -d"],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "code.exe",
      "arguments": ["C:\\Developer\\Projects\\alpha"],
      "window_rules": {
        "title_match": "alpha",
        "monitor": 1,
        "x": 0,
        "y": 0,
        "width": 1280,
        "height": 1440
      }
    },
    {
      "step": 3,
      "type": "url",
      "executable": "",
      "arguments": ["http://localhost:8080/health", "https://github.com"]
    }
  ],
  "teardown_sequence": [
    {
      "type": "command",
      "executable": "powershell.exe",
      "arguments": ["-Command", "cd C:\\Developer\\Projects\\alpha; docker-compose down"]
    },
    {
      "type": "kill_process",
      "process_name": "Code.exe"
    }
  ]
})json";

// Thirteen cards in list order, each pointing at its document above. A card's id, name and
// description are separate strings: check_operations_terminal and wsl_go_tolv differ from their
// documents' workspace_id, and card names can differ from the document's name, as with Fedora VM
// (Example) against Fedora Virtual.
constexpr TemplateCard windowsCards[] = {
    {"notepad_dev_flow", "Developer Flow - Notepad",
     "A simple starter workspace that launches Notepad with window positioning. Great for "
     "learning how Vornhall works.",
     kNotepadDevFlow},
    {"cold_war_bnet", "Call of Duty: Cold War",
     "Launches Call of Duty: Black Ops Cold War via Battle.net, positioning its window once "
     "loaded.",
     kColdWarBattleNet},
    {"battlefield_ea", "Battlefield 6 (EA Game)",
     "Launches the EA game Battlefield 6 directly, positioning its window once loaded.",
     kBattlefieldEA},
    {"gears_of_war_xbox", "Gears of War Reloaded (Xbox Game)",
     "Launches the Xbox game 'Gears of War Reloaded' via Microsoft Gaming Services, aligning its "
     "window once loaded.",
     kGearsOfWarXbox},
    {"steam_descendant", "The First Descendant (Steam Game)",
     "Launches the Steam game 'The First Descendant' directly, waiting to snap and scale its "
     "window by Title Match once loaded.",
     kSteamDescendant},
    {"quillpad_docker_flow", "Quillpad Docker (Example)",
     "Automated Docker Compose flow that spins up an Quillpad environment and connects to "
     "localhost:3024.",
     kQuillpadDockerFlow},
    {"check_operations_terminal", "Operations Terminal (Example)",
     "Launches a Operations Terminal executable within a styled cmd/pwsh terminal interface.",
     kOperationsTerminal},
    {"vornhall_ide", "Kestrelo - Code IDE (Example)",
     "Bootstrap code workspace inside VS Code, automatically pulling downstream git changes and "
     "launching reference pages.",
     kVornhallIDE},
    {"kiro_ide", "Kiro IDE (Example)",
     "Quick developer bootstrap environment for editing core Quillpad assets inside Kiro IDE.",
     kKiroIDE},
    {"vmware_workstation_fedora", "Fedora VM (Example)",
     "Automates VMware workstation guest booting to launch Fedora VM context in full window "
     "scaling.",
     kFedoraVM},
    {"wsl_go_ubuntu", "WSL Go Ubuntu (Example)",
     "Boots Ubuntu WSL environment to restore/pull code repositories, launch VS Code remote "
     "extensions, and initialize shell prompts.",
     kWslGoUbuntu},
    {"wsl_go_tolv", "WSL Go TOLV Dev (Example)",
     "Spins up WSL instance environment, maps network mounts, and sets up VS Code for backend Go "
     "development.",
     kWslGoTolv},
    {"proj_alpha_backend", "Project Alpha - Go Backend (Example)",
     "Automated backend workspace sequence spinning up local containers, launching VS Code "
     "editor, and validating core endpoints.",
     kProjectAlphaBackend},
};

// One entry, so choosing the first installed editor, or the first of all when none is installed,
// always gives notepad.exe.
constexpr std::string_view windowsTextEditors[] = {"notepad.exe"};

}  // namespace

const TemplateSet& windowsTemplateSet() {
  // Built once on the first call, with thread-safe initialization. Its spans view constexpr arrays
  // of static storage, so the returned reference stays valid for the whole run. The fallback
  // folder is a full path under the example user folder C:\Users\Developer.
  static const TemplateSet set{windowsCards, "C:\\Users\\Developer\\AppData\\Roaming\\Vornhall",
                               windowsTextEditors};
  return set;
}

}  // namespace vh
