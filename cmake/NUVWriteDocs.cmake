# cmake -DPROGRAM=nuvhost -DMODULE=<module> -DHOME=<folder> -DMANUAL_PAGE=<file> -DBASH_COMPLETION=<file>
#       -P NUVWriteDocs.cmake
# Writes nuvhost's manual page and bash completion script with the program itself, on a workspace
# folder of their own and with the module built beside it.
cmake_minimum_required(VERSION 3.25)
foreach(output MANUAL_PAGE BASH_COMPLETION)
  if(output STREQUAL "MANUAL_PAGE")
    set(option --manual-page)
  else()
    set(option --bash-completion)
  endif()
  get_filename_component(folder "${${output}}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}" "${HOME}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "NUV_HOME=${HOME}" "NUV_MODULE_PATH=${MODULE}" --unset=NUV_DLNAME_STORE
            "${PROGRAM}" ${option}
    OUTPUT_FILE "${${output}}.new" ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE "${${output}}.new")
    message(FATAL_ERROR "${PROGRAM} ${option} failed (${status}): ${errors}")
  endif()
  file(RENAME "${${output}}.new" "${${output}}")
endforeach()
