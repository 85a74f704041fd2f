# The DLL the host loads: exactly three exports by undecorated name.
add_library(SheafBatchPrint SHARED
  dll_main.cpp
  exports.cpp
  module_runtime.cpp
  wizard_composition.cpp
  SheafBatchPrint.def
  SheafBatchPrint.rc
)
set_target_properties(SheafBatchPrint PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".lib")
target_link_libraries(SheafBatchPrint PRIVATE sbp_app sbp_ui sbp_wizard_win32 sbp_platform_win32)
