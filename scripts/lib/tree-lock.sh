# shellcheck shell=bash
# One run at a time in a build tree: the scripts that build in a tree, or use
# its Wine prefix and print spooler, hold a lock on it (flock on
# <build>/.sbp-run.lock) for as long as they run. A second run is refused with
# a message that names the run holding the tree.
#
# Sourced by the scripts; bash only.
#   sbp_lock_tree <build-dir> <name of the script>   takes the lock or fails
#   "$sbp_unlocked" <command> [args...]              for services that must not
#                                                    hold the lock

# Takes the lock on a build tree (creating the folder if needed), or says who
# holds it and returns 1. A script started by a run that holds the lock
# (scripts/test starts scripts/with-test-env) inherits the lock's open file and
# goes on under it.
sbp_lock_tree() {
  local build=${1:?} who=${2:?} lock fd link holder pid
  mkdir -p "$build" || { echo "$who: cannot create $build" >&2; return 1; }
  lock="$build/.sbp-run.lock"
  : >>"$lock" || { echo "$who: cannot write $lock" >&2; return 1; }
  # The lock travels with the open file, not the process: if one of the files
  # this shell inherited is the lock file and the lock is held through it, the
  # run that started this script holds the tree.
  for link in /proc/"$BASHPID"/fd/*; do
    if [ "$link" -ef "$lock" ] && flock -n "${link##*/}"; then
      return 0
    fi
  done
  exec {fd}>>"$lock"
  if ! flock -n "$fd"; then
    exec {fd}>&-
    holder=$(head -c 200 "$lock" 2>/dev/null | tr -d '\n')
    pid=${holder#pid }
    pid=${pid%%,*}
    echo "$who: another run is using $build${holder:+ ($holder)}." >&2
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      # A run that was killed: what it started still runs and holds the tree.
      echo "$who: that run has ended; these processes it started still hold the tree:" >&2
      find /proc/[0-9]*/fd -lname "$lock" 2>/dev/null | cut -d/ -f3 | sort -un |
        while read -r pid; do
          printf '  %s %s\n' "$pid" "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-100)"
        done >&2
      echo "$who: end them or let them finish, then run again." >&2
    else
      echo "$who: wait until it has ended, then run again." >&2
    fi
    return 1
  fi
  printf 'pid %s, %s, since %s' "$$" "$who" "$(date '+%F %T')" >"$lock"
}

# Runs a command without the lock's file descriptors, so that a service that
# may outlive an interrupted run cannot keep the tree locked:
#   "$sbp_unlocked" <command> [args...] [&]
sbp_unlocked="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/unlocked"
