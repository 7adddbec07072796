// The texts of the built-in templates on a Linux desktop. Each document is held exactly as it is
// written to disk: two-space indentation, "&" written as \u0026 like every document the program
// writes. Paths under /home/developer are example data, like the Windows set's C:\Users\Developer;
// shell commands use ~ so they run in the user's own folders.

#include "app/services/template_documents.h"

namespace vh {
namespace {

// The starter template. Step 1's sh script prints a line and sleeps one second, and it is waited
// for, so the editor of step 2 starts after it. The text editor placeholder stands in both the
// executable and the teardown's process_name, so the same chosen editor is both started and
// killed. title_match is left empty here, where the Windows version gives notepad.
constexpr std::string_view kNotepadDevFlow = R"json({
  "workspace_id": "notepad_dev_flow",
  "name": "Developer Flow - Text Editor",
  "hotkey": "Ctrl+Alt+4",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "sh",
      "arguments": [
        "-c",
        "echo 'Bootstrapping developer workspace...'; sleep 1"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "@TEXT_EDITOR@",
      "arguments": [],
      "window_rules": {
        "title_match": "",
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
      "process_name": "@TEXT_EDITOR@"
    }
  ]
})json";

// The same text as the Windows set's steam_descendant document, including a process_name ending in
// .exe; an edit to one is not seen by the other. Within this set only this document carries
// virtual_desktop.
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

// Launch and teardown both pass the compose file placeholder after -f, so down stops the same
// project that up started; the path replaces it inside the existing quotes. up -d returns once the
// containers are started, and step 1 is waited for; step 2 then pauses two seconds with sleep
// before step 3 opens the page. This url step and proj_alpha_backend's name no executable, while
// vornhall_ide and kiro_ide name xdg-open.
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
      "executable": "sleep",
      "arguments": [
        "2"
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

// x-terminal-emulator gets -T, whose title is the same text as title_match, and -e to run sh. In
// the script, cd and the program are joined by && but the program and exec by ;, so the program
// runs only when cd succeeds. exec "${SHELL:-sh}" runs either way and replaces sh with the user's
// shell, or with sh when SHELL is unset or empty, which keeps the terminal open. The \" escapes
// reach sh as plain quotes. Teardown kills operations_terminal, not the terminal, and the card
// lists this document as check_operations_terminal.
constexpr std::string_view kOperationsTerminal = R"json({
  "workspace_id": "operations_terminal",
  "name": "Operations Terminal",
  "hotkey": "Ctrl+Alt+F",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "x-terminal-emulator",
      "arguments": [
        "-T",
        "Operations Terminal",
        "-e",
        "sh",
        "-c",
        "cd ~/Programming/operations-terminal \u0026\u0026 ./operations_terminal; exec \"${SHELL:-sh}\""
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
      "process_name": "operations_terminal"
    }
  ]
})json";

// Step 1 opens code on an absolute path, while step 2's script reaches the same folder through ~,
// so moving the project means editing both. Step 2 pulls only when cd succeeds, and it is waited
// for. Step 3 hands the repository page to xdg-open. The document's name differs from its card's,
// Kestrelo - Code IDE (Example).
constexpr std::string_view kVornhallIDE = R"json({
  "workspace_id": "vornhall_ide",
  "name": "Kestrelo - Generic IDE",
  "hotkey": "Ctrl+Alt+1",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "code",
      "arguments": [
        "/home/developer/Programming/Vornhall"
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
      "executable": "sh",
      "arguments": [
        "-c",
        "cd ~/Programming/Vornhall \u0026\u0026 git pull"
      ],
      "wait_for_completion": true
    },
    {
      "step": 3,
      "type": "url",
      "executable": "xdg-open",
      "arguments": [
        "https://github.com/developer/vornhall"
      ]
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "code"
    }
  ]
})json";

// Two steps: kiro on the Quillpad folder, then the repository page through xdg-open. Unlike
// vornhall_ide it runs no git script. No two documents in this set share a hotkey, and the
// numbered ones are 1, 3, 4, 5 and 6.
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
        "/home/developer/Programming/Quillpad"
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
      "executable": "xdg-open",
      "arguments": [
        "https://github.com/developer/quillpad"
      ]
    }
  ],
  "teardown_sequence": [
    {
      "type": "kill_process",
      "process_name": "kiro"
    }
  ]
})json";

// vmware is started with -X and the .vmx file. Teardown runs in order: first vmrun stop on the
// same .vmx with soft, then kill_process on vmware, so the machine is stopped before the program
// showing it is ended. The .vmx path appears in both places, and a moved machine needs both
// edited.
constexpr std::string_view kFedoraVM = R"json({
  "workspace_id": "vmware_workstation_fedora",
  "name": "Fedora Virtual",
  "hotkey": "Ctrl+Alt+S",
  "launch_sequence": [
    {
      "step": 1,
      "type": "application",
      "executable": "vmware",
      "arguments": [
        "-X",
        "/home/developer/vmware/Fedora 64-bit/Fedora 64-bit.vmx"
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
      "executable": "vmrun",
      "arguments": [
        "stop",
        "/home/developer/vmware/Fedora 64-bit/Fedora 64-bit.vmx",
        "soft"
      ]
    },
    {
      "type": "kill_process",
      "process_name": "vmware"
    }
  ]
})json";

// Step 1 runs git restore ., which throws away uncommitted changes to tracked files, before git
// pull, so local edits in that folder are lost each time the workspace starts; the && chain stops
// at the first failing command. Steps 2 and 3 both go to monitor 2, and step 3's -T title is the
// text title_match looks for. Teardown names only code, so the terminal is not part of it.
constexpr std::string_view kGoUbuntu = R"json({
  "workspace_id": "wsl_go_ubuntu",
  "name": "Go Ubuntu",
  "hotkey": "Ctrl+Alt+5",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "sh",
      "arguments": [
        "-c",
        "cd ~/Programming/Quillpad \u0026\u0026 git restore . \u0026\u0026 git pull"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "code",
      "arguments": [
        "/home/developer/Programming/Quillpad"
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
      "executable": "x-terminal-emulator",
      "arguments": [
        "-T",
        "Quillpad shell",
        "-e",
        "sh",
        "-c",
        "cd ~/Programming/Quillpad \u0026\u0026 exec \"${SHELL:-sh}\""
      ],
      "window_rules": {
        "title_match": "Quillpad shell",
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
      "process_name": "code"
    }
  ]
})json";

// The same three steps as wsl_go_ubuntu, aimed at the tolv folder, but step 1 only pulls, so
// uncommitted edits survive. The folder appears in both scripts and in the code argument, and tolv
// shell appears in -T and in title_match. The card lists this document as wsl_go_tolv, while its
// workspace_id is wsl_go_ubuntu_tolv.
constexpr std::string_view kGoTolv = R"json({
  "workspace_id": "wsl_go_ubuntu_tolv",
  "name": "Go TOLV Dev",
  "hotkey": "Ctrl+Alt+6",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "sh",
      "arguments": [
        "-c",
        "cd ~/Programming/tolv \u0026\u0026 git pull"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "code",
      "arguments": [
        "/home/developer/Programming/tolv"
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
      "executable": "x-terminal-emulator",
      "arguments": [
        "-T",
        "tolv shell",
        "-e",
        "sh",
        "-c",
        "cd ~/Programming/tolv \u0026\u0026 exec \"${SHELL:-sh}\""
      ],
      "window_rules": {
        "title_match": "tolv shell",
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
      "process_name": "code"
    }
  ]
})json";

// Step 1 runs docker compose up -d in the alpha folder. With no -f, compose reads that folder's
// compose file, and && skips the command when cd fails. Teardown runs in order: compose down from
// the same folder, then code is killed. The url step carries two pages in one arguments array and
// names no executable. title_match alpha finds the editor by the folder name in its title.
constexpr std::string_view kProjectAlphaBackend = R"json({
  "workspace_id": "proj_alpha_backend",
  "name": "Project Alpha - Go Backend",
  "hotkey": "Ctrl+Alt+A",
  "launch_sequence": [
    {
      "step": 1,
      "type": "background_process",
      "executable": "sh",
      "arguments": [
        "-c",
        "cd ~/Developer/Projects/alpha \u0026\u0026 docker compose up -d"
      ],
      "wait_for_completion": true
    },
    {
      "step": 2,
      "type": "application",
      "executable": "code",
      "arguments": [
        "/home/developer/Developer/Projects/alpha"
      ],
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
      "arguments": [
        "http://localhost:8080/health",
        "https://github.com"
      ]
    }
  ],
  "teardown_sequence": [
    {
      "type": "command",
      "executable": "sh",
      "arguments": [
        "-c",
        "cd ~/Developer/Projects/alpha \u0026\u0026 docker compose down"
      ]
    },
    {
      "type": "kill_process",
      "process_name": "code"
    }
  ]
})json";

// Ten cards in list order: the Windows set's thirteen without cold_war_bnet, battlefield_ea and
// gears_of_war_xbox. Each card points at its document constant above, but its id, name and
// description are separate strings. So check_operations_terminal and wsl_go_tolv differ from their
// documents' workspace_id, and the example cards' names carry (Example) where their documents'
// names do not.
constexpr TemplateCard linuxCards[] = {
    {"notepad_dev_flow", "Developer Flow - Text Editor",
     "A simple starter workspace that opens the desktop's text editor with window positioning. "
     "Great for learning how Vornhall works.",
     kNotepadDevFlow},
    {"steam_descendant", "The First Descendant (Steam Game)",
     "Launches the Steam game 'The First Descendant' through the Steam client (steam:// address), "
     "waiting to snap and scale its window by Title Match once loaded.",
     kSteamDescendant},
    {"quillpad_docker_flow", "Quillpad Docker (Example)",
     "Automated Docker Compose flow (docker compose) that spins up a Quillpad environment and "
     "opens localhost:3024 in the default browser.",
     kQuillpadDockerFlow},
    {"check_operations_terminal", "Operations Terminal (Example)",
     "Launches the Operations Terminal program inside the desktop's terminal "
     "(x-terminal-emulator), keeping a shell open after it.",
     kOperationsTerminal},
    {"vornhall_ide", "Kestrelo - Code IDE (Example)",
     "Bootstrap code workspace inside VS Code (code), pulling downstream git changes and opening "
     "reference pages with xdg-open.",
     kVornhallIDE},
    {"kiro_ide", "Kiro IDE (Example)",
     "Quick developer bootstrap environment for editing core Quillpad assets inside Kiro IDE "
     "(kiro), opening the repository page with xdg-open.",
     kKiroIDE},
    {"vmware_workstation_fedora", "Fedora VM (Example)",
     "Automates VMware Workstation for Linux (vmware, vmrun) guest booting to launch the Fedora "
     "VM context in full window scaling.",
     kFedoraVM},
    {"wsl_go_ubuntu", "Go Ubuntu (Example)",
     "Restores and pulls the Quillpad repository with git, opens it in VS Code (code) and starts "
     "a shell there in the desktop's terminal (x-terminal-emulator).",
     kGoUbuntu},
    {"wsl_go_tolv", "Go TOLV Dev (Example)",
     "Pulls the TOLV repository with git, sets up VS Code (code) for backend Go development and "
     "starts a shell there in the desktop's terminal (x-terminal-emulator).",
     kGoTolv},
    {"proj_alpha_backend", "Project Alpha - Go Backend (Example)",
     "Automated backend workspace sequence spinning up local containers with docker compose, "
     "launching the VS Code editor (code), and opening core endpoints with xdg-open.",
     kProjectAlphaBackend},
};

// GNOME's, then the older GNOME one, KDE's, Xfce's, Cinnamon's and MATE's.
constexpr std::string_view linuxTextEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                                 "mousepad",          "xed",   "pluma"};

}  // namespace

const TemplateSet& linuxTemplateSet() {
  // A function-local static, built once on the first call, with initialization the language makes
  // thread-safe. Its spans view constexpr arrays of static storage, so the returned reference and
  // every view in it stay valid for the whole run. The fallback folder starts with ~, where the
  // Windows set gives a full path.
  static const TemplateSet set{linuxCards, "~/.config/Vornhall", linuxTextEditors};
  return set;
}

}  // namespace vh
