# shellcheck shell=bash
# What a run of a build tree started outside its own process tree (daemons,
# a scratch folder), recorded in <build>/.sbp-leftovers while it runs, so that
# the next run can end what a run that could not clean up (killed) left
# behind, and nothing else: a process is ended only while it is the very
# process recorded (same id, same start time). The caller holds the tree's
# lock (scripts/lib/tree-lock.sh), so no run is using what is recorded.
#   sbp_leftover_process <build> <pid>    records a process of this run
#   sbp_leftover_folder <build> <path>    records a scratch folder of this run
#   sbp_leftovers_end <build> <who>       ends and removes what is recorded

sbp_process_start_time() {
  # Field 22 of /proc/<pid>/stat, after the command name in parentheses.
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  # shellcheck disable=SC2086 # the fields, split on spaces
  set -- $stat
  printf '%s\n' "${20}"
}

sbp_leftover_process() {
  local start
  start=$(sbp_process_start_time "$2") || return 0
  printf 'process %s %s\n' "$2" "$start" >>"$1/.sbp-leftovers"
}

sbp_leftover_folder() {
  printf 'folder %s\n' "$2" >>"$1/.sbp-leftovers"
}

sbp_leftovers_end() {
  local build=$1 who=$2 kind a b start
  [ -f "$build/.sbp-leftovers" ] || return 0
  while read -r kind a b; do
    case $kind in
      process)
        start=$(sbp_process_start_time "$a") || continue
        [ "$start" = "$b" ] || continue
        echo "$who: ending $(cat "/proc/$a/comm" 2>/dev/null) (pid $a), left by an interrupted run" >&2
        kill "$a" 2>/dev/null || true
        ;;
      folder)
        case $a in /tmp/sbp-*) rm -rf "$a" ;; esac
        ;;
    esac
  done <"$build/.sbp-leftovers"
  rm -f "$build/.sbp-leftovers"
}
