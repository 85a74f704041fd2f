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

# Waits (at most 10 s) until the recorded process has ended, so that the run
# that ends it does not start beside a daemon still shutting down; one that
# will not end is killed.
sbp_leftover_wait_gone() {
  local start
  for _ in $(seq 1 100); do
    start=$(sbp_process_start_time "$1") || return 0
    [ "$start" = "$2" ] || return 0
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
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
        sbp_leftover_wait_gone "$a" "$b"
        ;;
      folder)
        case $a in /tmp/sbp-*) rm -rf "$a" ;; esac
        ;;
    esac
  done <"$build/.sbp-leftovers"
  rm -f "$build/.sbp-leftovers"
}
