# The module's life, DllMain and the composition root: shared by the DLL and
# by the test module that checks what happens at process exit.
add_library(sbp_module_runtime OBJECT win32/dll_main.cpp win32/module_runtime.cpp
  wizard_composition.cpp)
target_link_libraries(sbp_module_runtime PUBLIC sbp_app sbp_ui sbp_wizard_win32 sbp_handoff_win32
  sbp_platform_win32)

# The DLL the host loads: exactly three exports by undecorated name.
add_library(SheafBatchPrint SHARED
  win32/exports.cpp
  SheafBatchPrint.def
  SheafBatchPrint.rc
)
set_target_properties(SheafBatchPrint PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".lib")
target_link_libraries(SheafBatchPrint PRIVATE sbp_module_runtime sbp_app sbp_ui sbp_wizard_win32 sbp_platform_win32)
target_include_directories(SheafBatchPrint PRIVATE ${SBP_ROOT}/resources/common ${SBP_GENERATED_DIR})
