// The private window messages between the wizard frame and its pages. The
// numbers lie in the application range; wParam and lParam are 0 unless a
// message says otherwise.
#pragma once

// Page to frame, sent. Enables the OK button when the low 16 bits of lParam
// are not 0, disables it otherwise. The frame replies 0.
inline constexpr unsigned UM_ENABLE_NEXT = 1125;
// Page to frame, sent. Disables OK, Back and Open. The frame replies 1.
inline constexpr unsigned UM_LOCK_NAVIGATION = 1126;
// Page to frame, sent. Enables Back and Open; OK keeps its state. The frame
// replies 1.
inline constexpr unsigned UM_UNLOCK_NAVIGATION = 1127;
// Frame to the printer settings page, posted: the edit settings button was
// clicked, handled once the click has been processed.
inline constexpr unsigned UM_EDIT_PRINT_SETTINGS = 1128;
// Frame to the file selection page, sent: the page has just been shown while
// a missing-documents report waits.
inline constexpr unsigned UM_SHOW_MISSING_FILES = 1129;
// Frame to the file selection page, sent: a job file was opened; the page
// rebuilds its list from the job.
inline constexpr unsigned UM_JOB_LOADED = 1130;
// Page to frame, sent. Enables the edit settings button when lParam is not
// 0, disables it otherwise. The frame replies 0.
inline constexpr unsigned UM_ENABLE_SETTINGS_BUTTON = 1132;
