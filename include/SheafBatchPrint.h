/*
 * SheafBatchPrint.dll: the batch print module of Vantrel Plansight.
 *
 * Hosts load the module, call ShowBatchPrintUI on their user-interface thread
 * and keep pumping window messages afterwards: the progress dialog lives on
 * that thread. Link with SheafBatchPrint.lib or look the three functions up
 * with GetProcAddress. The records below have a fixed 32-bit layout; the first
 * four bytes of each are reserved, never read by the module, and should be 0.
 */
#ifndef SHEAF_BATCH_PRINT_H
#define SHEAF_BATCH_PRINT_H

#include <windows.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The print settings of one print (112 bytes). Strings are zero-terminated
 * UTF-16 owned by the caller; a null pointer means "none". */
typedef struct CommonPrintProperties {
    void* reserved;
    WCHAR* printerName;
    BYTE usePrinterName; /* booleans: 0 false, 1 true */
    BYTE useHPIP;
    BYTE hostFlag;
    BYTE padding11;
    WCHAR* prnFileName;
    INT32 hpipMediaId;
    BYTE hpipExcludeEModel;
    BYTE padding21[3];
    INT32 hostValue;
    WCHAR* hpipPaperName;
    INT32 orientation; /* 1 portrait, 2 landscape, 0 not set */
    INT32 printColor;  /* 0 colour, 1 black and white, 2 grayscale */
    INT32 markupColor;
    INT16 paperSize;
    BYTE padding46[2];
    WCHAR* paperName;
    INT16 paperLength; /* tenths of a millimetre */
    INT16 paperWidth;
    INT32 paperSizeWidth;
    INT32 paperSizeHeight;
    INT32 pageRange;
    INT32 printWhat;
    WCHAR* printRangeStr;
    INT16 copies;
    BYTE collate;
    BYTE reverseOrder;
    BYTE useSheafPaperSize;
    BYTE fitToPaper;
    BYTE padding82[2];
    INT32 printToScale;
    INT32 printStyle;
    INT32 printAlignment;
    INT32 hostOption;
    INT32 resolutionX;
    INT32 resolutionY;
    BYTE useDefaultResolution;
    BYTE printAsImage;
    BYTE padding110[2];
} CommonPrintProperties;

/* One job entry, and the shared progress record (144 bytes). */
typedef struct CBatchPrintProp {
    CommonPrintProperties common;
    WCHAR* fileName;
    WCHAR* folder;
    WCHAR* pageSize;
    INT32 sectionCount;
    BYTE settingsLoaded;
    BYTE padding129[3];
    INT32 progressCount; /* shared record: documents printed so far */
    BYTE printDone;      /* shared record: printing is over */
    BYTE padding137[3];
    INT32 printFailed; /* shared record: 1 when printing failed */
} CBatchPrintProp;

/* Called once per batch print: when its progress dialog sees it end (done,
 * failed, stopped by the user, or its printing instance gone), or from
 * CancelBatchPrint when that comes first. See docs/host-integration.md. */
typedef void(__cdecl* SheafBatchPrintFinished)(void);

/* Runs the batch print wizard modally. Returns true (1) when a printing
 * instance was started and its progress is being watched. The host's record is
 * only read. */
__declspec(dllimport) bool __cdecl ShowBatchPrintUI(HWND parent,
                                                    const CommonPrintProperties* hostSettings,
                                                    SheafBatchPrintFinished finished);

/* Hands the settings the user chose in the host's print dialog back to the
 * module; call it only from inside the viewer control's print settings call.
 * The whole record is stored into the shared record open at the time,
 * progressCount and printDone included (printFailed keeps its value); with
 * none open nothing is stored. Pass the record as read from the shared
 * record with only the chosen settings changed, so its progress fields go
 * back as they were. After a hand-off the open record is the running print's:
 * a record with printDone 1 then ends that print (its instance stops and its
 * progress dialog ends and calls back), and its progressCount replaces the
 * printed count. See docs/host-integration.md. */
__declspec(dllimport) void __cdecl SetBatchPrintProp(const CBatchPrintProp* props);

/* Stops the batch print started last: calls its finished callback (unless
 * that print has called it already) and ends its printing instance when it is
 * still running. Its progress dialog then goes without a further callback. A
 * ShowBatchPrintUI that returned false started no print: the print before it
 * stays the one stopped. */
__declspec(dllimport) void __cdecl CancelBatchPrint(void);

#ifdef __cplusplus
}
#endif

#endif
