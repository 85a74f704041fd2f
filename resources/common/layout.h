// Positions and sizes of the controls of the resource dialogs, in dialog
// units. Every locale's script lays its dialogs out with these names, so the
// dialogs keep one layout in all languages and a change is made once. Texts
// are chosen to fit these widths in every language.
#pragma once

// Read by the resource compiler: one rectangle a line, kept unwrapped.
// clang-format off

// Common spacing.
#define MARGIN 7
#define BUTTON_W 50
#define BUTTON_H 14

// Wizard frame (1005): the pages fill the page area at the top, an etched
// line divides it from the button row. Back and Next touch, Cancel stands
// apart at the right; the page-specific buttons share the slot at the left,
// since each is shown on one page only.
#define PAGE_W 420
#define PAGE_H 220
#define FRAME_W PAGE_W
#define FRAME_LINE_Y (PAGE_H + 1)
#define FRAME_BUTTON_Y (FRAME_LINE_Y + MARGIN)
#define FRAME_H (FRAME_BUTTON_Y + BUTTON_H + MARGIN)
#define FRAME_TASK_W 80

#define RC_PAGE_AREA 0, 0, PAGE_W, PAGE_H
#define RC_FRAME_LINE 0, FRAME_LINE_Y, FRAME_W, 1
#define RC_CANCEL (FRAME_W - MARGIN - BUTTON_W), FRAME_BUTTON_Y, BUTTON_W, BUTTON_H
#define RC_NEXT (FRAME_W - 2 * MARGIN - 2 * BUTTON_W), FRAME_BUTTON_Y, BUTTON_W, BUTTON_H
#define RC_BACK (FRAME_W - 2 * MARGIN - 3 * BUTTON_W), FRAME_BUTTON_Y, BUTTON_W, BUTTON_H
#define RC_TASK_BUTTON MARGIN, FRAME_BUTTON_Y, FRAME_TASK_W, BUTTON_H
#define RC_OPEN_LOG (2 * MARGIN + FRAME_TASK_W), (FRAME_BUTTON_Y + 2), 155, 10

// White banner at the top of the pages: the heading and the two text blocks
// sit on it. The banner of the start page is taller, for its larger heading.
#define BANNER_H 40
#define START_BANNER_H 62
#define TEXT_X 21
#define TEXT_W (PAGE_W - TEXT_X - 2 * MARGIN)

#define RC_BANNER 0, 0, PAGE_W, BANNER_H
#define RC_BANNER_LINE 0, BANNER_H, PAGE_W, 1
#define RC_HEADING (2 * MARGIN), 6, (PAGE_W - 4 * MARGIN), 11
#define RC_TEXT1 TEXT_X, 18, TEXT_W, 9
#define RC_TEXT1_TALL TEXT_X, 18, TEXT_W, 18
#define RC_TEXT2 TEXT_X, 28, TEXT_W, 9

#define RC_START_BANNER 0, 0, PAGE_W, START_BANNER_H
#define RC_START_BANNER_LINE 0, START_BANNER_H, PAGE_W, 1
#define RC_START_HEADING (2 * MARGIN), 8, (PAGE_W - 4 * MARGIN), 15
#define RC_START_TEXT1 TEXT_X, 27, TEXT_W, 9
#define RC_START_TEXT2 TEXT_X, 38, TEXT_W, 18

// Body of the pages, below the banner.
#define BODY_Y (BANNER_H + MARGIN)
#define LABEL_H 8
#define VIEW_Y (BODY_Y + LABEL_H + 2)
#define PAGE_BUTTON_Y (PAGE_H - MARGIN - BUTTON_H)

// Start page (1001): the steps of the wizard.
#define START_BODY_Y (START_BANNER_H + 9)
#define RC_START_INTRO TEXT_X, START_BODY_Y, TEXT_W, LABEL_H
#define RC_START_STEP(n) (TEXT_X + 8), (START_BODY_Y + 14 + 12 * (n)), (TEXT_W - 8), LABEL_H
#define RC_START_CLOSING TEXT_X, (START_BODY_Y + 54), TEXT_W, LABEL_H

// File selection page (1002): the folder tree at the left with Add below
// it, the job list at the right with its buttons below it.
#define TREE_W 143
#define LIST_X (MARGIN + TREE_W + MARGIN)
#define LIST_W (PAGE_W - LIST_X - MARGIN)
#define VIEW_H (PAGE_BUTTON_Y - 4 - VIEW_Y)

#define RC_TREE_LABEL MARGIN, BODY_Y, TREE_W, LABEL_H
#define RC_TREE MARGIN, VIEW_Y, TREE_W, VIEW_H
#define RC_ADD (MARGIN + TREE_W - BUTTON_W), PAGE_BUTTON_Y, BUTTON_W, BUTTON_H
#define RC_LIST_LABEL LIST_X, BODY_Y, LIST_W, LABEL_H
#define RC_LIST LIST_X, VIEW_Y, LIST_W, VIEW_H
#define RC_MOVE_DOWN (PAGE_W - MARGIN - BUTTON_W), PAGE_BUTTON_Y, BUTTON_W, BUTTON_H
#define RC_MOVE_UP (PAGE_W - 2 * MARGIN - 2 * BUTTON_W), PAGE_BUTTON_Y, BUTTON_W, BUTTON_H
#define RC_REMOVE (PAGE_W - 3 * MARGIN - 3 * BUTTON_W), PAGE_BUTTON_Y, BUTTON_W, BUTTON_H

// Printer settings page (1003): one wide list.
#define RC_SETTINGS_LABEL MARGIN, BODY_Y, (PAGE_W - 2 * MARGIN), LABEL_H
#define RC_SETTINGS_LIST MARGIN, VIEW_Y, (PAGE_W - 2 * MARGIN), (PAGE_H - MARGIN - VIEW_Y)

// Save and print page (1004): the second text block stands below the banner.
#define RC_SAVE_TEXT2 TEXT_X, BODY_Y, TEXT_W, 50

// Progress dialog (1006). The module creates the progress bar 15 pixels
// from the left and right edges, 45 pixels from the top and 50 pixels from
// the bottom of the client area, in pixels: the text stays above it (two
// lines end 21 units down, 42 pixels at 120 DPI) and the status line and
// Cancel below it (their row starts 51 units down, 83 pixels at 96 DPI).
#define PROGRESS_W 240
#define PROGRESS_H 72
#define PROGRESS_ROW_Y (PROGRESS_H - MARGIN - BUTTON_H)
#define RC_PROGRESS_TEXT 10, 5, (PROGRESS_W - 20), 16
#define RC_PROGRESS_STATUS 10, (PROGRESS_ROW_Y + 3), (PROGRESS_W - 30 - BUTTON_W), 8
#define RC_PROGRESS_CANCEL (PROGRESS_W - 10 - BUTTON_W), PROGRESS_ROW_Y, BUTTON_W, BUTTON_H
// clang-format on
