# shellcheck shell=bash
# Whether a window manager runs on a display. One that follows the desktop
# window manager conventions names a window of its own in the root window's
# _NET_SUPPORTING_WM_CHECK, and that window names itself there too; a manager
# that ended leaves the root's property naming a window that is gone.
#
# Sourced by the scripts; bash only. Needs xprop (x11-utils).
#   sbp_window_manager_runs    0: one runs on $DISPLAY, 1: none, 2: the
#                              display does not answer

# The window a window's _NET_SUPPORTING_WM_CHECK names, as 0x…; fails when
# the window or the property is missing. Arguments: xprop's window choice.
sbp_wm_check_of() {
  local line
  line=$(xprop "$@" -notype -f _NET_SUPPORTING_WM_CHECK 32x ' $0' _NET_SUPPORTING_WM_CHECK \
    2>/dev/null </dev/null) || return 1
  line=${line#_NET_SUPPORTING_WM_CHECK }
  case $line in
    0x[0-9a-fA-F]*) printf '%s\n' "$line" ;;
    *) return 1 ;;
  esac
}

sbp_window_manager_runs() {
  local check
  # xprop fails only when it cannot reach the display.
  xprop -root -notype _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 </dev/null || return 2
  check=$(sbp_wm_check_of -root) || return 1
  [ "$(sbp_wm_check_of -id "$check")" = "$check" ] || return 1
  return 0
}
