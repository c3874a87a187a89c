# The libraries of the layers, and the layering they are held to (README, scripts/check_includes.sh):
#   common <- launch;   common <- forms <- widgets <- intro <- app;   common <- richtext <- widgets, intro
#
# Every include is written from the repository's root ("richtext/rtf/rtf_reader.h"), so the root is
# the one include directory of every layer and cannot be split per layer: the build cannot keep a
# layer from naming a header above it; scripts/check_includes.sh checks the include lines. The build
# holds what it can: jov_common alone has the root as a PUBLIC include directory, every other layer
# gets it only by linking the layers below it, and jov_check_layers() holds the links to the drawing.

# jov_library(<name> <folder>...): a static library from the .cpp files of the given folders.
# Files in a folder's win/ subfolder are added only to Windows builds, so the native build proves
# that the rest compiles without the platform headers.
function(jov_library name)
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB portable CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${portable})
    if(WIN32)
      file(GLOB platform CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/win/*.cpp")
      list(APPEND sources ${platform})
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
endfunction()

# Each layer and the layers drawn just below it.
set(JOV_LAYERS common launch forms richtext widgets intro)
set(JOV_LAYERS_BELOW_common "")
set(JOV_LAYERS_BELOW_launch common)
set(JOV_LAYERS_BELOW_forms common)
set(JOV_LAYERS_BELOW_richtext common)
set(JOV_LAYERS_BELOW_widgets forms richtext)
set(JOV_LAYERS_BELOW_intro richtext widgets)

# jov_check_layers(): stops the configuration unless the libraries of each layer (jov_<layer> and,
# on Windows, jov_<layer>_win) link, besides each other and libraries not ours, exactly the libraries
# of the layers drawn just below it (what lies further down comes through those), and unless only
# jov_common has an include directory of its own.
function(jov_check_layers)
  foreach(layer IN LISTS JOV_LAYERS)
    set(linked)
    foreach(library jov_${layer} jov_${layer}_win)
      if(NOT TARGET ${library})
        continue()
      endif()
      get_target_property(directories ${library} INCLUDE_DIRECTORIES)
      if(directories AND NOT library STREQUAL "jov_common")
        message(FATAL_ERROR "${library} has include directories of its own (${directories}): the root comes from jov_common")
      endif()
      get_target_property(items ${library} LINK_LIBRARIES)
      if(NOT items)
        continue()
      endif()
      foreach(item IN LISTS items)
        if(NOT item MATCHES "^jov_")
          continue()  # not ours: a system library, an import library made at configure time
        endif()
        if(NOT item MATCHES "^jov_([a-z]+)(_win)?$" OR NOT CMAKE_MATCH_1 IN_LIST JOV_LAYERS)
          message(FATAL_ERROR "${library} links ${item}, which is no layer's library")
        endif()
        if(NOT CMAKE_MATCH_1 STREQUAL layer)
          list(APPEND linked ${CMAKE_MATCH_1})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES linked)
    list(SORT linked)
    set(drawn ${JOV_LAYERS_BELOW_${layer}})
    list(SORT drawn)
    if(NOT "${linked}" STREQUAL "${drawn}")
      message(FATAL_ERROR "The ${layer} layer's libraries link the layers '${linked}'; the layering draws '${drawn}' just below it")
    endif()
  endforeach()
endfunction()
