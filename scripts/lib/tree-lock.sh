# One run at a time in a build tree: the scripts that build in a tree, or use
# its Wine prefix and print spooler, hold a lock on it (flock on
# <build>/.sbp-run.lock) for as long as they run. A second run is refused with
# a message that names the run holding the tree.
#
# Sourced by the scripts; bash only.
#   sbp_lock_tree <build-dir> <name of the script>   takes the lock or fails
#   sbp_close_lock_fds, sbp_unlocked <command>       for services that must not
#                                                    hold the lock

# Takes the lock on a build tree (creating the folder if needed), or says who
# holds it and returns 1. A script started by a run that holds the lock
# (scripts/test starts scripts/with-test-env) inherits the lock's open file and
# goes on under it.
sbp_lock_tree() {
  local build=${1:?} who=${2:?} lock fd link holder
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
    holder=$(head -c 200 "$lock" 2>/dev/null | tr -d '\n')
    exec {fd}>&-
    echo "$who: another run is using $build${holder:+ ($holder)}." >&2
    echo "$who: wait until it has ended, then run again." >&2
    return 1
  fi
  printf 'pid %s, %s, since %s' "$$" "$who" "$(date '+%F %T')" >"$lock"
}

# Closes every file descriptor of a tree lock in this shell. A service that
# may outlive an interrupted run starts without them, so that it cannot keep
# the tree locked:  ( sbp_close_lock_fds; exec service ... ) &
sbp_close_lock_fds() {
  local link
  for link in /proc/"$BASHPID"/fd/*; do
    case $(readlink "$link" 2>/dev/null) in
      */.sbp-run.lock) eval "exec ${link##*/}>&-" ;;
    esac
  done
}

# Runs a command in the foreground without the lock's file descriptors (for
# commands that leave a daemon behind).
sbp_unlocked() {
  (
    sbp_close_lock_fds
    exec "$@"
  )
}
