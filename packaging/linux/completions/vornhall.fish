# fish completion for vornhall: its commands and options, the ids of the workspaces after
# activate, and files after validate. Installed as fish/vendor_completions.d/vornhall.fish.

# The workspace ids as `vornhall list --json` gives them (a running program answers it;
# without one the program reads the workspaces folder itself).
function __vornhall_workspace_ids
    set -l program (commandline -opc)[1]
    $program list --json 2>/dev/null | string replace -rf '^\s*"id": "(.*)",?$' '$1'
end

# The id after activate is its only operand.
function __vornhall_wants_workspace_id
    set -l words (commandline -opc)
    test (count $words) -eq 2; and test $words[2] = activate
end

complete -c vornhall -f
complete -c vornhall -n __fish_use_subcommand -a activate -d 'Activate the workspace with this id'
complete -c vornhall -n __fish_use_subcommand -a teardown -d 'Tear down the active workspace'
complete -c vornhall -n __fish_use_subcommand -a list -d 'List the workspaces'
complete -c vornhall -n __fish_use_subcommand -a validate -d 'Check workspace files'
complete -c vornhall -n __fish_use_subcommand -l tray -d 'Start in the tray without opening the window'
complete -c vornhall -n __fish_use_subcommand -l version -d 'Print the version'
complete -c vornhall -n __fish_use_subcommand -l help -d 'Print the help'
complete -c vornhall -n __vornhall_wants_workspace_id -a '(__vornhall_workspace_ids)' -d Workspace
complete -c vornhall -n '__fish_seen_subcommand_from list' -l json -d 'Print one JSON object'
complete -c vornhall -n '__fish_seen_subcommand_from validate' -F
