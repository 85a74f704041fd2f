# sbp_require_sources_built(<file>...)
# Fails the configuration when one of the files (paths in the current source
# folder) is a source of no target of that folder: a benchmark or fuzz target
# that nobody added to the build would otherwise rot unseen. Call it at the
# end of the folder's CMakeLists.txt.
function(sbp_require_sources_built)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  set(built "")
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND built "${source}")
    endforeach()
  endforeach()
  foreach(file IN LISTS ARGN)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT file IN_LIST built)
      file(RELATIVE_PATH shown "${SBP_ROOT}" "${file}")
      message(FATAL_ERROR "${shown} is built by no target in this tree: add it to "
                          "${CMAKE_CURRENT_LIST_FILE}, so that a change which breaks it fails the build")
    endif()
  endforeach()
endfunction()
