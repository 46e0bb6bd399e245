# The project's libraries are built one way: hidden visibility, an export header of their own,
# include folders for the build and for the installed package, a versioned name.
include_guard(GLOBAL)
include(GenerateExportHeader)

# The warnings every target of the project is built with.
add_library(NUVWarnings INTERFACE)
target_compile_options(NUVWarnings INTERFACE -Wall -Wextra $<$<BOOL:${NUV_WERROR}>:-Werror>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 reports every `"text" + std::string&&` as a memcpy whose source and destination
  # overlap (GCC bug 105651): the warning comes from libstdc++'s char_traits<char>::copy, inlined at
  # each such expression, so it cannot be silenced at a line of ours. Only that warning, only there.
  target_compile_options(NUVWarnings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(NUV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives under the sanitizers.
  target_compile_options(NUVWarnings INTERFACE -Wno-error=maybe-uninitialized -Wno-error=stringop-overflow
                         -Wno-error=array-bounds -Wno-error=null-dereference -Wno-error=use-after-free)
endif()

# The headers of the installed package, all in one folder below include/.
set(NUV_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/nuvhost")

# nuv_add_library(<name> [PLUGIN] SOURCES <file>... [HEADERS <file>...] [HEADER_DIR <folder>]
#                 [LINK <target>...])
#
# A shared library <name> whose classes and functions are hidden unless annotated with the macro
# <NAME>_EXPORT of the generated header <name>Export.h (dllexport while the library is built,
# dllimport for its users on Windows). HEADERS are the public headers, installed with the library,
# in HEADER_DIR (default: the folder of the calling CMakeLists.txt); LINK the libraries its headers
# need.
#
# PLUGIN: the library is loaded at run time by its plain name and carries no version in its name.
# Its sources are also compiled once as the object library <name>Objects, which tests link directly:
# they reach the classes the library keeps to itself while the shared library exports only what its
# host and other modules use.
function(nuv_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PLUGIN" "HEADER_DIR" "SOURCES;HEADERS;LINK")
  if(NOT arg_HEADER_DIR)
    set(arg_HEADER_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  string(TOUPPER "${name}" upper)
  set(export_header "${CMAKE_CURRENT_BINARY_DIR}/export/${name}Export.h")

  if(arg_PLUGIN)
    set(objects ${name}Objects)
    add_library(${objects} OBJECT ${arg_SOURCES})
    # The definitions of the objects are exported wherever they are linked (the test programs too).
    target_compile_definitions(${objects} PUBLIC ${name}_EXPORTS)
    set_target_properties(${objects} PROPERTIES DEFINE_SYMBOL ${name}_EXPORTS)
    nuv_set_library_properties(${objects} "${arg_HEADER_DIR}" "${export_header}")
    target_link_libraries(${objects} PUBLIC ${arg_LINK})
    nuv_import_without_dllimport(${name} ${upper} import_rule)
    generate_export_header(${objects} BASE_NAME ${name} EXPORT_MACRO_NAME ${upper}_EXPORT
                           EXPORT_FILE_NAME "${export_header}" CUSTOM_CONTENT_FROM_VARIABLE import_rule)
    add_library(${name} SHARED)
    target_link_libraries(${name} PRIVATE ${objects} PUBLIC ${arg_LINK})
    nuv_set_library_properties(${name} "${arg_HEADER_DIR}" "${export_header}")
  else()
    add_library(${name} SHARED ${arg_SOURCES})
    nuv_set_library_properties(${name} "${arg_HEADER_DIR}" "${export_header}")
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    nuv_import_without_dllimport(${name} ${upper} import_rule)
    generate_export_header(${name} BASE_NAME ${name} EXPORT_MACRO_NAME ${upper}_EXPORT
                           EXPORT_FILE_NAME "${export_header}" CUSTOM_CONTENT_FROM_VARIABLE import_rule)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${NUV_SOVERSION})
  endif()
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${name})
  if(WIN32)
    set_target_properties(${name} PROPERTIES PREFIX "")  # NUVSystem.dll, NUVFmuDLName.dll
  endif()
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS "${arg_HEADER_DIR}" FILES ${arg_HEADERS})
  target_sources(${name} PUBLIC FILE_SET export_headers TYPE HEADERS BASE_DIRS "${CMAKE_CURRENT_BINARY_DIR}/export"
                 FILES "${export_header}")
  target_compile_features(${name} PUBLIC cxx_std_20)
  add_library(NUVFileMenu::${name} ALIAS ${name})
  set_property(GLOBAL APPEND PROPERTY NUV_INSTALLED_LIBRARIES ${name})
endfunction()

# Hidden visibility, the warnings, and the include folders of a library's own sources.
function(nuv_set_library_properties target header_dir export_header)
  get_filename_component(export_dir "${export_header}" DIRECTORY)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PUBLIC
    "$<BUILD_INTERFACE:${header_dir}>"
    "$<BUILD_INTERFACE:${export_dir}>"
    "$<INSTALL_INTERFACE:${NUV_INSTALL_INCLUDEDIR}>")
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:NUVWarnings>)
endfunction()

# MinGW: a library's users see its declarations without dllimport; the linker imports what they use
# from the DLL (auto-import). With dllimport, a constant static member of an exported class that a
# user takes by reference would have to be exported too, and C++ does not emit it in the DLL.
function(nuv_import_without_dllimport name upper out)
  set(${out} "
#if defined(__MINGW32__) && !defined(${name}_EXPORTS)
#  undef ${upper}_EXPORT
#  define ${upper}_EXPORT
#endif" PARENT_SCOPE)
endfunction()
