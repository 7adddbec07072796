// Sample data of the browser simulator: contexts, templates, monitors and icons.

export function labelIcon(fill, label, textColor = '#ffffff') {
  const size = label.length > 3 ? 6.5 : 8;
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">` +
    `<rect width="24" height="24" rx="5" fill="${fill}"/>` +
    `<text x="12" y="15" font-family="Arial, sans-serif" font-size="${size}" font-weight="700" ` +
    `text-anchor="middle" fill="${textColor}">${label}</text></svg>`;
  return `data:image/svg+xml,${encodeURIComponent(svg)}`;
}

export const BATTLE_NET_CLIENT_ICON = labelIcon('#005691', 'BNET');
export const DEFAULT_ICON = labelIcon('#3f3f46', 'APP', '#a1a1aa');

export const SAMPLE_MONITORS = [
  { index: 1, x: 0, y: 0, width: 3440, height: 1440, is_primary: true },
  { index: 2, x: 3440, y: 0, width: 1920, height: 1080, is_primary: false },
];

const gameWindow = (title) => ({ title_match: title, monitor: 1, x: 100, y: 100, width: 1280, height: 720 });
const kill = (processName) => [{ type: 'kill_process', process_name: processName }];

const GAME_CONTEXTS = [
  {
    workspace_id: 'steam_descendant',
    name: 'The First Descendant (Steam Game)',
    hotkey: 'Ctrl+Alt+D',
    virtual_desktop: 1,
    icon: labelIcon('#1b2838', 'TFD'),
    launch_sequence: [
      { step: 1, type: 'steam_game', executable: '2074920', window_rules: gameWindow('The First Descendant') },
    ],
    teardown_sequence: kill('TheFirstDescendant.exe'),
  },
  {
    workspace_id: 'gears_of_war_xbox',
    name: 'Gears of War Reloaded (Xbox Game)',
    hotkey: 'Ctrl+Alt+G',
    virtual_desktop: 1,
    icon: labelIcon('#107c10', 'GOW'),
    launch_sequence: [
      { step: 1, type: 'xbox_game', executable: '9P8PS6993LSL', window_rules: gameWindow('Gears of War: Reloaded') },
    ],
    teardown_sequence: kill('GOWDE-WinGDK.exe'),
  },
  {
    workspace_id: 'battlefield_ea',
    name: 'Battlefield 6 (EA Game)',
    hotkey: 'Ctrl+Alt+B',
    virtual_desktop: 1,
    icon: labelIcon('#d62020', 'BF6'),
    launch_sequence: [
      {
        step: 1,
        type: 'ea_game',
        executable: 'C:\\Program Files\\EA Games\\Battlefield 6\\bf6.exe',
        window_rules: gameWindow('Battlefield 6'),
      },
    ],
    teardown_sequence: kill('bf6.exe'),
  },
  {
    workspace_id: 'cold_war_bnet',
    name: 'Call of Duty: Cold War (Battle.net)',
    hotkey: 'Ctrl+Alt+C',
    virtual_desktop: 1,
    icon: labelIcon('#00aeff', 'BOCW'),
    launch_sequence: [
      {
        step: 1,
        type: 'battlenet_game',
        executable: 'C:\\Program Files (x86)\\Call of Duty Black Ops Cold War\\BlackOpsColdWar.exe',
        window_rules: gameWindow('Call of Duty: Black Ops Cold War'),
      },
    ],
    teardown_sequence: kill('BlackOpsColdWar.exe'),
  },
];

export function sampleContexts() {
  return structuredClone([
    {
      workspace_id: 'notepad_dev_flow',
      name: 'Developer Flow - Notepad Focus',
      hotkey: 'Ctrl+Alt+N',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'background_process',
          executable: 'powershell.exe',
          arguments: ['-NoProfile', '-Command', "Write-Host 'Good morning, developer!'; Start-Sleep -Seconds 1"],
          wait_for_completion: true,
        },
        {
          step: 2,
          type: 'application',
          executable: 'notepad.exe',
          window_rules: { title_match: 'notepad', monitor: 1, x: 100, y: 100, width: 960, height: 600 },
        },
      ],
      teardown_sequence: kill('notepad.exe'),
    },
    {
      workspace_id: 'web_design_flow',
      name: 'Creative Studio - Web Design',
      hotkey: 'Ctrl+Alt+W',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'application',
          executable: 'C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe',
          arguments: ['--new-window', 'https://dribbble.com', 'https://www.behance.net'],
          window_rules: { title_match: 'google chrome', monitor: 1, x: 0, y: 0, width: 960, height: 1080, state: 'maximised' },
        },
        {
          step: 2,
          type: 'application',
          executable: 'notepad.exe',
          window_rules: { title_match: 'notepad', monitor: 1, x: 960, y: 0, width: 960, height: 1080 },
        },
      ],
      teardown_sequence: kill('chrome.exe'),
    },
    ...GAME_CONTEXTS,
  ]);
}

const WORK_TEMPLATES = [
  {
    id: 'quillpad_docker_flow',
    name: 'Quillpad Docker Flow',
    description: 'Starts the Quillpad stack with Docker Compose, waits for it and opens it in the browser.',
    content: {
      workspace_id: 'quillpad_docker_flow',
      name: 'Quillpad Docker Flow',
      hotkey: 'Ctrl+Alt+Q',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'background_process',
          executable: 'docker',
          arguments: ['compose', '-f', '%USERPROFILE%\\quillpad\\docker-compose.yml', 'up', '-d'],
          wait_for_completion: true,
        },
        { step: 2, type: 'health_check', executable: 'http://localhost:8080', timeout_seconds: 30 },
        {
          step: 3,
          type: 'url',
          executable: 'http://localhost:8080',
          window_rules: { title_match: 'quillpad', monitor: 1, x: 0, y: 0, width: 1280, height: 1080 },
        },
      ],
      teardown_sequence: [
        {
          type: 'command',
          executable: 'docker',
          arguments: ['compose', '-f', '%USERPROFILE%\\quillpad\\docker-compose.yml', 'down'],
        },
      ],
    },
  },
  {
    id: 'vornhall_ide',
    name: 'Vornhall IDE',
    description: 'Pulls the repository and opens it in Visual Studio Code beside a terminal.',
    content: {
      workspace_id: 'vornhall_ide',
      name: 'Vornhall IDE',
      hotkey: 'Ctrl+Alt+V',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'background_process',
          executable: 'git',
          arguments: ['-C', '%USERPROFILE%\\source\\vornhall', 'pull'],
          wait_for_completion: true,
        },
        {
          step: 2,
          type: 'application',
          executable: '%LOCALAPPDATA%\\Programs\\Microsoft VS Code\\Code.exe',
          arguments: ['%USERPROFILE%\\source\\vornhall'],
          window_rules: { title_match: 'visual studio code', monitor: 1, x: 0, y: 0, width: 1720, height: 1440 },
        },
        {
          step: 3,
          type: 'application',
          executable: 'wt.exe',
          arguments: ['-d', '%USERPROFILE%\\source\\vornhall'],
          window_rules: { title_match: 'terminal', monitor: 1, x: 1720, y: 0, width: 1720, height: 1440 },
        },
      ],
      teardown_sequence: kill('Code.exe'),
    },
  },
  {
    id: 'quillpad_kiro_ide',
    name: 'Quillpad in Kiro IDE',
    description: 'Opens the Quillpad project in the Kiro editor with the local preview beside it.',
    content: {
      workspace_id: 'quillpad_kiro_ide',
      name: 'Quillpad in Kiro IDE',
      hotkey: 'Ctrl+Alt+K',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'application',
          executable: '%LOCALAPPDATA%\\Programs\\Kiro\\Kiro.exe',
          arguments: ['%USERPROFILE%\\source\\quillpad'],
          window_rules: { title_match: 'kiro', monitor: 1, x: 0, y: 0, width: 1720, height: 1440 },
        },
        {
          step: 2,
          type: 'url',
          executable: 'http://localhost:5173',
          window_rules: { title_match: 'quillpad', monitor: 1, x: 1720, y: 0, width: 1720, height: 1440 },
        },
      ],
      teardown_sequence: kill('Kiro.exe'),
    },
  },
  {
    id: 'vmware_workstation_fedora',
    name: 'VMware Workstation - Fedora',
    description: 'Boots the Fedora virtual machine in VMware Workstation on the second monitor.',
    content: {
      workspace_id: 'vmware_workstation_fedora',
      name: 'VMware Workstation - Fedora',
      hotkey: 'Ctrl+Alt+F',
      virtual_desktop: 2,
      launch_sequence: [
        {
          step: 1,
          type: 'application',
          executable: 'C:\\Program Files (x86)\\VMware\\VMware Workstation\\vmware.exe',
          arguments: ['-x', '%USERPROFILE%\\Documents\\Virtual Machines\\Fedora\\Fedora.vmx'],
          window_rules: { title_match: 'vmware workstation', monitor: 2, x: 0, y: 0, width: 1920, height: 1080 },
        },
      ],
      teardown_sequence: kill('vmware.exe'),
    },
  },
  {
    id: 'wsl_go_ubuntu_quillpad',
    name: 'WSL Go Shell - Quillpad',
    description: 'An Ubuntu shell under WSL in the Quillpad Go service, with the editor beside it.',
    content: {
      workspace_id: 'wsl_go_ubuntu_quillpad',
      name: 'WSL Go Shell - Quillpad',
      hotkey: 'Ctrl+Alt+U',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'application',
          executable: 'wt.exe',
          arguments: ['wsl.exe', '-d', 'Ubuntu', '--cd', '~/go/src/quillpad'],
          window_rules: { title_match: 'ubuntu', monitor: 1, x: 0, y: 0, width: 1720, height: 1440 },
        },
        {
          step: 2,
          type: 'application',
          executable: '%LOCALAPPDATA%\\Programs\\Microsoft VS Code\\Code.exe',
          arguments: ['--remote', 'wsl+Ubuntu', '/home/dev/go/src/quillpad'],
          window_rules: { title_match: 'visual studio code', monitor: 1, x: 1720, y: 0, width: 1720, height: 1440 },
        },
      ],
      teardown_sequence: kill('WindowsTerminal.exe'),
    },
  },
  {
    id: 'wsl_go_ubuntu_tolv',
    name: 'WSL Go Shell - Tolv',
    description: 'An Ubuntu shell under WSL in the Tolv Go module, with its test watcher running.',
    content: {
      workspace_id: 'wsl_go_ubuntu_tolv',
      name: 'WSL Go Shell - Tolv',
      hotkey: 'Ctrl+Alt+T',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'application',
          executable: 'wt.exe',
          arguments: ['wsl.exe', '-d', 'Ubuntu', '--cd', '~/go/src/tolv'],
          window_rules: { title_match: 'ubuntu', monitor: 1, x: 0, y: 0, width: 1720, height: 1440 },
        },
        {
          step: 2,
          type: 'background_process',
          executable: 'wsl.exe',
          arguments: ['-d', 'Ubuntu', '--cd', '~/go/src/tolv', 'go', 'test', './...'],
        },
      ],
      teardown_sequence: kill('WindowsTerminal.exe'),
    },
  },
  {
    id: 'proj_alpha_backend',
    name: 'Project Alpha - Backend',
    description: 'Runs the Alpha API, checks that it answers and opens its docs and the editor.',
    content: {
      workspace_id: 'proj_alpha_backend',
      name: 'Project Alpha - Backend',
      hotkey: 'Ctrl+Alt+A',
      virtual_desktop: 1,
      launch_sequence: [
        {
          step: 1,
          type: 'background_process',
          executable: 'cmd.exe',
          arguments: ['/c', 'cd /d %USERPROFILE%\\source\\alpha && npm run dev'],
        },
        { step: 2, type: 'health_check', executable: 'localhost:4000', timeout_seconds: 20 },
        {
          step: 3,
          type: 'url',
          executable: 'http://localhost:4000/docs',
          window_rules: { title_match: 'alpha api', monitor: 2, x: 0, y: 0, width: 1920, height: 1080 },
        },
        {
          step: 4,
          type: 'application',
          executable: '%LOCALAPPDATA%\\Programs\\Microsoft VS Code\\Code.exe',
          arguments: ['%USERPROFILE%\\source\\alpha'],
          window_rules: { title_match: 'visual studio code', monitor: 1, x: 0, y: 0, width: 3440, height: 1440 },
        },
      ],
      teardown_sequence: [{ type: 'command', executable: 'taskkill', arguments: ['/IM', 'node.exe', '/F'] }],
    },
  },
];

const GAME_DESCRIPTIONS = {
  steam_descendant: 'Launches The First Descendant through Steam and places its window.',
  gears_of_war_xbox: 'Launches Gears of War: Reloaded through the Xbox app.',
  battlefield_ea: 'Starts Battlefield 6 from its EA install folder.',
  cold_war_bnet: 'Starts Call of Duty: Black Ops Cold War through the Battle.net launcher.',
};

export function sampleTemplates() {
  const work = WORK_TEMPLATES.map(({ content, ...template }) => ({
    ...template,
    content: JSON.stringify(content),
  }));
  const games = GAME_CONTEXTS.map((context) => ({
    id: context.workspace_id,
    name: context.name,
    description: GAME_DESCRIPTIONS[context.workspace_id],
    content: JSON.stringify(context),
    icon: context.icon,
  }));
  return [...work, ...games];
}

export const SAMPLE_CAPTURE = [
  {
    title: 'Visual Studio Code',
    executable: 'C:\\Users\\dev\\AppData\\Local\\Programs\\Microsoft VS Code\\Code.exe',
    monitor: 1,
    x: 100,
    y: 100,
    width: 1200,
    height: 800,
    arguments: ['C:\\Users\\dev\\Projects\\site'],
    working_directory: 'C:\\Users\\dev\\Projects\\site',
    state: 'maximised',
    virtual_desktop: 0,
    all_desktops: false,
    always_on_top: false,
  },
  {
    title: 'Google Chrome',
    executable: 'C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe',
    monitor: 2,
    x: 100,
    y: 100,
    width: 1000,
    height: 700,
    arguments: ['--profile-directory=Default'],
    working_directory: '',
    state: 'normal',
    virtual_desktop: 2,
    all_desktops: false,
    always_on_top: false,
  },
];
