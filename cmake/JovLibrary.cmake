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
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
