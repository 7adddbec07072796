# bash completion for vornhall: its commands and options, the ids of the workspaces after
# activate, and JSON files after validate. Installed as bash-completion/completions/vornhall.

# The workspace ids, one a line, as `vornhall list --json` gives them (a running program
# answers it; without one the program reads the workspaces folder itself).
_vornhall_workspace_ids() {
  "$1" list --json 2>/dev/null | sed -n 's/^ *"id": "\(.*\)",\{0,1\}$/\1/p'
}

_vornhall() {
  local cur=${COMP_WORDS[COMP_CWORD]} program=${COMP_WORDS[0]}
  [[ $program == */* && -x $program ]] || program=vornhall
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W 'activate teardown list validate --tray --version --help' \
      -- "$cur")
    return
  fi
  case ${COMP_WORDS[1]} in
    activate)
      # One id, which may follow "--".
      if ((COMP_CWORD == 2)) || { ((COMP_CWORD == 3)) && [[ ${COMP_WORDS[2]} == -- ]]; }; then
        local id
        while IFS= read -r id; do
          [[ $id == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$id")")
        done < <(_vornhall_workspace_ids "$program")
      fi
      ;;
    list)
      ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W '--json' -- "$cur")
      ;;
    validate)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -X '!*.[Jj][Ss][Oo][Nn]' -- "$cur"; compgen -d -- "$cur")
      ;;
  esac
}
complete -F _vornhall vornhall
