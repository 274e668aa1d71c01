# Each folder of src/ is a static library of its own that sees only the folders it builds on.
#
#   tarnwick_folder_library(FOLDER [DEPENDS folder...] [LINK target...] [EXCLUDE file...])
#
# makes the library tarnwick_<folder with _ for />, from the folder's .cpp and .h files, linked
# PRIVATE to the libraries of DEPENDS and to LINK. Its sources find headers through a tree of
# links to its own folder and to the folders it builds on, directly or through others, and to
# nothing else: an #include of a folder that is not among them, one against the direction, fails
# to build. Programs and tests see all of src/ through the aggregate libraries made by
# tarnwick_aggregate_library.

function(tarnwick_folder_target folder out)
  string(REPLACE "/" "_" name "tarnwick_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(tarnwick_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LINK;EXCLUDE" ${ARGN})
  tarnwick_folder_target(${folder} target)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${folder}/${excluded})
  endforeach()
  add_library(${target} STATIC ${sources})

  # The folders it may include: its own, and all those its dependencies may.
  set(reach ${folder})
  foreach(dependency IN LISTS ARG_DEPENDS)
    get_property(known GLOBAL PROPERTY TARNWICK_FOLDER_REACH_${dependency} SET)
    if(NOT known)
      message(FATAL_ERROR "${folder} builds on ${dependency}, which is declared after it or not at all")
    endif()
    get_property(dependencyReach GLOBAL PROPERTY TARNWICK_FOLDER_REACH_${dependency})
    list(APPEND reach ${dependencyReach})
    tarnwick_folder_target(${dependency} dependencyTarget)
    target_link_libraries(${target} PRIVATE ${dependencyTarget})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY TARNWICK_FOLDER_REACH_${folder} ${reach})

  set(view ${CMAKE_BINARY_DIR}/folder_views/${target})
  file(REMOVE_RECURSE ${view})
  foreach(reached IN LISTS reach)
    get_filename_component(parent ${view}/${reached} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${reached} ${view}/${reached} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
  target_link_libraries(${target} PRIVATE ${ARG_LINK})
  tarnwick_library_options(${target})
  set_property(GLOBAL APPEND PROPERTY TARNWICK_FOLDER_LIBRARIES ${target})
endfunction()

# An interface library over folder libraries, with the whole of src/ to include, for programs
# and tests; PUBLIC_LINK is what users of it need besides (Qt for windows).
function(tarnwick_aggregate_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;PUBLIC_LINK" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  foreach(folder IN LISTS ARG_FOLDERS)
    tarnwick_folder_target(${folder} target)
    target_link_libraries(${name} INTERFACE ${target})
  endforeach()
  target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LINK})
endfunction()

# Every folder under `root` (src/core, src/ui) that holds sources is a declared folder library:
# sources in a folder nobody declared would not be built at all. (The programs' own main.cpp
# files lie directly in src/cli and src/ui.)
function(tarnwick_check_folders_declared root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${root}/*/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    get_property(declared GLOBAL PROPERTY TARNWICK_FOLDER_REACH_${folder} SET)
    if(NOT declared)
      message(FATAL_ERROR "src/${folder} holds sources but is no folder library: declare it with tarnwick_folder_library")
    endif()
  endforeach()
endfunction()
